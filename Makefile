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

# Installs the program for the current user (the program's folder in ~/.local/share/malvora, a
# menu entry, an icon, AppStream metadata, ~/.local/bin/malvora); uninstall removes exactly that
# and leaves the drawings in the pictures folder and the settings.
.PHONY: install uninstall
install: build
	@bash scripts/desktop.sh install $(BUILD)

uninstall:
	@bash scripts/desktop.sh uninstall
