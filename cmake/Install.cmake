# What `cmake --install` puts on a Linux desktop: the two programs, the desktop entry, the icon
# in the sizes the icon themes look for, the .mzr file type, the man page of mzr and its bash
# completion. The paths follow GNUInstallDirs, so a package build installs under /usr.
include(GNUInstallDirs)

install(TARGETS setmzr mzr RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

if(NOT WIN32)
  set(data ${PROJECT_SOURCE_DIR}/data)
  install(FILES ${data}/setmzr.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  # The shared MIME database names a package's file by the package: packages/setmzr.xml.
  install(FILES ${data}/setmzr-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
          RENAME setmzr.xml)
  install(FILES ${data}/icons/setmzr.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  foreach(size 16 32 48 64 128 256)
    install(FILES ${data}/icons/setmzr-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME setmzr.png)
  endforeach()
  # The file type's own icon, so that a file manager shows .mzr files with the program's face.
  install(FILES ${data}/icons/setmzr.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/mimetypes
          RENAME application-x-mzr-settings.svg)
  install(FILES ${data}/completion/mzr
          DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)

  # The man page is made from the built mzr's help; it needs to run, so not when cross-building.
  if(NOT CMAKE_CROSSCOMPILING)
    set(man_page ${PROJECT_BINARY_DIR}/man/mzr.1)
    add_custom_command(
      OUTPUT ${man_page}
      COMMAND ${CMAKE_COMMAND} -DMZR=$<TARGET_FILE:mzr> -DVERSION=${PROJECT_VERSION}
              -DOUTPUT=${man_page} -P ${PROJECT_SOURCE_DIR}/cmake/MakeManPage.cmake
      DEPENDS mzr ${PROJECT_SOURCE_DIR}/cmake/MakeManPage.cmake
      COMMENT "Writing the man page of mzr from its help"
      VERBATIM)
    add_custom_target(mzr_man_page ALL DEPENDS ${man_page})
    install(FILES ${man_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    install(FILES ${data}/setmzr.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endif()
endif()
