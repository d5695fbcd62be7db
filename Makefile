# Set-up and everyday commands: `make run` and `make test` do everything on a fresh machine.
BUILD ?= build
SANITIZE_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
WEB_BUILD ?= build-web
WEB_PORT ?= 8000
JOBS ?= $(shell nproc)
XVFB = xvfb-run -a -s "-screen 0 1280x800x24"
# The soak draws a thousand frames on one rasteriser thread and gives itself 1500 s; no test may run longer.
CTEST = ctest --output-on-failure -j $(JOBS) --timeout 1800

# The sanitizer run: every finding fails the test that made it; suppressions carry their reasons in the file.
# The leak checker's own record of dynamic TLS blocks, taken from __tls_get_addr, now and then holds a stale block of
# the driver's after its threads end, and reading it crashes the check; the blocks stay reachable, and so scanned,
# through the threads' own TLS.
SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:intercept_tls_get_addr=0 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/support/lsan.supp:print_suppressions=0 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

.PHONY: deps configure build run test test-main test-sanitize test-web web web-deps web-libraries web-page fuzz \
	fuzz-build fuzz-smoke soak film bench route-frames docs-pictures clean

deps:
	@bash scripts/install-deps.sh

configure: deps
	@test -f $(BUILD)/CMakeCache.txt || cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDUNGEON_WERROR=ON

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	cd $(BUILD)/run && ./dungeon

# Each step in turn, then a table of what each took. The page's libraries (once per machine) and the fuzz targets
# are built beside the steps from the start, on the cores that the steps leave idle; the step that needs them waits.
test: deps web-deps
	@bash scripts/timed-steps.sh "$(MAKE) --no-print-directory" --beside web-libraries:test-web \
		--beside fuzz-build:fuzz-smoke test-main test-sanitize test-web fuzz-smoke

test-main: build
	cd $(BUILD) && $(XVFB) $(CTEST)

# The generated data is the main build's: the generator makes the same bytes, and its pieces are tested here too.
test-sanitize: build
	@test -f $(SANITIZE_BUILD)/CMakeCache.txt || \
		cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDUNGEON_SANITIZE=ON -DDUNGEON_WERROR=ON \
			-DDUNGEON_GENERATED_FROM=$(CURDIR)/$(BUILD)
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	cd $(SANITIZE_BUILD) && $(SANITIZER_ENV) $(XVFB) $(CTEST)

web-deps:
	@bash scripts/install-deps.sh --web

web-libraries: web-deps
	@JOBS=$(JOBS) bash scripts/build-web-libraries.sh >/dev/null

# The page, from the same sources and the native run tree's generated assets; SDL2, Lua and tinyxml2 are kept built
# outside the tree, in ~/.cache/dungeon-web (DUNGEON_WEB_CACHE), one folder for each set of versions.
web-page: build web-deps
	RUN_TREE=$(CURDIR)/$(BUILD)/run WEB_BUILD=$(CURDIR)/$(WEB_BUILD) JOBS=$(JOBS) bash scripts/build-web.sh

web: web-page
	@echo "The dungeon: http://127.0.0.1:$(WEB_PORT)/dungeon.html (Ctrl-C ends the server)"
	/usr/bin/python3 web/serve.py $(WEB_BUILD)/page $(WEB_PORT)

# The page in headless Chromium against dungeon-film's frames of the same moments; screenshots in $(WEB_BUILD)/test.
test-web: web-page
	$(XVFB) /usr/bin/python3 tests/web/page_test.py --page $(WEB_BUILD)/page --assets $(WEB_BUILD)/cmake/assets \
		--film $(CURDIR)/$(BUILD)/run/dungeon-film --out $(WEB_BUILD)/test

# Every fuzz target for FUZZ_SECONDS each, from its seed corpus; any crash, leak or sanitizer finding fails.
fuzz-build: deps
	@test -f $(FUZZ_BUILD)/CMakeCache.txt || CC=clang CXX=clang++ \
		cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDUNGEON_FUZZ=ON -DDUNGEON_TESTS=OFF -DDUNGEON_TOOLS=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets

fuzz: build fuzz-build
	@# The generated font seeds the description target and is the font that text is laid out with.
	cp $(BUILD)/run/assets/fonts/averia_bold_17.xml $(FUZZ_BUILD)/corpus/font_description/generated.xml
	DUNGEON_RUN_TREE=$(CURDIR)/$(BUILD)/run bash fuzz/run-all.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

