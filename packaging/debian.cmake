# Installed documentation in the form Debian expects, for `make install` and
# the package alike: the manual page compressed with gzip -9n (no name or
# time stamp, so the package is reproducible), the copyright file in the
# machine-readable format made from LICENSE, and the changelog. Included from
# the top CMakeLists.txt after QVR_PACKAGE_CONTACT is set.
set(QVR_PKG_OUT ${CMAKE_BINARY_DIR}/packaging)
set(QVR_MAN_PAGE ${CMAKE_SOURCE_DIR}/man/qvrinfo.1)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${QVR_MAN_PAGE} ${CMAKE_SOURCE_DIR}/LICENSE)

# The licence text after its copyright line, as a copyright-format License
# paragraph: each line indented by one blank, each empty line a lone dot.
file(READ ${CMAKE_SOURCE_DIR}/LICENSE QVR_LICENSE)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]+)" _ "${QVR_LICENSE}")
set(QVR_COPYRIGHT_HOLDER "${CMAKE_MATCH_1}")
string(REGEX REPLACE "^.*Copyright \\(c\\) [^\n]+\n\n" "" QVR_LICENSE_BODY "${QVR_LICENSE}")
string(STRIP "${QVR_LICENSE_BODY}" QVR_LICENSE_BODY)
string(REPLACE "\n\n" "\n.\n" QVR_LICENSE_BODY "${QVR_LICENSE_BODY}")
string(REPLACE "\n" "\n " QVR_LICENSE_BODY " ${QVR_LICENSE_BODY}")
file(WRITE ${QVR_PKG_OUT}/copyright
     "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
     "Upstream-Name: qvrinfo\n"
     "Upstream-Contact: ${QVR_PACKAGE_CONTACT}\n\n"
     "Files: *\n"
     "Copyright: ${QVR_COPYRIGHT_HOLDER}\n"
     "License: Expat\n"
     "${QVR_LICENSE_BODY}\n")

configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.in ${QVR_PKG_OUT}/changelog @ONLY)
find_program(QVR_GZIP gzip REQUIRED)
foreach(doc ${QVR_MAN_PAGE} ${QVR_PKG_OUT}/changelog)
  get_filename_component(name ${doc} NAME)
  execute_process(COMMAND ${QVR_GZIP} -9n -c ${doc} OUTPUT_FILE ${QVR_PKG_OUT}/${name}.gz COMMAND_ERROR_IS_FATAL ANY)
endforeach()

install(FILES ${QVR_PKG_OUT}/qvrinfo.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${QVR_PKG_OUT}/copyright ${QVR_PKG_OUT}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
# Lintian's overrides only mean something in a package, which installs under /usr.
install(CODE "if(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\")
  file(INSTALL ${CMAKE_SOURCE_DIR}/packaging/lintian-overrides DESTINATION \${CMAKE_INSTALL_PREFIX}/share/lintian/overrides RENAME qvrinfo)
endif()")
