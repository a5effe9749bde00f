# Every library of the program sees the headers of the libraries it links, and no others: its
# own headers are published in a folder of its own in the build tree, under their usual names
# ("host/Host.h"), and that folder alone is its include path. Nothing adds the source root to
# any include path, so an include in the wrong direction does not find its header.
#
#   voltisk_header_view(<target> <pattern>...)
#
# <pattern>: a glob relative to the source root ("host/*.h": the library's own folder, not the
# libraries in folders below it). The headers are linked, not copied: an edit shows at once.
function(voltisk_header_view target)
  set(root ${CMAKE_BINARY_DIR}/headers/${target})
  file(REMOVE_RECURSE ${root})
  set(headers)
  foreach(pattern IN LISTS ARGN)
    file(GLOB found CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/${pattern})
    list(APPEND headers ${found})
  endforeach()
  foreach(header IN LISTS headers)
    get_filename_component(folder ${root}/${header} DIRECTORY)
    file(MAKE_DIRECTORY ${folder})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${header} ${root}/${header} SYMBOLIC)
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
