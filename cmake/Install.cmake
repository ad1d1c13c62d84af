# How ratshot is installed and packaged:
#
#   bin/ratshot                          the program        (component Runtime)
#   share/ratshot/content/               the default pack   (Runtime)
#   share/doc/ratshot/                   README             (Runtime)
#   include/ratshot/                     public headers     (Development)
#   lib/libratshot_{platform,game}.a     the libraries      (Development)
#   lib/cmake/ratshot/                   the CMake package  (Development)
#
# The program finds its pack from where it lies (apps/ratshot/default_pack.hpp): the installed
# layout above, or in the build tree the link `content` beside the binary. The link is relative,
# so a checkout moved whole with its build folder keeps working.
include(CMakePackageConfigHelpers)

file(RELATIVE_PATH ratshot_pack_link ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR}/content/default)
file(CREATE_LINK ${ratshot_pack_link} ${CMAKE_BINARY_DIR}/content SYMBOLIC)

install(TARGETS ratshot RUNTIME DESTINATION bin COMPONENT Runtime)
install(DIRECTORY content/default/ DESTINATION share/ratshot/content COMPONENT Runtime)
# The repository states no licence, so there is no licence text to install beside the README.
install(FILES README.md DESTINATION share/doc/ratshot COMPONENT Runtime)

# The libraries: the engine layer (which includes no game header) and the game.
set_target_properties(ratshot_platform PROPERTIES EXPORT_NAME platform)
set_target_properties(ratshot_game PROPERTIES EXPORT_NAME game)
install(TARGETS ratshot_platform ratshot_game EXPORT ratshotTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Development)
install(DIRECTORY src/platform DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/ratshot COMPONENT Development
        FILES_MATCHING PATTERN "*.hpp")
install(DIRECTORY src/framework src/shooting src/targets src/progression src/store src/ads
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/ratshot COMPONENT Development FILES_MATCHING PATTERN "*.hpp")
install(FILES src/game_types.hpp DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/ratshot COMPONENT Development)

set(ratshot_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/ratshot)
install(EXPORT ratshotTargets NAMESPACE ratshot:: DESTINATION ${ratshot_cmake_dir} COMPONENT Development)
configure_package_config_file(cmake/ratshotConfig.cmake.in ${CMAKE_BINARY_DIR}/ratshotConfig.cmake
                              INSTALL_DESTINATION ${ratshot_cmake_dir})
write_basic_package_version_file(${CMAKE_BINARY_DIR}/ratshotConfigVersion.cmake
                                 COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_BINARY_DIR}/ratshotConfig.cmake ${CMAKE_BINARY_DIR}/ratshotConfigVersion.cmake
        DESTINATION ${ratshot_cmake_dir} COMPONENT Development)

# `cpack -G DEB`: the program, its pack and its documentation in one package; its dependencies are
# read off the libraries the program links (dpkg-shlibdeps). The libraries and headers are for
# `cmake --install`, not this package.
set(CPACK_PACKAGE_NAME ratshot)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "first-person rat shooting game logic, run headless by its autoplay bot")
set(CPACK_PACKAGE_CONTACT "ratshot developers")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};ratshot;Runtime;/")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so the libraries' scan cannot see them: the font the pictures' texts use, and
# the software renderer SDL reaches through EGL on a machine without a graphics card.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libegl1, libegl-mesa0, libgl1-mesa-dri")
include(CPack)
