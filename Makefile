# The two commands of the README, and a few more for maintainers.
#   make play    build a release build and start the game
#   make test    build with the sanitizers and run every test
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
# Emscripten's JavaScript optimizer finds Debian's node modules there.
export NODE_PATH := /usr/share/nodejs

.PHONY: play test bench bench-board fuzz assets package release debug format web web-serve web-figures \
        stress-start windows

play: release
	$(RELEASE)/doromoka

# Only what playing needs: the game and its runner, no tests, no asset
# generator.
release:
	@./scripts/deps.sh
	cmake -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=Release -DDOROMOKA_TESTS=OFF -DDOROMOKA_ASSETGEN=OFF >/dev/null
	cmake --build $(RELEASE) -j $(JOBS)

debug:
	@./scripts/deps.sh --test
	cmake -S . -B $(DEBUG) -DCMAKE_BUILD_TYPE=Debug -DDOROMOKA_SANITIZE=ON >/dev/null
	cmake --build $(DEBUG) -j $(JOBS)

test: debug web
	cd $(DEBUG) && ctest --output-on-failure -j $(JOBS)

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
web:
	@./scripts/deps.sh --web
	emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release -DDOROMOKA_WEB_OUTPUT=$(abspath $(WEB)) >/dev/null
	cmake --build $(WEB_BUILD) -j $(JOBS)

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
