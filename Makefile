# Set-up and everyday commands: `make run` and `make test` do everything on a fresh machine.
BUILD ?= build
SANITIZE_BUILD ?= build-asan
JOBS ?= $(shell nproc)
XVFB = xvfb-run -a -s "-screen 0 1280x800x24"
CTEST = ctest --output-on-failure -j $(JOBS) --timeout 900

# The sanitizer run: every finding fails the test that made it; suppressions carry their reasons in the file.
SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/support/lsan.supp:print_suppressions=0 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

.PHONY: deps configure build run test test-main test-sanitize clean

deps:
	@bash scripts/install-deps.sh

configure: deps
	@test -f $(BUILD)/CMakeCache.txt || cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	cd $(BUILD)/run && ./dungeon

test: test-main test-sanitize

test-main: build
	cd $(BUILD) && $(XVFB) $(CTEST)

test-sanitize: deps
	@test -f $(SANITIZE_BUILD)/CMakeCache.txt || \
		cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDUNGEON_SANITIZE=ON
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	cd $(SANITIZE_BUILD) && $(SANITIZER_ENV) $(XVFB) $(CTEST)

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD)
