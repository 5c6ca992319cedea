#!/usr/bin/env bash
# Fails, with a line for each include that crosses a boundary the layers keep, when:
#   - a file of game/ or app/ includes SDL (SDL2, SDL_image, SDL_ttf, SDL_mixer) or Box2D: the
#     engine wraps them, and only the engine links them; or it includes a header of an sdl/
#     folder of the engine, which a platform without SDL does not have;
#   - a file of engine/ includes SDL outside an sdl/ folder (or a web/ one beside it, the
#     browser build's stand-ins for desktop pieces, on SDL too): a platform without SDL replaces
#     those folders and nothing else;
#   - a file of engine/ includes game/ or app/, or a file of game/ includes app/: the layers go
#     app -> game -> engine and never back.
# The build refuses most crossings itself: each library has an include root of its own (the
# engine's front door engine/include, its private headers from engine/, the game's and the app's
# from roots that hold only their folder), and SDL's headers are on no include path but the
# engine's. What it cannot refuse is checked here: Box2D's headers lie in /usr/include, which no
# flag takes away; inside the engine, SDL is on the path for every file, sdl/ folder or not; and
# the front door must hold neither, or every file of the game would reach them through it. Every
# file under the three folders is read, committed or not. A folder given reads that tree instead.
set -euo pipefail
cd "${1:-$(dirname "${BASH_SOURCE[0]}")/..}"

include='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]'
sdl="${include}(SDL2/)?SDL[A-Za-z0-9_]*\.h[>\"]"
box2d="${include}box2d/"
engine_sdl="${include}engine/([^>\"]*/)?(sdl|web)/"
layer_game="${include}game/"
layer_app="${include}app/"

failures=0
# Prints each line of the files matching `pattern`, with what is wrong, and counts them.
report() {
    local pattern=$1 why=$2
    shift 2
    [ "$#" -ne 0 ] || return 0
    local hits
    hits=$(grep -nE "$pattern" "$@" /dev/null || true)
    [ -n "$hits" ] || return 0
    while IFS= read -r hit; do
        local file=${hit%%:*} rest=${hit#*:}
        local line=${rest%%:*} text=${rest#*:}
        echo "check-boundaries: $file:$line: $why: $(sed -E 's/^[[:space:]]+//' <<<"$text")"
        failures=$((failures + 1))
    done <<<"$hits"
}

sources() {
    local folder
    for folder in "$@"; do
        if [ -d "$folder" ]; then find "$folder" -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' -o -name '*.inl' \); fi
    done | sort
}

mapfile -t upper < <(sources game app)
mapfile -t engine < <(sources engine)
mapfile -t engine_outside_sdl < <(sources engine | grep -v -E '/(sdl|web)/' || true)
mapfile -t game < <(sources game)
mapfile -t front_door < <(sources engine/include)

report "$sdl" "the game and the app never include SDL (only engine/**/sdl/ does)" "${upper[@]}"
report "$box2d" "the game and the app never include Box2D (the engine's physics wraps it)" "${upper[@]}"
report "$engine_sdl" "the game and the app use the engine's own headers, never those of its sdl/ folders" "${upper[@]}"
report "$sdl" "SDL is included only inside an sdl/ folder of the engine" "${engine_outside_sdl[@]}"
report "$box2d" "the engine's front door (engine/include) never includes Box2D" "${front_door[@]}"
report "$layer_game" "the engine never includes the game" "${engine[@]}"
report "$layer_app" "the engine never includes the app" "${engine[@]}"
report "$layer_app" "the game never includes the app" "${game[@]}"

if [ "$failures" -ne 0 ]; then
    echo "check-boundaries: $failures include(s) cross a boundary (see scripts/check-boundaries.sh)"
    exit 1
fi
echo "check-boundaries: ${#engine[@]} engine, ${#upper[@]} game and app files keep their boundaries"
