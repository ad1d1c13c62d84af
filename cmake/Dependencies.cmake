# Every dependency is a Debian package; scripts/deps.sh installs them.
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(Threads REQUIRED)
find_path(NLOHMANN_JSON_INCLUDE nlohmann/json.hpp REQUIRED)
find_path(CLI11_INCLUDE CLI/CLI.hpp REQUIRED)
find_path(TWEENY_INCLUDE tweeny/tweeny.h REQUIRED)

# Debian's Bullet config names libraries the package does not ship; link the three we need directly.
find_path(BULLET_INCLUDE btBulletDynamicsCommon.h PATH_SUFFIXES bullet REQUIRED)
find_library(BULLET_DYNAMICS BulletDynamics REQUIRED)
find_library(BULLET_COLLISION BulletCollision REQUIRED)
find_library(BULLET_LINEARMATH LinearMath REQUIRED)

add_library(ratshot_deps INTERFACE)
# System headers: their warnings are not ours.
target_include_directories(ratshot_deps SYSTEM INTERFACE ${NLOHMANN_JSON_INCLUDE} ${CLI11_INCLUDE} ${BULLET_INCLUDE})
target_link_libraries(ratshot_deps INTERFACE SQLite::SQLite3 Threads::Threads
                      ${BULLET_DYNAMICS} ${BULLET_COLLISION} ${BULLET_LINEARMATH})

add_library(tweeny_headers INTERFACE)
target_include_directories(tweeny_headers SYSTEM INTERFACE ${TWEENY_INCLUDE})

# The view (src/view/): SDL2 for the window and GL context, SDL2_ttf for text, libpng for pictures.
find_package(SDL2 REQUIRED)
find_package(SDL2_ttf REQUIRED)
find_package(PNG REQUIRED)
add_library(ratshot_view_deps INTERFACE)
target_link_libraries(ratshot_view_deps INTERFACE SDL2::SDL2 SDL2_ttf::SDL2_ttf PNG::PNG)
