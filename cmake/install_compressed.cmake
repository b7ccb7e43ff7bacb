# vorlan_install_compressed(FILE DESTINATION COMPONENT): installs FILE compressed as Debian
# has manual pages and changelogs, `gzip -9n` (the best compression, no name or time stamp
# in the header, so the same file makes the same bytes), as DESTINATION/NAME.gz.
find_program(VORLAN_GZIP gzip REQUIRED)
function(vorlan_install_compressed file destination component)
  cmake_path(GET file FILENAME name)
  set(compressed ${CMAKE_CURRENT_BINARY_DIR}/compressed/${component}/${name}.gz)
  add_custom_command(
    OUTPUT ${compressed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/compressed/${component}
    COMMAND ${VORLAN_GZIP} -9n -c ${file} > ${compressed}
    DEPENDS ${file}
    VERBATIM)
  string(MAKE_C_IDENTIFIER "compressed_${component}_${name}" target)
  add_custom_target(${target} ALL DEPENDS ${compressed})
  install(FILES ${compressed} DESTINATION ${destination} COMPONENT ${component})
endfunction()
