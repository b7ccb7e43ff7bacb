# Makes the packages of a build tree into a fresh FOLDER: cmake -DCPACK=... -DCONFIG=...
# -DFOLDER=... -P make_packages.cmake
file(REMOVE_RECURSE ${FOLDER})
execute_process(COMMAND ${CPACK} -G DEB -B ${FOLDER} --config ${CONFIG}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cpack failed:\n${output}")
endif()
