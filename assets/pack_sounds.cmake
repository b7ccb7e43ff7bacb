# Writes the asset pack from the sounds with mkpack. The password is taken from the generated
# settings header and handed over in the environment, so it never shows on a command line.
#
# Expects: MKPACK (the tool), SETTINGS_HEADER, SOUND_DIR, OUTPUT (the pack to write).
file(STRINGS "${SETTINGS_HEADER}" password_line REGEX "pack_password = \"[0-9a-f]+\"")
if(NOT password_line MATCHES "pack_password = \"([0-9a-f]+)\"")
  message(FATAL_ERROR "No pack_password in ${SETTINGS_HEADER}")
endif()
set(ENV{VORLAN_PACK_PASSWORD} "${CMAKE_MATCH_1}")

file(GLOB sounds RELATIVE "${SOUND_DIR}" "${SOUND_DIR}/*.ogg")
set(files)
foreach(sound IN LISTS sounds)
  list(APPEND files "sounds/${sound}=${SOUND_DIR}/${sound}")
endforeach()

execute_process(COMMAND "${MKPACK}" create "${OUTPUT}" ${files} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  file(REMOVE "${OUTPUT}")
  message(FATAL_ERROR "mkpack could not write ${OUTPUT}")
endif()
