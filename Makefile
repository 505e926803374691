# Zorvik: `make run` builds and starts the program, `make test` builds and runs every test,
# `make demo` shows the console against the demo administration server, `make screenshots` takes
# the screenshot tour. All first install what a fresh Debian 12 machine lacks (Debian packages,
# then npm packages). Builds do only what changed: the console when its sources, configuration or
# lock file changed, the shell when its sources or the console changed.
SHELL := /bin/bash
# A Node.js that the set-up installed under build/node (when the machine's is missing or too old for
# the console's build tools) comes first for every step.
export PATH := $(CURDIR)/build/node/bin:$(PATH)
CMAKE_DIR := build/cmake
JOBS ?= $(shell nproc)

.PHONY: all setup console build run demo screenshots test test-unit test-console test-e2e test-x11 bench clean

all: build

build/.setup-stamp: scripts/setup-debian.sh scripts/setup-node.sh
	bash scripts/setup-debian.sh
	@mkdir -p build && touch $@

node_modules/.install-stamp: package.json package-lock.json | build/.setup-stamp
	npm ci --no-audit --no-fund
	@touch $@

setup: build/.setup-stamp node_modules/.install-stamp

# What the console is built from. Folders count too: a removed file changes its folder's time.
CONSOLE_INPUTS := $(shell find src public -type d 2>/dev/null) \
  $(shell find src public -type f ! -name '*.test.ts' 2>/dev/null) \
  index.html vite.config.ts tsconfig.json tsconfig.app.json package.json package-lock.json

# The stamp lives outside dist/, whose every file is embedded into the program.
build/.console-stamp: $(CONSOLE_INPUTS) node_modules/.install-stamp | build/.setup-stamp
	npm run build
	@touch $@

console: build/.console-stamp

$(CMAKE_DIR)/CMakeCache.txt: | build/.setup-stamp
	cmake -S shell -B $(CMAKE_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORVIK_OUTPUT_DIR=$(CURDIR)/build

build: console $(CMAKE_DIR)/CMakeCache.txt
	cmake --build $(CMAKE_DIR) -j $(JOBS)
	@echo "built build/zorvik"

run: build
	@bash scripts/run.sh

demo: build
	@bash scripts/demo.sh

screenshots: build
	bash scripts/screenshots.sh

test: build
	bash scripts/test-all.sh

bench: build
	bash scripts/bench.sh

clean:
	rm -rf build dist
