# Installation: the programs, the manual pages, the examples and the licence, and a Debian package
# of them (`cpack -G DEB` in the build folder).
include(GNUInstallDirs)

# The launcher finds the engine beside its own executable, so both go into the same folder.
install(TARGETS mok mok_ovl RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET mokview)
  install(TARGETS mokview RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
# The server of mok --preview, which mok finds beside itself.
if(TARGET mok_preview)
  install(TARGETS mok_preview RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
# Manual pages and the package's changelog are installed compressed (gzip -9n: no name, no time
# stamp, so the same sources give the same bytes), as Debian policy asks and man reads them.
set(MOK_COMPRESSED ${CMAKE_BINARY_DIR}/compressed)
set(MOK_COMPRESSED_FILES)
foreach(source doc/mok.1 doc/mokview.1 doc/mok.def.5 cmake/changelog.Debian)
  get_filename_component(name ${source} NAME)
  add_custom_command(
    OUTPUT ${MOK_COMPRESSED}/${name}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${MOK_COMPRESSED}
    COMMAND sh -c "gzip -9n -c '${CMAKE_SOURCE_DIR}/${source}' > '${MOK_COMPRESSED}/${name}.gz'"
    DEPENDS ${CMAKE_SOURCE_DIR}/${source}
    VERBATIM)
  list(APPEND MOK_COMPRESSED_FILES ${MOK_COMPRESSED}/${name}.gz)
endforeach()
add_custom_target(compressed_docs ALL DEPENDS ${MOK_COMPRESSED_FILES})
install(FILES ${MOK_COMPRESSED}/mok.1.gz ${MOK_COMPRESSED}/mokview.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${MOK_COMPRESSED}/mok.def.5.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man5)
install(FILES ${MOK_COMPRESSED}/changelog.Debian.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
file(GLOB MOK_EXAMPLES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/examples/*.def
     ${CMAKE_SOURCE_DIR}/examples/*.csv)
install(FILES ${MOK_EXAMPLES} examples/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME mok)
set(CPACK_PACKAGE_VENDOR "the mok authors")
set(CPACK_PACKAGE_CONTACT "the mok authors <mok@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tag and label printing for Japanese (Shift-JIS) text")
# The long description: CPack puts the summary before it and indents each line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "mok reads definition files that describe a sheet of labels, the layout of one
label, the printer's control codes and the data records, and prints the labels
with text and barcodes (EAN-13, EAN-8, Codabar, Code 39) on a 16-dot printer.
A definition file can also be an interactive menu. mokview renders the print
stream as PNG pages or a PDF at true size, for any printer.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The first Debian revision of the release (mok_1.0.0-1_ARCH.deb): a package of its own, with
# its changelog as changelog.Debian.gz.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Depends comes from the libraries the programs link (dpkg-shlibdeps, Debian dpkg-dev).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libzint is loaded at run time, so dpkg-shlibdeps does not see it: its package is named here.
get_filename_component(ZINT_REAL_LIBRARY ${ZINT_LIBRARY} REALPATH)
execute_process(COMMAND dpkg-query -S ${ZINT_REAL_LIBRARY} OUTPUT_VARIABLE ZINT_PACKAGE ERROR_QUIET)
string(REGEX REPLACE "[:].*" "" ZINT_PACKAGE "${ZINT_PACKAGE}")
if(ZINT_PACKAGE)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "${ZINT_PACKAGE}")
endif()
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "unifont, cups-client")
include(CPack)

if(MOK_TESTS)
  # Each manual page renders as man renders it, without a warning.
  foreach(page mok.1 mokview.1 mok.def.5)
    add_test(NAME man/${page} COMMAND sh ${CMAKE_SOURCE_DIR}/tests/install/man_lint.sh
                                      ${CMAKE_SOURCE_DIR}/doc/${page})
    set_tests_properties(man/${page} PROPERTIES SKIP_RETURN_CODE 77)
  endforeach()
  # The package, unpacked into a scratch root, prints a job from there; lintian finds no error in
  # it.
  add_test(NAME package/deb COMMAND sh ${CMAKE_SOURCE_DIR}/tests/install/deb_test.sh
                                    ${CMAKE_BINARY_DIR} ${PROJECT_VERSION} ${CMAKE_SOURCE_DIR})
  set_tests_properties(package/deb PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
endif()
