# The two commands of the README, and a few more for maintainers.
#   make play    build a release build and start the game
#   make test    build with the sanitizers and run every test, as CI does;
#                prints the time of each phase and the slowest tests
#   make check   the quick tests (unit, replay and the other fast ones) of
#                the debug build, for every commit
#   make test-times  the phases of the last `make test` and its slowest tests
#   make bench   build and run the benchmarks
#   make fuzz    run the image-loading fuzzer for a bounded time
#   make assets  regenerate every picture and sound under File/, and the
#                web page's glyphs (data/web/glyphs-LANG.pack)
#   make package build the Debian packages from debian/ with dpkg-buildpackage
#                (build/package/doromoka_*.deb and doromoka-tools_*.deb)
#   make web     build the game for a web browser into build/web/
#   make windows cross-build the runner for Windows (MinGW-w64) into
#                build/windows-build/doromoka-sim.exe, and pack it with what it
#                reads into build/windows/doromoka-VERSION-windows-x64.zip
#   make web-serve  serve build/web/ (compressed) on 127.0.0.1 through doromoka-board
#                (a score board with its database in build/board.sqlite)
#   make bench-board  figures of the score board server on 127.0.0.1
#   make bench-mix    figures of the sound mix: a recorded round through the
#                real mixer, without a window (docs/sound-mix.md)
#   make web-figures  measure the page's size and speed in headless chromium
#   make stress-start start and close the game 200 times on a busy virtual
#                display and count the starts that failed

JOBS ?= $(shell nproc)
RELEASE := build/release
DEBUG := build/debug
PACKAGE := build/package
WEB := build/web
WEB_BUILD := build/web-build
WINDOWS := build/windows
WINDOWS_BUILD := build/windows-build
# ccache, when it is installed, compiles what it compiled before at once; it
# is never needed.
CCACHE := $(shell command -v ccache)
LAUNCHER := $(if $(CCACHE),-DCMAKE_C_COMPILER_LAUNCHER=$(CCACHE) -DCMAKE_CXX_COMPILER_LAUNCHER=$(CCACHE))
# Runs a phase and notes its time in build/phases.txt.
PHASE := ./scripts/phase.sh
# Emscripten's JavaScript optimizer finds Debian's node modules there.
export NODE_PATH := /usr/share/nodejs

.PHONY: play test check test-times bench bench-board bench-mix fuzz assets package release debug format web web-serve web-figures \
        stress-start windows

play: release
	$(RELEASE)/doromoka

# Only what playing needs: the game and its runner, no tests, no asset
# generator.
release:
	@./scripts/deps.sh
	cmake -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=Release -DDOROMOKA_TESTS=OFF -DDOROMOKA_ASSETGEN=OFF $(LAUNCHER) >/dev/null
	cmake --build $(RELEASE) -j $(JOBS)

DEBUG_BUILD = cmake -S . -B $(DEBUG) -DCMAKE_BUILD_TYPE=Debug -DDOROMOKA_SANITIZE=ON $(LAUNCHER) >/dev/null && \
              cmake --build $(DEBUG) -j $(JOBS)
debug:
	@$(PHASE) installs ./scripts/deps.sh --test
	@$(PHASE) debug-build sh -c '$(DEBUG_BUILD)'

# Each phase's time is noted (scripts/phase.sh) and all are shown at the end
# with the slowest tests; `make test-times` shows them again.
test:
	@./scripts/phase.sh --reset
	@$(MAKE) --no-print-directory debug web
	@$(PHASE) tests sh -c 'cd $(DEBUG) && ctest --output-on-failure -j $(JOBS)'; status=$$?; \
	    ./scripts/test-times.sh $(DEBUG) 10; exit $$status

# The quick tier: everything but the tests labelled slow (the window on a
# virtual display, the fault cycles, the soak, the packages, the browser).
check:
	@./scripts/deps.sh --test
	$(DEBUG_BUILD)
	cd $(DEBUG) && ctest --output-on-failure -j $(JOBS) -LE slow

test-times:
	@./scripts/test-times.sh $(DEBUG)

