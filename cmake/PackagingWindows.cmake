# `cpack -G NSIS` in a Windows build tree (scripts/windows-build.sh): setmzr-VERSION-win64.exe,
# a 64-bit installer of the two programs with what they need at run time beside them: Qt's
# libraries and plugins, the compiler's runtime and the report's fonts, which the build script
# gathers into MZR_WINDOWS_RUNTIME_DIR (there is no windeployqt on Linux).
set(MZR_WINDOWS_RUNTIME_DIR "" CACHE PATH
    "Qt's libraries and plugins, the compiler's runtime and the fonts, installed beside the programs")
if(MZR_WINDOWS_RUNTIME_DIR)
  install(DIRECTORY ${MZR_WINDOWS_RUNTIME_DIR}/ DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

set(CPACK_GENERATOR NSIS)
set(CPACK_PACKAGE_NAME setmzr)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Quenwal Co., Ltd.")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "setting tool of the MZR series protective relays")
set(CPACK_PACKAGE_FILE_NAME setmzr-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY "SetMZR Series")
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY "SetMZR Series")
# A start menu entry for the window program; mzr is started from a console.
set(CPACK_PACKAGE_EXECUTABLES "setmzr;Set MZR Series")
set(CPACK_STRIP_FILES ON)
# The licence page shows the maker's terms and those of the fonts that come along.
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_BINARY_DIR}/licence.txt)
file(READ ${PROJECT_SOURCE_DIR}/data/copyright mzr_licence)
if(MZR_WINDOWS_RUNTIME_DIR AND EXISTS ${MZR_WINDOWS_RUNTIME_DIR}/fonts/LICENCE.txt)
  file(READ ${MZR_WINDOWS_RUNTIME_DIR}/fonts/LICENCE.txt mzr_font_licence)
  string(APPEND mzr_licence "\nThe report's fonts (fonts\\NanumGothicCoding*.ttf):\n\n${mzr_font_licence}")
endif()
if(MZR_WINDOWS_RUNTIME_DIR AND EXISTS ${MZR_WINDOWS_RUNTIME_DIR}/licences/libmodbus.txt)
  file(READ ${MZR_WINDOWS_RUNTIME_DIR}/licences/libmodbus.txt mzr_modbus_licence)
  string(APPEND mzr_licence "\nThe virtual relay's Modbus library (libmodbus-5.dll):\n\n${mzr_modbus_licence}")
endif()
file(WRITE ${PROJECT_BINARY_DIR}/licence.txt "${mzr_licence}")

# 64-bit: the programs are, so the installer is too, and it installs under "Program Files".
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_DISPLAY_NAME "Set MZR Series ${PROJECT_VERSION}")
set(CPACK_NSIS_PACKAGE_NAME "Set MZR Series")
set(CPACK_NSIS_UNINSTALL_NAME "Uninstall")
set(CPACK_NSIS_INSTALLED_ICON_NAME "${CMAKE_INSTALL_BINDIR}\\\\setmzr.exe")
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)

include(CPack)
