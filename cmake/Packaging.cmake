# `cpack -G DEB` in a build tree: setmzr_VERSION_ARCH.deb, which `apt install ./setmzr_*.deb`
# installs on Debian 12 with what it needs. The shared libraries are found by dpkg-shlibdeps
# from the binaries; what is loaded at run time and so cannot be found that way is named here:
# Qt's platform plugins (the window system and the offscreen one of `mzr report --pdf`) and
# the Korean fixed-pitch face of the report.
if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/PackagingWindows.cmake)
  return()
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME setmzr)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Quenwal Co., Ltd.")
# The maker's support address stands in until the maker names the package's maintainer.
set(CPACK_PACKAGE_CONTACT "Quenwal Co. Ltd. <support@quenwal.co.kr>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "setting tool of the MZR series protective relays")
set(CPACK_PACKAGE_DESCRIPTION
    "Edits the settings of the seventeen MZR series relay models, keeps them\n"
    "in .mzr files, writes them into the relay and reads them back over\n"
    "Modbus RTU, shows the relay's state and fault record, and prints the\n"
    "settings report. Contains the window program setmzr and the\n"
    "command-line tool mzr with its virtual relay.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-nanum")

# Debian wants the licence and the changelog of every package under /usr/share/doc.
if(NOT CMAKE_CROSSCOMPILING)
  find_program(GZIP_PROGRAM gzip REQUIRED)
  set(package_doc ${PROJECT_BINARY_DIR}/package-doc)
  add_custom_command(
    OUTPUT ${package_doc}/changelog.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${package_doc}
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/data/changelog ${package_doc}/changelog
    COMMAND ${GZIP_PROGRAM} -9nf ${package_doc}/changelog
    DEPENDS ${PROJECT_SOURCE_DIR}/data/changelog
    VERBATIM)
  add_custom_target(mzr_package_doc ALL DEPENDS ${package_doc}/changelog.gz)
  install(FILES ${PROJECT_SOURCE_DIR}/data/copyright ${package_doc}/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/setmzr)
endif()

include(CPack)
