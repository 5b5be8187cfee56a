# The browser build (emscripten): where its libraries come from, what is packed into its file
# system, and how the page's module is linked. scripts/web/build.sh configures with this; the
# tests run in the desktop build, which drives this one from tests/web.

set(MATHDRIFT_WEB_FONT_FILE "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf" CACHE FILEPATH
    "The label font packed into the game")

# The tests and benchmarks run natively; a browser has neither GoogleTest nor a terminal.
set(MATHDRIFT_TESTS OFF)
set(MATHDRIFT_BENCH OFF)
# Where the packed font sits in the module's file system.
set(MATHDRIFT_WEB_PACKED_FONT "/fonts/DejaVuSans.ttf")

# A first visit downloads the font, and DejaVu Sans whole is a quarter of it: the page packs
# only the letters of the game's languages (font-ranges.txt: Latin with Latin-1 and Extended-A,
# the modern Greek alphabet, the Cyrillic of Russian, Ukrainian and their neighbours),
# punctuation and the few mathematical signs the texts may use, outlines and hinting untouched,
# so every glyph it keeps draws as it does on the desktop. The layout tables go too: SDL2_ttf is
# built without HarfBuzz, the one reader of them. web.font_covers_texts fails when a catalogue
# uses a character outside the ranges; add its block or sign to font-ranges.txt then.
find_program(MATHDRIFT_WEB_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
execute_process(COMMAND ${MATHDRIFT_WEB_PYTHON} -c "import fontTools.subset"
                RESULT_VARIABLE no_fonttools OUTPUT_QUIET ERROR_QUIET)
if(NOT MATHDRIFT_WEB_PYTHON OR no_fonttools)
  message(FATAL_ERROR "Debian's python3 with fontTools is missing: run scripts/web/install-deps.sh")
endif()
set(MATHDRIFT_WEB_FONT_RANGES ${CMAKE_CURRENT_LIST_DIR}/font-ranges.txt)
set(MATHDRIFT_WEB_PACKED_FONT_FILE ${CMAKE_BINARY_DIR}/fonts/DejaVuSans.ttf)
add_custom_command(
  OUTPUT ${MATHDRIFT_WEB_PACKED_FONT_FILE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/fonts
  COMMAND ${MATHDRIFT_WEB_PYTHON} -m fontTools.subset ${MATHDRIFT_WEB_FONT_FILE}
          --unicodes-file=${MATHDRIFT_WEB_FONT_RANGES} --layout-features= --notdef-outline
          --drop-tables+=FFTM,GDEF,GPOS,GSUB,MATH
          --output-file=${MATHDRIFT_WEB_PACKED_FONT_FILE}
  DEPENDS ${MATHDRIFT_WEB_FONT_FILE} ${MATHDRIFT_WEB_FONT_RANGES}
  COMMENT "Cutting the label font down to the scripts of the game's texts")
add_custom_target(mathdrift_web_font DEPENDS ${MATHDRIFT_WEB_PACKED_FONT_FILE})
# The data folder where the game looks for it from its executable's folder, which SDL names
# "/" in a browser.
cmake_path(ABSOLUTE_PATH MATHDRIFT_DATA_FROM_BIN BASE_DIRECTORY / NORMALIZE
           OUTPUT_VARIABLE MATHDRIFT_WEB_DATA_DIR)

# Debian's header-only JSON library is used as it is, from /usr/include, through an include
# folder of its own that holds only its headers, so that no other header of this machine can
# reach the browser build.
if(NOT EXISTS /usr/include/nlohmann)
  message(FATAL_ERROR "/usr/include/nlohmann is missing: run scripts/web/install-deps.sh")
endif()
set(MATHDRIFT_WEB_JSON_INCLUDE ${CMAKE_BINARY_DIR}/header-only/nlohmann_json)
file(MAKE_DIRECTORY ${MATHDRIFT_WEB_JSON_INCLUDE})
file(CREATE_LINK /usr/include/nlohmann ${MATHDRIFT_WEB_JSON_INCLUDE}/nlohmann SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
                      INTERFACE_INCLUDE_DIRECTORIES ${MATHDRIFT_WEB_JSON_INCLUDE})

# The libraries are static builds (scripts/web/build-libs.sh), which export only their
# "-static" targets; the game links them under their usual names.
foreach(lib SDL2_ttf SDL2_mixer SDL2_image)
  if(NOT TARGET ${lib}::${lib})
    add_library(${lib}::${lib} INTERFACE IMPORTED)
    set_target_properties(${lib}::${lib} PROPERTIES INTERFACE_LINK_LIBRARIES ${lib}::${lib}-static)
  endif()
endforeach()

# SDL2_image writes PNG with its own encoder, yet its package config asks for libpng whenever
# PNG is on; a stand-in target answers it.
if(NOT TARGET PNG::PNG)
  add_library(PNG::PNG INTERFACE IMPORTED)
endif()

# Makes `target` the page's module: mathdrift.js, mathdrift.wasm and mathdrift.data.
function(mathdrift_web_executable target)
  set(web ${PROJECT_SOURCE_DIR}/app/web)
  target_sources(${target} PRIVATE ${web}/Browser.cpp)
  target_link_options(${target} PRIVATE
    -sALLOW_MEMORY_GROWTH=1
    # Headless runs under node end with main(), and their exit code is the process's.
    -sEXIT_RUNTIME=1
    -sENVIRONMENT=web,node
    # SDL2's renderer uses no WebGL extension; enabling every one the browser offers, as
    # emscripten otherwise does, takes tens of milliseconds from each start in software GL.
    -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0
    # SDL2's JavaScript needs these and does not ask for them itself.
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_SOURCE_DIR}/cmake/web/library-funcs.json"
    -lidbfs.js
    "SHELL:--pre-js ${web}/Storage.js"
    "SHELL:--js-library ${web}/AudioStart.js"
    "SHELL:--preload-file ${MATHDRIFT_WEB_PACKED_FONT_FILE}@${MATHDRIFT_WEB_PACKED_FONT}"
    "SHELL:--preload-file ${MATHDRIFT_BUILD_DATA_DIR}@${MATHDRIFT_WEB_DATA_DIR}")
  add_dependencies(${target} mathdrift_web_font)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${web}/Storage.js
               ${web}/AudioStart.js ${PROJECT_SOURCE_DIR}/config/ads.ini
               ${MATHDRIFT_WEB_PACKED_FONT_FILE})
  # The catalogues are known only once po/ is read, after app/.
  # (A deferred call reads its arguments when it runs, so the name is written into it now.)
  cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}]]
                                           CALL mathdrift_web_repack_on_texts [[${target}]])")
endfunction()

# A changed catalogue is packed again: the module is linked anew when one changes.
function(mathdrift_web_repack_on_texts target)
  foreach(lang ${MATHDRIFT_LANGUAGES})
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
                 ${MATHDRIFT_LOCALE_BUILD_DIR}/${lang}/LC_MESSAGES/mathdrift.mo)
  endforeach()
endfunction()

# Draws the page's icons from the game's art at build time; runs under node, writing real files.
add_executable(mathdrift_icons ${PROJECT_SOURCE_DIR}/web/icons/MakeIcons.cpp)
target_link_libraries(mathdrift_icons PRIVATE content SDL2::SDL2 SDL2_image::SDL2_image
                                              mathdrift_warnings)
target_link_options(mathdrift_icons PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node -sEXIT_RUNTIME=1
                    -sALLOW_MEMORY_GROWTH=1)