fuzz-smoke:
	$(MAKE) fuzz FUZZ_SECONDS=20

# The demo scene for 100,000 frames of random frame times and key releases.
soak: build
	cd $(BUILD)/run && $(XVFB) ./dungeon-soak --frames 100000

# The route's contact sheet, made with a fixed time step and seed.
film: build
	mkdir -p $(BUILD)/film
	cd $(BUILD)/run && $(XVFB) ./dungeon-film --sheet ../film/contact_sheet.png

# The route's frame hashes that the suite holds the picture to, filmed anew: after a change to the picture on purpose.
route-frames: build
	cd $(BUILD)/run && DUNGEON_UPDATE_ROUTE_FRAMES=1 $(XVFB) ../bin/gl_tests --gtest_filter='RouteFrames.*'

# The README's pictures, all from one filmed run: the contact sheet and three moments of the route; and the plan of
# the level they show.
DOCS_FRAMES = $(BUILD)/film/docs
IMPORT_TREE = $(BUILD)/film/imported-run-tree
docs-pictures: build route-frames
	rm -rf $(DOCS_FRAMES) && mkdir -p $(DOCS_FRAMES) docs
	cd $(BUILD)/run && $(XVFB) ./dungeon-film --seconds 18 --at 4.0,10.5,17.0 --shrink 2 \
		--out $(CURDIR)/$(DOCS_FRAMES) --sheet $(CURDIR)/docs/contact_sheet.png --sheet-shrink 8
	@# The route's first 20 s of sound, its ears and its spectrum.
	cd $(BUILD)/run && $(XVFB) ./dungeon-film --seconds 20 --wav $(CURDIR)/$(DOCS_FRAMES)/route.wav
	$(BUILD)/run/dungeon-waveform $(DOCS_FRAMES)/route.wav docs/route_waveform.png \
		--spectrogram docs/route_spectrogram.png
	cp $(DOCS_FRAMES)/frame_000240.png docs/gold_behind_the_portcullis.png
	cp $(DOCS_FRAMES)/frame_000630.png docs/corridor.png
	cp $(DOCS_FRAMES)/frame_001020.png docs/dragon_and_fireball.png
	cd $(BUILD)/run && ./level-info assets/levels/dungeon.lua --png $(CURDIR)/docs/level_plan.png >/dev/null
	@# The example levels, each while its route reads its message, and their plans.
	cd $(BUILD)/run && $(XVFB) ./dungeon-film --level assets/levels/cell.lua --seconds 0.5 --at 0.5 --shrink 2 \
		--out $(CURDIR)/$(DOCS_FRAMES)/cell
	cd $(BUILD)/run && $(XVFB) ./dungeon-film --level assets/levels/loop.lua --seconds 2.2 --at 2.2 --shrink 2 \
		--out $(CURDIR)/$(DOCS_FRAMES)/loop
	cp $(DOCS_FRAMES)/cell/frame_000030.png docs/level_cell.png
	cp $(DOCS_FRAMES)/loop/frame_000132.png docs/level_loop.png
	cd $(BUILD)/run && for level in cell loop; do \
		./level-info assets/levels/$$level.lua --png $(CURDIR)/docs/level_plan_$$level.png >/dev/null; done
	@# A model nobody here made, stood in for the dragon in a copy of the run tree. The copy's files are hard links:
	@# a level's paths may not lead out of the run tree through a symbolic link.
	rm -rf $(IMPORT_TREE) && cp -rl $(CURDIR)/$(BUILD)/run $(IMPORT_TREE)
	rm $(IMPORT_TREE)/assets/model/dragon_statue.model
	$(BUILD)/run/model-import /usr/share/assimp/models/STL/Wuson.stl $(IMPORT_TREE)/assets/model/dragon_statue.model \
		--placement dragon --floor --scale 0.5
	cd $(IMPORT_TREE) && $(XVFB) ./dungeon-film --seconds 17.05 --at 17.0 --shrink 2 --out $(CURDIR)/$(DOCS_FRAMES)/imported
	cp $(DOCS_FRAMES)/imported/frame_001020.png docs/imported_model.png

# What a frame costs, pass by pass, over the whole route.
bench: build
	cd $(BUILD)/run && $(XVFB) ./dungeon-bench

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD) $(WEB_BUILD)
