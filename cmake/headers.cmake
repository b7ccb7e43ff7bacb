# vorlan_headers(TARGET [PATH...]): the headers that TARGET offers, included from the project
# root ("rules/board.hpp") by TARGET and by what links it, and by nothing else.
#
# Each target gets an include folder of its own in the build tree, holding links to its
# headers only, so that including a header of a library that was not linked fails to
# compile. A PATH is a header, or a folder whose headers (not its subfolders') are taken;
# without one, the folder of the CMakeLists.txt that calls this.
function(vorlan_headers target)
  set(paths ${ARGN})
  if(NOT paths)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    set(paths ${folder})
  endif()
  set(root ${PROJECT_BINARY_DIR}/include/${target})
  file(REMOVE_RECURSE ${root})
  foreach(path IN LISTS paths)
    if(IS_DIRECTORY ${PROJECT_SOURCE_DIR}/${path})
      file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}
           ${PROJECT_SOURCE_DIR}/${path}/*.hpp ${PROJECT_SOURCE_DIR}/${path}/*.h)
    elseif(EXISTS ${PROJECT_SOURCE_DIR}/${path})
      set(headers ${path})
    else()
      message(FATAL_ERROR "vorlan_headers(${target}): no header or folder ${path}")
    endif()
    foreach(header IN LISTS headers)
      get_filename_component(folder ${root}/${header} DIRECTORY)
      file(MAKE_DIRECTORY ${folder})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${header} ${root}/${header} SYMBOLIC)
    endforeach()
  endforeach()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    target_include_directories(${target} PRIVATE ${root})
  elseif(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()
