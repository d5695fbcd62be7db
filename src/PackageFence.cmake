# The outside packages that a library of src/ may use only when it links them itself. GL's, GLM's, CLI11's, libpng's and
# tinyxml2's headers lie in the system's include folder, where every compile finds them, and a static library's calls
# are resolved only when a program links it beside every floor's packages; so each library is checked once it is built
# (scripts/package-fence.sh), and an include or a call of a package that it does not link fails the build.

# A line for each package: its target, its headers as an extended regular expression, the libraries that define its
# symbols. An include belongs to the first package whose headers match it. GL is used through GLEW, whose target
# brings GL's libraries along, so GLEW's target is what a library that draws links.
set(dungeon_gl_libraries
  "$<TARGET_LINKER_FILE:GLEW::GLEW> $<TARGET_LINKER_FILE:OpenGL::OpenGL> $<TARGET_LINKER_FILE:OpenGL::GLX>")
string(JOIN "\n" dungeon_package_lines
  "SDL2_image::SDL2_image\tSDL_image\\.h\t$<TARGET_LINKER_FILE:SDL2_image::SDL2_image>"
  "SDL2_mixer::SDL2_mixer\tSDL_mixer\\.h\t$<TARGET_LINKER_FILE:SDL2_mixer::SDL2_mixer>"
  "SDL2::SDL2\tSDL[_a-z0-9]*\\.h\t$<TARGET_LINKER_FILE:SDL2::SDL2>"
  "GLEW::GLEW\tGL/.*\t${dungeon_gl_libraries}"
  "PkgConfig::LUA51\tlua\\.hpp|lua\\.h|lualib\\.h|lauxlib\\.h|luaconf\\.h\t${LUA51_LINK_LIBRARIES}"
  "tinyxml2::tinyxml2\ttinyxml2\\.h\t$<TARGET_LINKER_FILE:tinyxml2::tinyxml2>"
  "PNG::PNG\tpng\\.h|pngconf\\.h\t$<TARGET_LINKER_FILE:PNG::PNG>"
  "CLI11::CLI11\tCLI/.*\t"
  "glm::glm\tglm/.*\t"
  "")
set(DUNGEON_PACKAGE_TABLE ${CMAKE_BINARY_DIR}/packages.tsv)
file(GENERATE OUTPUT ${DUNGEON_PACKAGE_TABLE} CONTENT "${dungeon_package_lines}")
set(DUNGEON_PACKAGE_FENCE ${CMAKE_SOURCE_DIR}/scripts/package-fence.sh)

# The check of one library, made again whenever the library is; its packages are read from its link line as the whole
# configuration leaves it.
function(dungeon_package_fence target folder)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}.packages-checked)
  add_custom_command(OUTPUT ${stamp}
    COMMAND bash ${DUNGEON_PACKAGE_FENCE} ${target} $<TARGET_FILE:${target}> ${folder} ${DUNGEON_PACKAGE_TABLE}
      "$<TARGET_PROPERTY:${target},LINK_LIBRARIES>"
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${target} ${DUNGEON_PACKAGE_FENCE} ${DUNGEON_PACKAGE_TABLE}
    COMMENT "Checking the packages that ${target} uses"
    COMMAND_EXPAND_LISTS VERBATIM)
  add_custom_target(${target}_packages ALL DEPENDS ${stamp})
endfunction()
