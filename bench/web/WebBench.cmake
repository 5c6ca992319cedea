# The browser figures' programs (make web-bench), built by the web preset on request only:
#   build/web-bench/log/   the game as make web builds it, its SDL calls noted (SdlCallLog.cpp)
#   build/web-bench/bare/  the bare SDL page that makes the noted calls again (BareReplay.cpp)
set(WHIRLWOOD_WEB_BENCH_OUTPUT ${CMAKE_SOURCE_DIR}/build/web-bench CACHE PATH "Where make web-bench puts its pages")

set(web_bench_wrapped
  SDL_CreateWindow SDL_CreateRenderer SDL_SetWindowSize TTF_OpenFontIndex TTF_CloseFont
  TTF_RenderUTF8_Blended IMG_LoadSizedSVG_RW SDL_CreateRGBSurfaceWithFormat
  SDL_CreateRGBSurfaceWithFormatFrom SDL_ConvertSurfaceFormat SDL_FreeSurface SDL_CreateTexture
  SDL_CreateTextureFromSurface SDL_UpdateTexture SDL_DestroyTexture SDL_SetTextureBlendMode
  SDL_SetTextureScaleMode SDL_SetTextureColorMod SDL_SetTextureAlphaMod SDL_RenderSetClipRect
  SDL_SetRenderDrawColor SDL_SetRenderDrawBlendMode SDL_RenderClear SDL_RenderFillRect SDL_RenderCopy
  SDL_RenderCopyExF SDL_RenderGeometry SDL_RenderReadPixels SDL_RenderFlush SDL_RenderPresent)
list(TRANSFORM web_bench_wrapped PREPEND "-Wl,--wrap=")

# The same link as the page's game (web/WebBundle.cmake), with the calls wrapped.
add_executable(whirlwood_sdl_log EXCLUDE_FROM_ALL app/main.cpp bench/web/SdlCallLog.cpp)
target_link_libraries(whirlwood_sdl_log PRIVATE whirlwood_app SDL2::SDL2 SDL2_image::SDL2_image SDL2_ttf::SDL2_ttf)
get_target_property(web_game_link whirlwood LINK_OPTIONS)
target_link_options(whirlwood_sdl_log PRIVATE ${web_game_link} ${web_bench_wrapped})
get_target_property(web_game_link_depends whirlwood LINK_DEPENDS)
set_target_properties(whirlwood_sdl_log PROPERTIES OUTPUT_NAME whirlwood SUFFIX ".js"
  RUNTIME_OUTPUT_DIRECTORY ${WHIRLWOOD_WEB_BENCH_OUTPUT}/log LINK_DEPENDS "${web_game_link_depends}")
configure_file(${CMAKE_SOURCE_DIR}/web/index.html ${WHIRLWOOD_WEB_BENCH_OUTPUT}/log/index.html COPYONLY)
# The page asks for its icon and its worker; the log build's page is only measured, so its worker
# keeps nothing and its icon is the page's.
file(WRITE ${WHIRLWOOD_WEB_BENCH_OUTPUT}/log/service-worker.js "// The measured copy keeps nothing offline.\n")
add_custom_command(TARGET whirlwood_sdl_log POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${WHIRLWOOD_WEB_OUTPUT}/favicon.png ${WHIRLWOOD_WEB_BENCH_OUTPUT}/log/favicon.png
  VERBATIM)

# Only SDL and its helpers, and the pictures and fonts where the game's page keeps them.
add_executable(whirlwood_bare_replay EXCLUDE_FROM_ALL bench/web/BareReplay.cpp)
target_link_libraries(whirlwood_bare_replay PRIVATE SDL2::SDL2 SDL2_image::SDL2_image SDL2_ttf::SDL2_ttf)
target_link_options(whirlwood_bare_replay PRIVATE
  -sALLOW_MEMORY_GROWTH=1
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library-funcs.json
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets/art@/${WHIRLWOOD_ASSETS_INSTALL_DIR}/art"
  "SHELL:--exclude-file *.md"
  # The page's own fonts, cut down as the game's page packs them: the same bytes to fetch.
  "SHELL:--preload-file ${web_font_regular}@/${WHIRLWOOD_FONTS_INSTALL_DIR}/DejaVuSans.ttf"
  "SHELL:--preload-file ${web_font_bold}@/${WHIRLWOOD_FONTS_INSTALL_DIR}/DejaVuSans-Bold.ttf")
set_target_properties(whirlwood_bare_replay PROPERTIES OUTPUT_NAME bare SUFFIX ".js"
  RUNTIME_OUTPUT_DIRECTORY ${WHIRLWOOD_WEB_BENCH_OUTPUT}/bare LINK_DEPENDS "${web_game_link_depends}")
configure_file(${CMAKE_SOURCE_DIR}/bench/web/bare.html ${WHIRLWOOD_WEB_BENCH_OUTPUT}/bare/index.html COPYONLY)
add_dependencies(whirlwood_sdl_log whirlwood_web_page)