bench:
	@./scripts/deps.sh --dev
	cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DDOROMOKA_TESTS=OFF -DDOROMOKA_BENCHMARKS=ON >/dev/null
	cmake --build build/bench -j $(JOBS)
	./scripts/run-benchmarks.sh build/bench

# The board's figures: a release build of the server and its load generator.
bench-board:
	@./scripts/deps.sh
	cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DDOROMOKA_TESTS=OFF -DDOROMOKA_BENCHMARKS=ON >/dev/null
	cmake --build build/bench -j $(JOBS) --target doromoka-board board_load
	./scripts/bench-board.sh build/bench

# The mix's figures: the runner and mix_render, release builds.
bench-mix:
	@./scripts/deps.sh --dev
	cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DDOROMOKA_TESTS=OFF -DDOROMOKA_BENCHMARKS=ON >/dev/null
	cmake --build build/bench -j $(JOBS) --target doromoka-sim mix_render
	./scripts/bench-mix.sh build/bench

fuzz:
	@./scripts/deps.sh --test
	CC=clang CXX=clang++ cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=Debug -DDOROMOKA_TESTS=OFF -DDOROMOKA_FUZZ=ON >/dev/null
	cmake --build build/fuzz -j $(JOBS) --target fuzz_image_load
	./scripts/run-fuzzer.sh build/fuzz

assets:
	@./scripts/deps.sh --dev
	cmake -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=Release -DDOROMOKA_TESTS=OFF -DDOROMOKA_ASSETGEN=ON >/dev/null
	cmake --build $(RELEASE) -j $(JOBS) --target assetgen bake_glyphs
	$(RELEASE)/tools/assetgen/assetgen File
	./scripts/bake-glyphs.sh $(RELEASE)/tools/bake_glyphs/bake_glyphs

# The packages are built from debian/ by dpkg-buildpackage in a clean copy
# of the tree: with Debian's hardening flags, the game laid out as Debian's
# games are (/usr/games, /usr/share/games), the runner in /usr/bin.
package:
	@./scripts/deps.sh --package
	./scripts/package.sh $(PACKAGE) $(JOBS)

# The game for a web browser: build/web/ holds index.html, doromoka.js and
# .wasm, and the packs (File/ and the font) with their index files.json,
# ready for any static web server. The runner built for node lands in
# build/web-build/doromoka-sim.
WEB_BUILD_COMMANDS = emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release \
                         -DDOROMOKA_WEB_OUTPUT=$(abspath $(WEB)) >/dev/null && \
                     cmake --build $(WEB_BUILD) -j $(JOBS)
web:
	@$(PHASE) web-installs ./scripts/deps.sh --web
	@$(PHASE) web-build sh -c '$(WEB_BUILD_COMMANDS)'

# The programs for Windows, cross-built with Debian's MinGW-w64 on the
# Windows kit (kit/win32): build/windows-build/doromoka-sim.exe, with the
# glyphs and the brush font in fonts/ and the translations in locale/
# beside it; and build/windows/doromoka-VERSION-windows-x64.zip, the copy to
# hand out. Under Wine it runs as on Windows.
windows:
	@./scripts/deps.sh --windows
	cmake -S . -B $(WINDOWS_BUILD) -DCMAKE_TOOLCHAIN_FILE=$(abspath cmake/windows-x64.cmake) \
	      -DCMAKE_BUILD_TYPE=Release -DDOROMOKA_WINDOWS_OUTPUT=$(abspath $(WINDOWS)) >/dev/null
	cmake --build $(WINDOWS_BUILD) -j $(JOBS)

web-serve: web release
	BOARD=$(RELEASE)/doromoka-board DATABASE=build/board.sqlite ./scripts/web-serve.sh $(WEB)

web-figures: web
	@./scripts/deps.sh --test
	node tests/web/figures.mjs $(WEB)

stress-start: release
	@./scripts/deps.sh --test
	./scripts/stress-window-start.sh $(RELEASE)/doromoka 200

format:
	@./scripts/deps.sh --dev
	git ls-files '*.cpp' '*.h' | xargs clang-format -i
