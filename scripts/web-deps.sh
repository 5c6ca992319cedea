#!/usr/bin/env bash
# Builds the libraries of the browser build for WebAssembly into build/web-deps/.
#
# Debian's emscripten cannot download its ports here, so SDL2, SDL2_image, SDL2_ttf (with
# FreeType), SDL2_mixer and Box2D are built from Debian's own source packages. They are fetched
# with `apt-get source` through a sources list, package lists and cache of this script's own
# under build/web-deps-src/: the machine's apt configuration is read (to learn its archive) and
# never changed. The deb-src lines are the machine's deb lines with the type changed.
#
# The result is a prefix (include/, lib/, lib/cmake, lib/pkgconfig) that the `web` CMake preset
# searches. A stamp file names the versions it was built from; while they match, a run does
# nothing. toml++ and CLI11 are header libraries: their headers are copied from the Debian -dev
# packages already installed, with small CMake configs for the header-only use.
#
# Usage: scripts/web-deps.sh [--force]
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/.." && pwd)"
prefix="$root/build/web-deps"
work="$root/build/web-deps-src"
stamp="$prefix/versions.stamp"

# Source package, the upstream version it must carry, and the folder dpkg-source makes.
sources=(
    "libsdl2 2.26.5"
    "libsdl2-image 2.6.3"
    "freetype 2.12.1"
    "libsdl2-ttf 2.20.1"
    "libsdl2-mixer 2.6.2"
    "box2d 2.4.1"
)
# Bump when the build steps below change, so that an old prefix is rebuilt.
recipe=2

force=0
for arg in "$@"; do
    case "$arg" in
        --force) force=1 ;;
        -h | --help)
            sed -n '2,15p' "$0" | sed 's/^# \{0,1\}//'
            exit 0
            ;;
        *)
            echo "web-deps: unknown option '$arg' (try --help)" >&2
            exit 2
            ;;
    esac
done

bash "$here/install-deps.sh" --web

