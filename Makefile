# Whirlwood's everyday commands. The CMake presets (CMakePresets.json) hold the
# build settings; this file only puts the steps in order: packages, configure,
# build, run. Ninja picks the number of parallel jobs itself.
#
#   make play [ARGS="--seed 3"]   build the release game and start it (no display: the demo)
#   make test [CTEST_ARGS=...]    debug build (-Werror) and all tests
#   make bench [BENCH_ARGS=...]   release build with the benchmarks, run
#   make install [PREFIX=...]     release build installed under PREFIX (default /usr/local)
#   make asan-test                ASan+UBSan build and all tests
#   make crash-test [CRASH_RUNS=N] kill the game during saves and check its store after each kill
#   make clang-build              the whole tree built with clang, warnings as errors
#   make release-check            the whole tree built as release builds it, warnings as errors
#   make fuzz [FUZZ_SECONDS=60]   libFuzzer targets (clang, ASan+UBSan) built and run that long each
#   make soak [ASAN=1] [SOAK_STAGES=N]  the bots play 10,000 stages (or N); ASAN=1 in the ASan build
#   make asan-soak                the same as make soak ASAN=1
#   make format-check             fail on C++ that .clang-format would change (make format fixes)
#   make check-boundaries         fail on an include that crosses a layer's or SDL's boundary
#   make deps / bench-deps / dev-deps  install the game's packages / with the benchmarks' / all
#   make web                      the browser build: a static page in build/web (emscripten)
#   make web-serve [WEB_PORT=8000] make web, then serve build/web on 127.0.0.1 (Python's server)
#   make web-test                 make web, then the tests in headless chromium as a phone (tests/web)
#   make web-bench                the browser figures: transfer size, first frame, time per frame
#   make clean                    remove every build folder

SHELL := bash
.SHELLFLAGS := -euo pipefail -c
.DEFAULT_GOAL := help
MAKEFLAGS += --no-print-directory

ARGS ?=
CTEST_ARGS ?=
BENCH_ARGS ?=
PREFIX ?= /usr/local
FUZZ_SECONDS ?= 60

# Without a display (CI, ssh) the tests run under a virtual X server.
WITH_DISPLAY := bash scripts/with-display.sh
# An empty test list is a broken build, not a pass.
CTEST := ctest --no-tests=error

.PHONY: help deps bench-deps dev-deps web-deps web web-serve web-test web-bench play test bench install asan-test clang-build soak asan-soak format format-check check-boundaries clean crash-test release-check

help:
	@sed -n 's/^#   //p' $(firstword $(MAKEFILE_LIST))

# The game needs only its own group of scripts/packages.txt; the tests, clang and the other
# tools come with dev-deps, so that playing or installing the game does not install them.
deps:
	@bash scripts/install-deps.sh

bench-deps:
	@bash scripts/install-deps.sh --bench

dev-deps:
	@bash scripts/install-deps.sh --dev

# Configure a preset once; after that `cmake --build` re-runs CMake by itself
# when CMakeLists.txt or the set of source files changes. Only a change of the
# presets needs a fresh configure, hence the prerequisite.
build/%/build.ninja: CMakePresets.json
	cmake --preset $*
	@touch $@
# Each preset is configured once the packages it finds are there.
build/release/build.ninja: | deps
build/bench/build.ninja: | bench-deps
build/dev/build.ninja build/asan/build.ninja build/clang/build.ninja build/fuzz/build.ninja build/release-check/build.ninja: | dev-deps

play: deps build/release/build.ninja
	cmake --build --preset release --target whirlwood
	build/release/whirlwood $(ARGS)

test: dev-deps build/dev/build.ninja
	cmake --build --preset dev
	$(WITH_DISPLAY) $(CTEST) --preset dev $(CTEST_ARGS)

# The bench preset is the release build with the benchmarks. BENCH_ARGS reaches the program
# split at spaces only, so a filter such as 'A|B' is no shell pipe.
bench: export BENCH_ARGS := $(BENCH_ARGS)
bench: bench-deps build/bench/build.ninja
	cmake --build --preset bench
	@read -ra bench_args <<< "$$BENCH_ARGS"; \
	    echo "build/bench/whirlwood_bench $${bench_args[*]}"; \
	    build/bench/whirlwood_bench "$${bench_args[@]}"

# Only what the install puts in place is built: the game and its icons, not the tests. A
# DESTDIR of the caller's (packaging) is honoured by cmake --install itself.
install: deps build/release/build.ninja
	cmake --build --preset release --target whirlwood whirlwood_icons
	cmake --install build/release --prefix "$(PREFIX)"

