# Extracts the player's texts into WORK, and replaces POT with it only when a text changed:
# a new creation date, or texts that only moved in their files, leave the committed POT as
# it is. With CHECK set, fails instead
# when POT is not what the sources hold.
include(${SETTINGS})
execute_process(COMMAND ${XGETTEXT} --output=${WORK} ${SOURCES}
                WORKING_DIRECTORY ${SOURCE_DIR} COMMAND_ERROR_IS_FATAL ANY)
function(without_date file out)
  file(READ ${file} text)
  string(REGEX REPLACE "\"POT-Creation-Date: [^\"]*\"\n" "" text "${text}")
  string(REGEX REPLACE "#: [^\n]*\n" "" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
without_date(${WORK} new)
set(old "")
if(EXISTS ${POT})
  without_date(${POT} old)
endif()
if(NOT new STREQUAL old AND CHECK)
  message(FATAL_ERROR "po/vorlan.pot is not what the sources hold: build the target pot "
                      "(then update-po), compare with ${WORK}")
elseif(NOT new STREQUAL old)
  file(COPY_FILE ${WORK} ${POT})
  message(STATUS "po/vorlan.pot updated")
endif()
