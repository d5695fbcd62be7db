# The browser build's libraries: SDL2, SDL2_mixer, tinyxml2 and Lua from Debian's sources, built into DUNGEON_WEB_PREFIX.
set(DUNGEON_WEB_PREFIX "" CACHE PATH "Where scripts/build-web.sh installed the page's libraries")
# Named outright: emscripten's own sysroot offers an SDL2 package that would download its sources.
set(SDL2_DIR ${DUNGEON_WEB_PREFIX}/lib/cmake/SDL2)
set(tinyxml2_DIR ${DUNGEON_WEB_PREFIX}/lib/cmake/tinyxml2)
set(SDL2_mixer_DIR ${DUNGEON_WEB_PREFIX}/lib/cmake/SDL2_mixer)
find_package(SDL2 REQUIRED CONFIG)
find_package(tinyxml2 REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)

add_library(dungeon_libraries INTERFACE)
# web/include stands in for GLEW's and the image library's headers.
target_include_directories(dungeon_libraries INTERFACE
  ${CMAKE_SOURCE_DIR}/web/include ${DUNGEON_WEB_PREFIX}/include ${DUNGEON_WEB_PREFIX}/include/lua5.1)
target_link_libraries(dungeon_libraries INTERFACE
  SDL2_mixer::SDL2_mixer-static SDL2::SDL2-static tinyxml2::tinyxml2 ${DUNGEON_WEB_PREFIX}/lib/liblua5.1.a)
