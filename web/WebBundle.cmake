# The browser build's page (the web preset, make web): the program as whirlwood.js and
# whirlwood.wasm, its assets and the fonts packed into whirlwood.data, and index.html, all in
# WHIRLWOOD_WEB_OUTPUT. The packed files sit where an installed tree keeps them, beside the
# page's program folder ("/"), so the game finds them as it finds an installed copy's.
set(WHIRLWOOD_WEB_OUTPUT ${CMAKE_BINARY_DIR}/page CACHE PATH "Where make web puts the page")
set_target_properties(whirlwood PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${WHIRLWOOD_WEB_OUTPUT})
set(web_assets /${WHIRLWOOD_ASSETS_INSTALL_DIR})
set(web_fonts /${WHIRLWOOD_FONTS_INSTALL_DIR})

# The fonts, cut down to the characters of the game's code and content (web/FontSubset.py): the
# whole of DejaVu Sans and its bold is 1.4 MB, the game uses under a hundred of its characters.
find_program(WHIRLWOOD_WEB_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
file(GLOB_RECURSE web_texts CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/engine/*.cpp ${CMAKE_SOURCE_DIR}/engine/*.h
     ${CMAKE_SOURCE_DIR}/game/*.cpp ${CMAKE_SOURCE_DIR}/game/*.h ${CMAKE_SOURCE_DIR}/app/*.cpp
     ${CMAKE_SOURCE_DIR}/app/*.h ${CMAKE_SOURCE_DIR}/assets/data/*.toml)
set(web_subset_fonts)
foreach(font ${WHIRLWOOD_FONT_REGULAR} ${WHIRLWOOD_FONT_BOLD})
  cmake_path(GET font FILENAME name)
  set(out ${CMAKE_BINARY_DIR}/web-fonts/${name})
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/web-fonts
    COMMAND ${WHIRLWOOD_WEB_PYTHON} ${CMAKE_SOURCE_DIR}/web/FontSubset.py subset ${CMAKE_SOURCE_DIR} ${font} ${out}
    DEPENDS ${font} ${CMAKE_SOURCE_DIR}/web/FontSubset.py ${web_texts}
    COMMENT "${name}, cut down to the game's characters"
    VERBATIM)
  list(APPEND web_subset_fonts ${out})
endforeach()
list(GET web_subset_fonts 0 web_font_regular)
list(GET web_subset_fonts 1 web_font_bold)
add_custom_target(whirlwood_web_fonts DEPENDS ${web_subset_fonts})
add_dependencies(whirlwood whirlwood_web_fonts)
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
  "SHELL:--preload-file ${web_font_regular}@${web_fonts}/DejaVuSans.ttf"
  "SHELL:--preload-file ${web_font_bold}@${web_fonts}/DejaVuSans-Bold.ttf")
# A change of the packed files must pack them again.
file(GLOB_RECURSE web_packed CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/art/* ${CMAKE_SOURCE_DIR}/assets/data/*)
set_property(TARGET whirlwood APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/library-funcs.json ${CMAKE_SOURCE_DIR}/web/DataFolder.js ${CMAKE_SOURCE_DIR}/web/screen-density.js ${web_packed} ${web_subset_fonts})
configure_file(${CMAKE_SOURCE_DIR}/web/index.html ${WHIRLWOOD_WEB_OUTPUT}/index.html COPYONLY)
configure_file(${CMAKE_SOURCE_DIR}/web/manifest.webmanifest ${WHIRLWOOD_WEB_OUTPUT}/manifest.webmanifest COPYONLY)

# The icons of the home screen and the tab, from title.svg, by the desktop's icon tool built for
# this machine: the wasm build cannot run a program of its own at build time, and the desktop's
# small icons come from the same rasteriser, so both look alike.
find_program(WHIRLWOOD_HOST_CXX NAMES c++ g++ NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_program(WHIRLWOOD_HOST_PKG_CONFIG pkg-config NO_CMAKE_FIND_ROOT_PATH REQUIRED)
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=PKG_CONFIG_LIBDIR --unset=PKG_CONFIG_PATH --unset=PKG_CONFIG_SYSROOT_DIR
          ${WHIRLWOOD_HOST_PKG_CONFIG} --cflags --libs sdl2 SDL2_image
  OUTPUT_VARIABLE host_sdl_flags OUTPUT_STRIP_TRAILING_WHITESPACE
  RESULT_VARIABLE host_sdl_found)
if(NOT host_sdl_found EQUAL 0)
  message(FATAL_ERROR "The web icons need this machine's SDL2 and SDL2_image (make deps)")
endif()
separate_arguments(host_sdl_flags UNIX_COMMAND "${host_sdl_flags}")
set(host_icon_tool ${CMAKE_BINARY_DIR}/host/whirlwood_icon_png)
add_custom_command(OUTPUT ${host_icon_tool}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/host
  COMMAND ${WHIRLWOOD_HOST_CXX} -std=c++20 -O2 -Wall -Wextra -Werror ${CMAKE_SOURCE_DIR}/packaging/IconPng.cpp
          -o ${host_icon_tool} ${host_sdl_flags}
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/IconPng.cpp
  COMMENT "The icon tool, for this machine"
  VERBATIM)
set(web_icons)
foreach(icon icon-192:192 icon-512:512 favicon:64)
  string(REPLACE ":" ";" icon ${icon})
  list(GET icon 0 name)
  list(GET icon 1 size)
  add_custom_command(OUTPUT ${WHIRLWOOD_WEB_OUTPUT}/${name}.png
    COMMAND ${host_icon_tool} ${CMAKE_SOURCE_DIR}/assets/art/title.svg ${size} ${WHIRLWOOD_WEB_OUTPUT}/${name}.png
    DEPENDS ${host_icon_tool} ${CMAKE_SOURCE_DIR}/assets/art/title.svg
    COMMENT "Web icon ${name}.png"
    VERBATIM)
  list(APPEND web_icons ${WHIRLWOOD_WEB_OUTPUT}/${name}.png)
endforeach()

# The service worker, last: its cache's name is a hash of everything else in the page.
set(web_bundle index.html whirlwood.js whirlwood.wasm whirlwood.data manifest.webmanifest icon-192.png icon-512.png
    favicon.png)
add_custom_command(OUTPUT ${WHIRLWOOD_WEB_OUTPUT}/service-worker.js
  COMMAND ${CMAKE_COMMAND} -DPAGE=${WHIRLWOOD_WEB_OUTPUT} -DTEMPLATE=${CMAKE_SOURCE_DIR}/web/service-worker.js
          "-DFILES=${web_bundle}" -P ${CMAKE_SOURCE_DIR}/web/ServiceWorker.cmake
  DEPENDS whirlwood ${web_icons} ${CMAKE_SOURCE_DIR}/web/service-worker.js ${CMAKE_SOURCE_DIR}/web/ServiceWorker.cmake
          ${WHIRLWOOD_WEB_OUTPUT}/index.html ${WHIRLWOOD_WEB_OUTPUT}/manifest.webmanifest
  COMMENT "The page's service worker"
  VERBATIM)
# make web builds this: the program, the icons and the worker.
add_custom_target(whirlwood_web_page ALL DEPENDS ${WHIRLWOOD_WEB_OUTPUT}/service-worker.js ${web_icons})
