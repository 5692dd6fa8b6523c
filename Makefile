# Two entry points: `make run` and `make test`. Both install what is missing first.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: setup configure build run test contact-sheet clean

setup:
	@bash scripts/setup.sh

configure: setup
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/dist/malvora

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600

contact-sheet: build
	@cmake --build $(BUILD) --target contact-sheet

clean:
	rm -rf $(BUILD)

# Benchmarks (not part of `make test`): the Google Benchmark suite, then the whole-process
# figures of the program and its peer under Xvfb (bench/measure.sh; about two minutes).
.PHONY: bench
bench: build
	@$(BUILD)/bench/bench_malvora
	@bash bench/measure.sh $(BUILD)/dist
