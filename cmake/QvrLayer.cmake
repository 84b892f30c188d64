# qvr_layer(NAME name SOURCES file... [DEPENDS layer...] [PRIVATE_DEPENDS layer...])
#
# One folder of src/ as one static library, qvr_<name>. Its headers are
# reached as "<name>/..." through an include root of its own that holds
# nothing but a link to that folder, so only a target that links the layer
# can include it: an include that runs upward fails to compile. DEPENDS are
# layers its headers include; PRIVATE_DEPENDS, layers only its sources use.
function(qvr_layer)
  cmake_parse_arguments(PARSE_ARGV 0 LAYER "" "NAME" "SOURCES;DEPENDS;PRIVATE_DEPENDS")
  set(target qvr_${LAYER_NAME})
  add_library(${target} STATIC ${LAYER_SOURCES})
  qvr_include_root(${target} ${LAYER_NAME})
  foreach(layer IN LISTS LAYER_DEPENDS)
    target_link_libraries(${target} PUBLIC qvr_${layer})
  endforeach()
  foreach(layer IN LISTS LAYER_PRIVATE_DEPENDS)
    target_link_libraries(${target} PRIVATE qvr_${layer})
  endforeach()
  # The fuzz build instruments the program's code, and only that, for coverage.
  if(QVR_FUZZ)
    target_compile_options(${target} PRIVATE ${QVR_FUZZ_FLAGS} -fsanitize=fuzzer-no-link)
  endif()
endfunction()

# qvr_include_root(target name): makes the current folder reachable as
# "<name>/..." for target and whatever links it, and nothing else with it.
function(qvr_include_root target name)
  set(root ${CMAKE_BINARY_DIR}/layers/${name})
  if(NOT EXISTS ${root}/${name})
    file(MAKE_DIRECTORY ${root})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${name} SYMBOLIC)
  endif()
  target_include_directories(${target} PUBLIC ${root})
endfunction()
