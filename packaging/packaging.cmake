# `make install` and `make package`: the three programs, the desktop entry,
# the MIME type, the icon, the udev rule and the man page, as one .deb whose
# dependencies dpkg-shlibdeps reads off the linked libraries.
include(GNUInstallDirs)
set(packaging_dir ${CMAKE_CURRENT_LIST_DIR})
set(packaging_out ${CMAKE_BINARY_DIR}/packaging)
set(doc_folder ${CMAKE_INSTALL_DATADIR}/doc/kovaro)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(FILES ${PROJECT_SOURCE_DIR}/resources/kovaro.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${packaging_dir}/copyright DESTINATION ${doc_folder})

# Debian wants the changelog and man pages compressed without a time stamp.
find_program(GZIP_PROGRAM gzip REQUIRED)
configure_file(${packaging_dir}/changelog ${packaging_out}/changelog @ONLY)
add_custom_command(OUTPUT ${packaging_out}/changelog.gz
  COMMAND ${GZIP_PROGRAM} -9nkf ${packaging_out}/changelog
  DEPENDS ${packaging_out}/changelog)
set(doc_outputs ${packaging_out}/changelog.gz)
install(FILES ${packaging_out}/changelog.gz DESTINATION ${doc_folder})

# The man page of kovaro-cli is its --help, so the two never disagree.
find_program(HELP2MAN_PROGRAM help2man)
if(TARGET kovaro-cli AND HELP2MAN_PROGRAM)
  add_custom_command(OUTPUT ${packaging_out}/kovaro-cli.1.gz
    COMMAND ${HELP2MAN_PROGRAM} --no-info --no-discard-stderr --version-string=${PROJECT_VERSION}
            "--name=decode, inspect, export and stitch PD Kovaro record files" --output=${packaging_out}/kovaro-cli.1 $<TARGET_FILE:kovaro-cli>
    COMMAND ${GZIP_PROGRAM} -9nf ${packaging_out}/kovaro-cli.1
    DEPENDS kovaro-cli)
  list(APPEND doc_outputs ${packaging_out}/kovaro-cli.1.gz)
  install(FILES ${packaging_out}/kovaro-cli.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
elseif(TARGET kovaro-cli)
  message(WARNING "help2man not found: no man page for kovaro-cli (scripts/setup-deps installs it)")
endif()
foreach(page kovaro kovinstaller)
  add_custom_command(OUTPUT ${packaging_out}/${page}.1.gz
    COMMAND ${GZIP_PROGRAM} -9nc ${packaging_dir}/${page}.1 > ${packaging_out}/${page}.1.gz
    DEPENDS ${packaging_dir}/${page}.1)
  list(APPEND doc_outputs ${packaging_out}/${page}.1.gz)
  install(FILES ${packaging_out}/${page}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
add_custom_target(package_docs ALL DEPENDS ${doc_outputs})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kovaro)
set(CPACK_PACKAGE_VENDOR "Kovaro developers")
set(CPACK_PACKAGE_CONTACT "Kovaro developers <dev@kovaro.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "host software of the PD Kovaro USB Power Delivery analyzer")
set(CPACK_PACKAGE_DESCRIPTION [[
Kovaro records the stream of the PD Kovaro analyzer, which sits in line on
a USB Type-C cable, into record files, rebuilds the USB Power Delivery
messages from the raw CC edge timing and shows them as a message list, a
decoded field tree and a field list. kovaro-cli decodes, exports and
stitches record files on the terminal. The packaged udev rule, or
kovinstaller without the package, lets the logged-in user open the
analyzer without root.]])
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "pkexec, udev")
configure_file(${packaging_dir}/postinst.in ${packaging_out}/postinst @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${packaging_out}/postinst)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
