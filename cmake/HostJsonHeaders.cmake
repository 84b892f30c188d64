# The JSON library for a cross build. It is headers alone, the same for
# every target, so the build machine's serve; they are reached through a
# folder that holds nothing but them, so that none of the machine's other
# headers can stand in for the target's.
find_path(QVR_JSON_INCLUDE_DIR nlohmann/json.hpp PATHS /usr/include /usr/local/include
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(QVR_JSON_ROOT ${CMAKE_BINARY_DIR}/host-headers)
if(NOT EXISTS ${QVR_JSON_ROOT}/nlohmann)
  file(MAKE_DIRECTORY ${QVR_JSON_ROOT})
  file(CREATE_LINK ${QVR_JSON_INCLUDE_DIR}/nlohmann ${QVR_JSON_ROOT}/nlohmann SYMBOLIC)
endif()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${QVR_JSON_ROOT})
