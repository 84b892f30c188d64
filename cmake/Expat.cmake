# expat, the XML reader of catalogue files, as the imported target
# qvr::expat, linked statically like zlib. The host's comes from Debian
# (libexpat1-dev); Debian has none for mingw-w64, so a cross build takes the
# one tools/mingw-expat.sh builds from Debian's source package into the
# build tree.
if(CMAKE_CROSSCOMPILING)
  set(QVR_EXPAT_PREFIX ${CMAKE_BINARY_DIR}/deps/expat CACHE PATH "expat built for the target by tools/mingw-expat.sh")
  find_library(QVR_EXPAT_LIBRARY NAMES libexpat.a PATHS ${QVR_EXPAT_PREFIX}/lib NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  find_path(QVR_EXPAT_INCLUDE_DIR expat.h PATHS ${QVR_EXPAT_PREFIX}/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  if(NOT QVR_EXPAT_LIBRARY OR NOT QVR_EXPAT_INCLUDE_DIR)
    message(FATAL_ERROR "No expat for the target in ${QVR_EXPAT_PREFIX}: run tools/mingw-expat.sh ${QVR_EXPAT_PREFIX}")
  endif()
else()
  find_library(QVR_EXPAT_LIBRARY NAMES libexpat.a REQUIRED)
  find_path(QVR_EXPAT_INCLUDE_DIR expat.h REQUIRED)
endif()
add_library(qvr::expat STATIC IMPORTED)
set_target_properties(qvr::expat PROPERTIES IMPORTED_LOCATION ${QVR_EXPAT_LIBRARY})
target_include_directories(qvr::expat SYSTEM INTERFACE ${QVR_EXPAT_INCLUDE_DIR})
# The static library's symbols are not imported from a DLL.
target_compile_definitions(qvr::expat INTERFACE XML_STATIC)