# SDL pulls in system libraries (D-Bus, Mesa) that keep a few allocations
# until exit; scripts/lsan.supp names them. Matching them needs whole stacks,
# hence fast_unwind_on_malloc=0. A LSAN_OPTIONS of your own wins.
asan-test: export LSAN_OPTIONS ?= suppressions=$(CURDIR)/scripts/lsan.supp:print_suppressions=0:fast_unwind_on_malloc=0
asan-test: dev-deps build/asan/build.ninja
	cmake --build --preset asan
	$(WITH_DISPLAY) $(CTEST) --preset asan $(CTEST_ARGS)

# The release build, tests and benchmarks included, with warnings as errors: g++ warns at -O2 of
# things the debug build never shows. A folder of its own, so make play's build keeps its flags.
release-check: dev-deps build/release-check/build.ninja
	cmake --build --preset release-check

# g++ builds everything else; clang's warnings differ, so the tree must build with it too.
clang-build: dev-deps build/clang/build.ninja
	cmake --build --preset clang

# The readers of outside input (content, preferences, input files, the gift time, raster cache
# files, the window placement file, SVG sizes) under libFuzzer; the targets run side by side,
# one core each (fuzz/run.sh).
.PHONY: fuzz
fuzz: dev-deps build/fuzz/build.ninja
	cmake --build --preset fuzz --target whirlwood_fuzz
	bash fuzz/run.sh $(FUZZ_SECONDS)
# The soak is a test of its own (label "soak") that the everyday test presets leave out; it
# needs no display. An empty SOAK_STAGES plays the full 10,000 stages.
SOAK_STAGES ?=
SOAK_PRESET := $(if $(filter 1,$(ASAN)),asan,dev)
soak: export WHIRLWOOD_SOAK_STAGES = $(SOAK_STAGES)
soak: export LSAN_OPTIONS ?= suppressions=$(CURDIR)/scripts/lsan.supp:print_suppressions=0:fast_unwind_on_malloc=0
soak: dev-deps build/$(SOAK_PRESET)/build.ninja
	cmake --build --preset $(SOAK_PRESET) --target whirlwood_soak
	$(CTEST) --preset $(SOAK_PRESET)-soak $(CTEST_ARGS)

asan-soak:
	@$(MAKE) soak ASAN=1

format-check: dev-deps
	bash scripts/check-format.sh

format: dev-deps
	bash scripts/check-format.sh --fix

check-boundaries:
	bash scripts/check-boundaries.sh

clean:
	rm -rf build

# Kills the headless game during saves (CRASH_RUNS times, default 300) and checks its store after
# every kill; see scripts/crash-test.sh.
crash-test: dev-deps build/dev/build.ninja
	cmake --build --preset dev --target whirlwood whirlwood_crash_test whirlwood_crash_shim
	bash scripts/crash-test.sh

# The browser build. Its libraries are built once from Debian's source packages into
# build/web-deps (scripts/web-deps.sh, which installs emscripten first); the page is build/web.
WEB_PORT ?= 8000
web-deps:
	@bash scripts/web-deps.sh

build/web-build/build.ninja: CMakePresets.json | web-deps
	cmake --preset web
	@touch $@

web: web-deps build/web-build/build.ninja
	cmake --build --preset web --target whirlwood_web_page

web-serve: web
	@echo "Whirlwood in a browser: http://127.0.0.1:$(WEB_PORT)/"
	python3 -m http.server --bind 127.0.0.1 --directory build/web $(WEB_PORT)

# The browser tests compare the page with the desktop game's headless runs and gallery, so the
# dev build's game is built too; scripts/web-test.sh installs the pinned npm packages.
web-test: web dev-deps build/dev/build.ninja
	cmake --build --preset dev --target whirlwood
	bash scripts/web-test.sh

# The browser figures of bench/RESULTS.md: the page's size compressed, then the page in headless
# Chromium against a bare SDL page making the game's own SDL calls (bench/web/web-bench.js;
# WEB_BENCH_ARGS such as RUNS=5 SECONDS=30 go to its environment). playwright-core, pinned by
# bench/web/package-lock.json, is installed under build/, never in the tree.
WEB_BENCH_ARGS ?=
WEB_BENCH_NODE := build/web-bench/node
$(WEB_BENCH_NODE)/node_modules/.package-lock.json: bench/web/package.json bench/web/package-lock.json
	mkdir -p $(WEB_BENCH_NODE)
	cp bench/web/package.json bench/web/package-lock.json $(WEB_BENCH_NODE)/
	cd $(WEB_BENCH_NODE) && npm ci --no-audit --no-fund

web-bench: web $(WEB_BENCH_NODE)/node_modules/.package-lock.json
	cmake --build --preset web --target whirlwood_sdl_log whirlwood_bare_replay
	bash bench/web/transfer-size.sh build/web
	env $(WEB_BENCH_ARGS) NODE_PATH=$(CURDIR)/$(WEB_BENCH_NODE)/node_modules node bench/web/web-bench.js build
