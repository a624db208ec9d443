# What `cmake --install` puts on a Linux desktop: the two programs, the desktop entry, the icon
# in the sizes the icon themes look for, the .mzr file type, the man page of mzr and its bash
# completion. The paths follow GNUInstallDirs, so a package build installs under /usr.
include(GNUInstallDirs)

install(TARGETS setmzr mzr RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS mzr_report_pdf LIBRARY DESTINATION ${MZR_REPORT_PDF_INSTALL_DIR}
  RUNTIME DESTINATION ${MZR_REPORT_PDF_INSTALL_DIR})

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
  # Both pages are installed compressed, as Debian keeps them.
  if(NOT CMAKE_CROSSCOMPILING)
    find_program(GZIP_PROGRAM gzip REQUIRED)
    set(man_dir ${PROJECT_BINARY_DIR}/man)
    add_custom_command(
      OUTPUT ${man_dir}/mzr.1.gz ${man_dir}/setmzr.1.gz
      COMMAND ${CMAKE_COMMAND} -DMZR=$<TARGET_FILE:mzr> -DVERSION=${PROJECT_VERSION}
              -DOUTPUT=${man_dir}/mzr.1 -P ${PROJECT_SOURCE_DIR}/cmake/MakeManPage.cmake
      COMMAND ${CMAKE_COMMAND} -E copy ${data}/setmzr.1 ${man_dir}/setmzr.1
      # -n: no name or time stamp inside, so that the same page compresses to the same bytes.
      COMMAND ${GZIP_PROGRAM} -9nf ${man_dir}/mzr.1 ${man_dir}/setmzr.1
      DEPENDS mzr ${PROJECT_SOURCE_DIR}/cmake/MakeManPage.cmake ${data}/setmzr.1
      COMMENT "Writing the man pages, mzr's from its help"
      VERBATIM)
    add_custom_target(mzr_man_pages ALL DEPENDS ${man_dir}/mzr.1.gz ${man_dir}/setmzr.1.gz)
    install(FILES ${man_dir}/mzr.1.gz ${man_dir}/setmzr.1.gz
            DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endif()
endif()
