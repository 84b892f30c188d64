# SQLite keeps the scan's cache: one file that two scans, a kill and a full
# disk leave whole. Linked statically, like zlib, and built from Debian's
# source package by tools/build-sqlite.sh (tools/ensure-deps.sh runs it):
# Debian has none for mingw-w64, and its own static library loads
# extensions with dlopen, which a static binary should not.
if(CMAKE_CROSSCOMPILING)
  set(QVR_SQLITE_DEFAULT ${PROJECT_SOURCE_DIR}/build-deps/sqlite-mingw)
  set(QVR_SQLITE_TARGET windows)
else()
  set(QVR_SQLITE_DEFAULT ${PROJECT_SOURCE_DIR}/build-deps/sqlite-native)
  set(QVR_SQLITE_TARGET native)
endif()
set(QVR_SQLITE_PREFIX ${QVR_SQLITE_DEFAULT} CACHE PATH "SQLite as tools/build-sqlite.sh installs it")
if(NOT EXISTS ${QVR_SQLITE_PREFIX}/lib/libsqlite3.a OR NOT EXISTS ${QVR_SQLITE_PREFIX}/include/sqlite3.h)
  message(FATAL_ERROR "No SQLite in ${QVR_SQLITE_PREFIX}: run tools/build-sqlite.sh ${QVR_SQLITE_TARGET}")
endif()
add_library(qvr_sqlite3 STATIC IMPORTED)
set_target_properties(qvr_sqlite3 PROPERTIES IMPORTED_LOCATION ${QVR_SQLITE_PREFIX}/lib/libsqlite3.a)
# As a system folder: the library's header is not ours to warn about.
target_include_directories(qvr_sqlite3 SYSTEM INTERFACE ${QVR_SQLITE_PREFIX}/include)
if(NOT WIN32)
  find_package(Threads REQUIRED)
  target_link_libraries(qvr_sqlite3 INTERFACE Threads::Threads m)
endif()
