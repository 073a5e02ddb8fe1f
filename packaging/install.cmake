# Installation (`cmake --install`) and the Debian package (`cpack -G DEB`): the two programs, the
# user guide and the demo document in share/vellora, the desktop entry, the icon in the hicolor
# theme, the manual page of vellora-cli, the systemd user unit that watches the hot directories
# and the Slurm array script in share/vellora/slurm.
include(GNUInstallDirs)

configure_file(${CMAKE_SOURCE_DIR}/packaging/vellora-cli.1 ${CMAKE_BINARY_DIR}/man/vellora-cli.1 @ONLY)
add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/man/vellora-cli.1.gz
    COMMAND gzip -9nkf ${CMAKE_BINARY_DIR}/man/vellora-cli.1
    DEPENDS ${CMAKE_BINARY_DIR}/man/vellora-cli.1 VERBATIM)
add_custom_target(vellora_manual ALL DEPENDS ${CMAKE_BINARY_DIR}/man/vellora-cli.1.gz)

if(TARGET vellora)
    install(TARGETS vellora RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(TARGETS vellora-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_BINARY_DIR}/help.pdf ${CMAKE_SOURCE_DIR}/examples/demo.pdf
        DESTINATION ${CMAKE_INSTALL_DATADIR}/vellora)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/vellora.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/resources/shell/vellora.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_BINARY_DIR}/man/vellora-cli.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(PROGRAMS ${CMAKE_SOURCE_DIR}/packaging/slurm/vellora-array.sbatch
        DESTINATION ${CMAKE_INSTALL_DATADIR}/vellora/slurm)

# The unit starts vellora-cli where it is installed, which only the installation knows (a
# --prefix of `cmake --install`, the package's /usr): it is written then. systemd looks for user
# units in lib/systemd/user of /usr and /usr/local.
install(CODE "
    set(unit \"\${CMAKE_INSTALL_PREFIX}/lib/systemd/user/vellora-watch.service\")
    set(VELLORA_INSTALLED_CLI \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/vellora-cli\")
    message(STATUS \"Installing: \$ENV{DESTDIR}\${unit}\")
    configure_file(\"${CMAKE_SOURCE_DIR}/packaging/vellora-watch.service\" \"\$ENV{DESTDIR}\${unit}\"
                   @ONLY)
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${unit}\")
")

set(CPACK_PACKAGE_NAME vellora)
set(CPACK_PACKAGE_VENDOR "The Vellora developers")
set(CPACK_PACKAGE_CONTACT "The Vellora developers <${VELLORA_SUPPORT_EMAIL}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Stamp watermarks onto batches of PDF documents")
set(CPACK_PACKAGE_DESCRIPTION
    "Vellora stamps text, date and time, image, PDF-page and shape watermarks onto batches of PDF
documents, saving them in place or under new names, or printing them. It comes as a desktop
program and as the command-line tool vellora-cli.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${VELLORA_WEB_SITE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so the library scan cannot see them: the window's platform plugin, SVG
# pictures, and the fonts that stand in for the standard PDF fonts.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, libqt6svg6, fonts-dejavu-core, fonts-liberation2, fonts-urw-base35")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, cups-client")
include(CPack)
