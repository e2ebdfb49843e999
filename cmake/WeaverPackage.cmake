# The Debian package (`cpack -G DEB` in the build folder): the programs in /usr/bin, the
# configurator's desktop entry, icon and AppStream metainfo, and dependencies found by
# dpkg-shlibdeps. Each user's workspace is then ~/Weaver.
set(WEAVER_APP_ID example.velnor.weaver)
get_property(programs GLOBAL PROPERTY WEAVER_PROGRAMS)
list(TRANSFORM programs REPLACE "(.+)" "    <binary>\\1</binary>" OUTPUT_VARIABLE provided)
list(JOIN provided "\n" WEAVER_PROVIDED_BINARIES)
configure_file(packaging/${WEAVER_APP_ID}.metainfo.xml.in
               ${PROJECT_BINARY_DIR}/packaging/${WEAVER_APP_ID}.metainfo.xml @ONLY)
install(FILES packaging/${WEAVER_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT system)
install(FILES packaging/${WEAVER_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT system)
install(FILES ${PROJECT_BINARY_DIR}/packaging/${WEAVER_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT system)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME weaver)
set(CPACK_PACKAGE_VENDOR Velnor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Configurator and updaters for the J1939 / Modbus Slave converter")
set(CPACK_PACKAGE_DESCRIPTION
    "Maps J1939 parameter groups to Modbus registers, compiles the project into the converter's
image and writes image and firmware into the device over USB or CAN. Also holds a compiler for
scripts and a simulated device for trying an update without hardware.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Velnor software <software@${MakerWebHost}>")
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "http://${MakerWebHost}/")
include(CPack)
