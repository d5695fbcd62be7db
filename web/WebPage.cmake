# The page: dungeon.html with its .js and .wasm, and assets.data with the native run tree's assets/ preloaded.
set(DUNGEON_WEB_PAGE_DIR ${CMAKE_BINARY_DIR}/page CACHE PATH "Where the page is assembled")
set(DUNGEON_WEB_ASSETS "" CACHE PATH "The native run tree's assets/, made by the generator")

# The F12 screenshot writes PNG files, which a page has nowhere to keep; its loop never asks for one.
set_source_files_properties(src/app/Screenshot.cpp TARGET_DIRECTORY dungeon_app PROPERTIES HEADER_FILE_ONLY ON)

# The shell with the README's keys and the packed levels written in; the levels' folder changes when one comes or goes.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(DUNGEON_WEB_SHELL ${CMAKE_BINARY_DIR}/shell.html)
add_custom_command(OUTPUT ${DUNGEON_WEB_SHELL}
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/web/page_shell.py ${CMAKE_SOURCE_DIR}/web/shell.html
    ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/assets/levels ${DUNGEON_WEB_SHELL}
  DEPENDS ${CMAKE_SOURCE_DIR}/web/page_shell.py ${CMAKE_SOURCE_DIR}/web/shell.html ${CMAKE_SOURCE_DIR}/README.md
    ${CMAKE_SOURCE_DIR}/assets/levels
  COMMENT "Writing the page's shell with its keys")
add_custom_target(page_shell DEPENDS ${DUNGEON_WEB_SHELL})

# SDL's Web Audio driver calls two of emscripten's functions that only its own SDL port asks to be linked; the names go
# in a file, since a $ on the command line reaches the linker doubled.
set(DUNGEON_WEB_AUDIO_FUNCTIONS ${CMAKE_BINARY_DIR}/sdl_audio_functions.txt)
file(WRITE ${DUNGEON_WEB_AUDIO_FUNCTIONS} "$autoResumeAudioContext\n$dynCall\n")

add_executable(dungeon web/main.cpp web/PageOptions.cpp web/PageRun.cpp web/PageKeys.cpp web/ImageLoad.cpp web/GlibcRandom.cpp)
add_dependencies(dungeon page_shell)
target_link_libraries(dungeon PRIVATE dungeon_core SDL2_image::SDL2_image)
set_target_properties(dungeon PROPERTIES SUFFIX .html RUNTIME_OUTPUT_DIRECTORY ${DUNGEON_WEB_PAGE_DIR})
target_link_options(dungeon PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1
  # Debian's emscripten cannot run its HTML minifier; the page is small as it is.
  -sENVIRONMENT=web -sFORCE_FILESYSTEM=1 -sMINIFY_HTML=0 --shell-file ${DUNGEON_WEB_SHELL}
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${DUNGEON_WEB_AUDIO_FUNCTIONS})
set_property(TARGET dungeon APPEND PROPERTY LINK_DEPENDS ${DUNGEON_WEB_SHELL})
# Precompressed copies beside the program and its package, for a server that sends them with their encoding.
find_program(GZIP gzip REQUIRED)
add_custom_command(TARGET dungeon POST_BUILD
  COMMAND ${GZIP} -9 -n -k -f ${DUNGEON_WEB_PAGE_DIR}/dungeon.wasm ${DUNGEON_WEB_PAGE_DIR}/dungeon.js)

# The assets go in a package of their own, so that a page can be served with another set.
find_program(FILE_PACKAGER file_packager PATHS /usr/share/emscripten/tools REQUIRED)
add_custom_target(page_assets ALL
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${CMAKE_BINARY_DIR}/assets
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${DUNGEON_WEB_ASSETS} ${CMAKE_BINARY_DIR}/assets
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/assets ${CMAKE_BINARY_DIR}/assets
  COMMAND ${FILE_PACKAGER} ${DUNGEON_WEB_PAGE_DIR}/assets.data --preload assets --js-output=${DUNGEON_WEB_PAGE_DIR}/assets.js
  COMMAND ${GZIP} -9 -n -k -f ${DUNGEON_WEB_PAGE_DIR}/assets.data
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  COMMENT "Packing the page's assets")