want_stamp="recipe $recipe"$'\n'"$(emcc --version | sed -n 1p)"
for entry in "${sources[@]}"; do want_stamp+=$'\n'"$entry"; done
if [ "$force" -eq 0 ] && [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$want_stamp" ]; then
    exit 0
fi

mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/apt/sources.list.d" "$work/src"

# The machine's deb lines, as deb-src lines. One-line lists and deb822 .sources files both.
: >"$work/apt/sources.list"
rm -f "$work/apt/sources.list.d/"*.sources
for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$list" ] || continue
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$list" >>"$work/apt/sources.list"
done
n=0
for list in /etc/apt/sources.list.d/*.sources; do
    [ -f "$list" ] || continue
    n=$((n + 1))
    # Only stanzas whose types include deb; their Types line becomes deb-src.
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
         {
             if ($0 !~ /(^|\n)Types:[^\n]*[[:space:]]deb([[:space:]]|$)/ && $0 !~ /(^|\n)Types:[[:space:]]*deb([[:space:]]|$)/) next
             if ($0 ~ /(^|\n)Enabled:[[:space:]]*no/) next
             sub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src")
             sub(/^\n/, "")
             print
         }' "$list" >"$work/apt/sources.list.d/machine-$n.sources"
done
if ! grep -qs '' "$work/apt/sources.list" "$work/apt/sources.list.d/"*.sources; then
    echo "web-deps: no deb line in /etc/apt to derive a deb-src line from" >&2
    exit 1
fi

apt_private=(
    -o "Dir::Etc::SourceList=$work/apt/sources.list"
    -o "Dir::Etc::SourceParts=$work/apt/sources.list.d"
    -o "Dir::State::Lists=$work/apt/lists"
    -o "Dir::Cache=$work/apt/cache"
    -o "Debug::NoLocking=1"
    -o "APT::Sandbox::User=root"
)
echo "web-deps: reading the source package lists"
apt-get -q "${apt_private[@]}" update

jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-4}"
export CMAKE_BUILD_PARALLEL_LEVEL="$jobs"
rm -rf "$prefix"
mkdir -p "$prefix/include" "$prefix/lib/pkgconfig" "$prefix/lib/cmake"

# The folder dpkg-source extracted a package to, fetched when missing.
source_folder() {
    local pkg="$1" version="$2" dir
    dir="$(find "$work/src" -maxdepth 1 -type d -name "*-$version*" | grep -i "${pkg#lib}" | head -n 1 || true)"
    if [ -z "$dir" ]; then
        (cd "$work/src" && apt-get -q "${apt_private[@]}" source "$pkg" >&2)
        dir="$(find "$work/src" -maxdepth 1 -type d -name "*-$version*" | grep -i "${pkg#lib}" | head -n 1 || true)"
    fi
    if [ -z "$dir" ]; then
        echo "web-deps: $pkg $version: the archive offers another version:" >&2
        ls "$work/src" >&2
        return 1
    fi
    echo "$dir"
}

# One CMake project, configured by emcmake into its own build folder and installed into the prefix.
# Its output goes to its own log, which is shown when it fails: projects build side by side.
build_cmake() {
    local src="$1" name="$2" log="$work/build/$2.log"
    shift 2
    rm -rf "$work/build/$name"
    mkdir -p "$work/build"
    if ! {
        emcmake cmake -S "$src" -B "$work/build/$name" -G Ninja \
            -DCMAKE_BUILD_TYPE=Release \
            -DCMAKE_INSTALL_PREFIX="$prefix" \
            -DCMAKE_PREFIX_PATH="$prefix" \
            -DCMAKE_FIND_ROOT_PATH="$prefix" \
            -DBUILD_SHARED_LIBS=OFF \
            "$@" &&
            cmake --build "$work/build/$name" &&
            cmake --install "$work/build/$name"
    } >"$log" 2>&1; then
        tail -n 40 "$log" >&2
        echo "web-deps: building $name failed (whole log: $log)" >&2
        return 1
    fi
    echo "web-deps: built $name"
}

# Runs the named build steps side by side and fails if any of them failed. Each project's
# configure step is one compiler run after another, so two of them share two cores well.
side_by_side() {
    local pids=() failed=0 pid
    for step in "$@"; do
        "$step" &
        pids+=("$!")
    done
    for pid in "${pids[@]}"; do
        wait "$pid" || failed=1
    done
    return "$failed"
}

# Every source first, one apt run at a time.
sdl="$(source_folder libsdl2 2.26.5)"
ft="$(source_folder freetype 2.12.1)"
ttf="$(source_folder libsdl2-ttf 2.20.1)"
img="$(source_folder libsdl2-image 2.6.3)"
mix="$(source_folder libsdl2-mixer 2.6.2)"
box="$(source_folder box2d 2.4.1)"

# No threads: a plain static host cannot send the headers that shared memory needs.
build_sdl2() {
    build_cmake "$sdl" sdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF
}
build_freetype() {
    build_cmake "$ft" freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
        -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}
build_box2d() {
    build_cmake "$box" box2d -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
}
build_sdl2_ttf() {
    build_cmake "$ttf" sdl2-ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
}
# Pictures are SVG (nanosvg) and PNG (stb_image to read, miniz to write), all inside SDL2_image.
build_sdl2_image() {
    build_cmake "$img" sdl2-image -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
        -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=ON -DSDL2IMAGE_JPG=OFF \
        -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
        -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF \
        -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
}
# The game's clips are synthesised: WAV is the only format it needs.
build_sdl2_mixer() {
    build_cmake "$mix" sdl2-mixer -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
        -DSDL2MIXER_WAVE=ON -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
        -DSDL2MIXER_MP3=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF
}

echo "web-deps: building SDL2, FreeType and Box2D, then SDL2_ttf, SDL2_image and SDL2_mixer on them"
side_by_side build_sdl2 build_freetype build_box2d
side_by_side build_sdl2_ttf build_sdl2_image build_sdl2_mixer

# Its installed config asks for libpng whenever PNG is on, though stb_image and miniz do the work
# and the library links no libpng: that request goes.
sed -i 's/^\([[:space:]]*\)find_dependency(PNG)/\1# stb_image and miniz read and write PNG here, not libpng/' \
    "$prefix/lib/cmake/SDL2_image/SDL2_imageConfig.cmake"

# The desktop build finds Box2D through pkg-config, as Debian's package offers it.
if [ ! -f "$prefix/lib/pkgconfig/box2d.pc" ]; then
    cat >"$prefix/lib/pkgconfig/box2d.pc" <<EOF
prefix=$prefix
Name: box2d
Description: 2D physics engine
Version: 2.4.1
Libs: -L\${prefix}/lib -lbox2d
Cflags: -I\${prefix}/include
EOF
fi

# The header libraries, header-only: there is no wasm build of toml++'s shared library.
for header in toml++ CLI; do
    if [ ! -d "/usr/include/$header" ]; then
        echo "web-deps: /usr/include/$header is missing (scripts/install-deps.sh)" >&2
        exit 1
    fi
    cp -r "/usr/include/$header" "$prefix/include/"
done
mkdir -p "$prefix/lib/cmake/tomlplusplus" "$prefix/lib/cmake/CLI11"
cat >"$prefix/lib/cmake/tomlplusplus/tomlplusplusConfig.cmake" <<'EOF'
if(NOT TARGET tomlplusplus::tomlplusplus)
  add_library(tomlplusplus::tomlplusplus INTERFACE IMPORTED)
  set_target_properties(tomlplusplus::tomlplusplus PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${CMAKE_CURRENT_LIST_DIR}/../../../include"
    INTERFACE_COMPILE_DEFINITIONS "TOML_HEADER_ONLY=1")
endif()
EOF
cat >"$prefix/lib/cmake/CLI11/CLI11Config.cmake" <<'EOF'
if(NOT TARGET CLI11::CLI11)
  add_library(CLI11::CLI11 INTERFACE IMPORTED)
  set_target_properties(CLI11::CLI11 PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${CMAKE_CURRENT_LIST_DIR}/../../../include")
endif()
EOF

printf '%s\n' "$want_stamp" >"$stamp"
echo "web-deps: built into $prefix"
