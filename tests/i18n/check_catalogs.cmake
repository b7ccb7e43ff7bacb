# Each catalog (CATALOGS, a list of .po files) is well formed, as msgfmt --check says, and
# complete: every text translated, none fuzzy.
foreach(po IN LISTS CATALOGS)
  execute_process(COMMAND ${MSGFMT} --check --statistics --output-file=/dev/null ${po}
                  RESULT_VARIABLE failed OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(failed)
    message(SEND_ERROR "${po}: msgfmt --check fails:\n${out}")
  elseif(out MATCHES "fuzzy|untranslated" OR NOT out MATCHES "translated message")
    message(SEND_ERROR "${po} is not complete: ${out}")
  else()
    message(STATUS "${po}: ${out}")
  endif()
endforeach()
