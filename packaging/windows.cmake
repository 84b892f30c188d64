# What the Windows ZIP holds beside qvrinfo.exe, at its top: the README, the
# manual page as plain text, and the licence, each named .txt so that a
# double click opens it. Included from the top CMakeLists.txt.
set(QVR_PKG_OUT ${CMAKE_BINARY_DIR}/packaging)
set(QVR_MAN_PAGE ${CMAKE_SOURCE_DIR}/man/qvrinfo.1)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${QVR_MAN_PAGE})

# The manual as groff formats it for a terminal, without the overstrikes
# and escape sequences that would show in a text editor.
find_program(QVR_GROFF groff REQUIRED)
file(MAKE_DIRECTORY ${QVR_PKG_OUT})
execute_process(COMMAND ${QVR_GROFF} -man -Tutf8 -P-cbou ${QVR_MAN_PAGE}
                OUTPUT_FILE ${QVR_PKG_OUT}/qvrinfo-manual.txt COMMAND_ERROR_IS_FATAL ANY)

install(FILES ${QVR_PKG_OUT}/qvrinfo-manual.txt DESTINATION .)
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION . RENAME README.txt)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)
