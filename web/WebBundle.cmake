# The browser build's page (the web preset, make web): the program as whirlwood.js and
# whirlwood.wasm, its assets and the fonts packed into whirlwood.data, and index.html, all in
# WHIRLWOOD_WEB_OUTPUT. The packed files sit where an installed tree keeps them, beside the
# page's program folder ("/"), so the game finds them as it finds an installed copy's.
set(WHIRLWOOD_WEB_OUTPUT ${CMAKE_BINARY_DIR}/page CACHE PATH "Where make web puts the page")
set_target_properties(whirlwood PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${WHIRLWOOD_WEB_OUTPUT})
set(web_assets /${WHIRLWOOD_ASSETS_INSTALL_DIR})
set(web_fonts /${WHIRLWOOD_FONTS_INSTALL_DIR})
target_link_options(whirlwood PRIVATE
  -fexceptions
  # The game's pictures and sounds grow the heap past emscripten's first 16 MiB.
  -sALLOW_MEMORY_GROWTH=1
  -sFORCE_FILESYSTEM=1
  # SDL's audio and timers call these JS helpers, which emscripten's own SDL port asks for.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library-funcs.json
  # The data folder is kept in the browser's IndexedDB, loaded before main() and flushed after saves.
  -lidbfs.js
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/DataFolder.js"
  # The canvas's density, the device's own up to what a frame can fill in time.
  "SHELL:--js-library ${CMAKE_SOURCE_DIR}/web/screen-density.js"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets/art@${web_assets}/art"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets/data@${web_assets}/data"
  "SHELL:--exclude-file *.md"
  "SHELL:--preload-file ${WHIRLWOOD_FONT_REGULAR}@${web_fonts}/DejaVuSans.ttf"
  "SHELL:--preload-file ${WHIRLWOOD_FONT_BOLD}@${web_fonts}/DejaVuSans-Bold.ttf")
# A change of the packed files must pack them again.
file(GLOB_RECURSE web_packed CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/art/* ${CMAKE_SOURCE_DIR}/assets/data/*)
set_property(TARGET whirlwood APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/library-funcs.json ${CMAKE_SOURCE_DIR}/web/DataFolder.js ${CMAKE_SOURCE_DIR}/web/screen-density.js ${web_packed} ${WHIRLWOOD_FONT_REGULAR} ${WHIRLWOOD_FONT_BOLD})
configure_file(${CMAKE_SOURCE_DIR}/web/index.html ${WHIRLWOOD_WEB_OUTPUT}/index.html COPYONLY)
