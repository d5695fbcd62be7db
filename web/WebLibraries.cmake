# The browser build's libraries: SDL2, SDL2_mixer, tinyxml2 and Lua from Debian's sources, built into DUNGEON_WEB_PREFIX.
set(DUNGEON_WEB_PREFIX "" CACHE PATH "Where scripts/build-web.sh installed the page's libraries")
# Named outright: emscripten's own sysroot offers an SDL2 package that would download its sources.
set(SDL2_DIR ${DUNGEON_WEB_PREFIX}/lib/cmake/SDL2)
set(tinyxml2_DIR ${DUNGEON_WEB_PREFIX}/lib/cmake/tinyxml2)
set(SDL2_mixer_DIR ${DUNGEON_WEB_PREFIX}/lib/cmake/SDL2_mixer)
find_package(SDL2 REQUIRED CONFIG)
find_package(tinyxml2 REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)

# The desktop's package targets, so that each library links the same names in both builds; SDL2's own names its static
# library SDL2::SDL2. web/include stands in for GLEW's and the image library's headers; emscripten brings GL itself,
# and GLM and CLI11 are headers in the prefix.
add_library(SDL2_mixer::SDL2_mixer INTERFACE IMPORTED)
target_link_libraries(SDL2_mixer::SDL2_mixer INTERFACE SDL2_mixer::SDL2_mixer-static)
add_library(SDL2_image::SDL2_image INTERFACE IMPORTED)
target_include_directories(SDL2_image::SDL2_image INTERFACE ${CMAKE_SOURCE_DIR}/web/include)
add_library(GLEW::GLEW INTERFACE IMPORTED)
target_include_directories(GLEW::GLEW INTERFACE ${CMAKE_SOURCE_DIR}/web/include)
add_library(PkgConfig::LUA51 INTERFACE IMPORTED)
target_include_directories(PkgConfig::LUA51 INTERFACE ${DUNGEON_WEB_PREFIX}/include/lua5.1)
target_link_libraries(PkgConfig::LUA51 INTERFACE ${DUNGEON_WEB_PREFIX}/lib/liblua5.1.a)
add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm INTERFACE ${DUNGEON_WEB_PREFIX}/include)
add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_include_directories(CLI11::CLI11 INTERFACE ${DUNGEON_WEB_PREFIX}/include)
