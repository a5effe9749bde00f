# Installation on Linux and the Debian package (cpack -G DEB; scripts/deb.sh builds and checks it).
include(GNUInstallDirs)
set(VOLTISK_APP_ID org.voltisk.Voltisk)
set(linux ${PROJECT_SOURCE_DIR}/packaging/linux)
set(generated ${PROJECT_BINARY_DIR}/packaging)

install(TARGETS voltisk-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET voltisk)
  install(TARGETS voltisk RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

install(FILES ${linux}/${VOLTISK_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${linux}/${VOLTISK_APP_ID}.metainfo.xml ${generated}/${VOLTISK_APP_ID}.metainfo.xml @ONLY)
install(FILES ${generated}/${VOLTISK_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# the icon: the committed renderings of its SVG at the theme's sizes, and the SVG itself
foreach(size 16 32 48 64 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/app/gui/pictures/png/voltisk-${size}x${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${VOLTISK_APP_ID}.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/app/gui/pictures/voltisk.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${VOLTISK_APP_ID}.svg)

# manual pages and Debian's changelog, compressed without time stamps (gzip -n) as Debian wants
find_program(GZIP gzip REQUIRED)
set(compressed)
foreach(file voltisk.1 voltisk-cli.1 changelog)
  configure_file(${linux}/${file} ${generated}/${file} @ONLY)
  add_custom_command(OUTPUT ${generated}/${file}.gz
                     COMMAND ${GZIP} -9nf -k ${generated}/${file}
                     DEPENDS ${generated}/${file} VERBATIM)
  list(APPEND compressed ${generated}/${file}.gz)
endforeach()
add_custom_target(voltisk_package_files ALL DEPENDS ${compressed})
install(FILES ${generated}/voltisk.1.gz ${generated}/voltisk-cli.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${generated}/changelog.gz ${linux}/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/voltisk)

set(CPACK_PACKAGE_NAME voltisk)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Voltisk maintainers <maintainers@users.noreply.c-seed-caf699a6.example>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT) # voltisk_<version>_<arch>.deb
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# loaded at the first download, so not seen among the linked libraries
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcurl4")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "wine, qt6-translations-l10n") # Qt's dialogs in French
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "check up a Condor 2 or Condor 3 glider simulator installation")
# the extended description; CPack puts the summary above it and indents every line
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Voltisk finds the Condor 2 or Condor 3 glider simulator and the pilot's data
in the Wine prefixes of Wine, Lutris, Bottles, PlayOnLinux, Steam and
CrossOver, shows their main facts, measures the disks, base directories and
aircraft, lists the installed landscapes beside the versions the community
publishes, verifies chosen landscapes file by file, exports the simulator's
registry branches, and writes its findings in French or English.

voltisk-cli runs the same inspections from a terminal.")
include(CPack)
