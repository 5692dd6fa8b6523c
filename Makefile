# Two entry points: `make run` and `make test`. Both install what is missing first.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: setup configure build run test format contact-sheet clean

# `make run` installs what building and running the program needs; everything that runs tests
# installs what they need besides.
SETUP_FOR ?= run
test stress sanitize fuzz bench package format: SETUP_FOR = test
setup:
	@bash scripts/setup.sh $(SETUP_FOR)

configure: setup
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/dist/malvora

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600

# Formats the tree's C++ as .clang-format says; `make test` checks it (the test `format`).
format: setup
	@bash scripts/format.sh fix

contact-sheet: build
	@cmake --build $(BUILD) --target contact-sheet

clean:
	rm -rf $(BUILD)

# Installs the program for the current user (the program's folder in ~/.local/share/malvora, a
# menu entry, an icon, AppStream metadata, ~/.local/bin/malvora) from the install rules'
# layout for one user; uninstall removes exactly that and leaves the drawings in the pictures
# folder and the settings. `package` builds the Debian package for a machine's users,
# $(BUILD)/malvora_<version>_<arch>.deb.
.PHONY: install uninstall package
install: build
	@bash scripts/desktop.sh install $(BUILD)

uninstall:
	@bash scripts/desktop.sh uninstall

package: build
	@cd $(BUILD) && cpack -G DEB >cpack.log 2>&1 || { cat cpack.log; exit 1; }
	@ls $(BUILD)/malvora_*.deb

# Hostile input: the fuzz targets (fuzz/, built with clang and libFuzzer into $(BUILD)/fuzz) and
# the whole suite under AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/).
FUZZ_SECONDS ?= 600
FUZZ_TARGETS = profilereader settingsstore rle8 pictureload
ASAN_BUILD ?= build-asan
SANITIZE_FLAGS = -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer
SANITIZE_ENV = ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=0 \
	LSAN_OPTIONS=print_suppressions=0:suppressions=$(CURDIR)/tests/lsan.supp \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

.PHONY: fuzz sanitize

fuzz: setup
	@FUZZ_PARALLEL=1 bash fuzz/run.sh $(CURDIR)/$(BUILD)/fuzz $(FUZZ_SECONDS) $(FUZZ_TARGETS)

sanitize: setup
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DCMAKE_CXX_FLAGS="$(SANITIZE_FLAGS)" -DCMAKE_EXE_LINKER_FLAGS="$(SANITIZE_FLAGS)" >/dev/null
	@$(SANITIZE_ENV) cmake --build $(ASAN_BUILD) -j $(JOBS)
	@cd $(ASAN_BUILD) && $(SANITIZE_ENV) ctest --output-on-failure -j $(JOBS) --timeout 900

# The whole suite STRESS_RUNS times in a row beside one busy process per core (not part of `make
# test`); STRESS_CPUS (a taskset list such as 0,1) runs it on those processors only.
STRESS_RUNS ?= 10
STRESS_CPUS ?=
.PHONY: stress
stress: build
	@bash tests/stress.sh $(BUILD) $(STRESS_RUNS) $(STRESS_CPUS)

# Benchmarks (not part of `make test`): the Google Benchmark suite, a long session, the
# whole-process figures of the program, its floor and its peer under Xvfb (bench/measure.sh), the
# time from a mouse move until it is on the screen beside the floor and the peers
# (bench/latency.sh), and the drawing window full screen on a 4K screen (bench/large.sh); about
# six minutes.
.PHONY: bench
bench: build
	@$(BUILD)/bench/bench_malvora
	@$(BUILD)/bench/bench_session
	@bash bench/measure.sh $(BUILD)/dist
	@bash bench/latency.sh $(BUILD)/dist
	@bash bench/large.sh $(BUILD)/dist
