# Zorvik: `make run` builds and starts the program, `make test` builds and runs every test.
# Both first install what a fresh Debian 12 machine lacks (Debian packages, then npm packages).
SHELL := /bin/bash
CMAKE_DIR := build/cmake
JOBS ?= $(shell nproc)

.PHONY: all setup console build run test test-unit test-console test-e2e test-x11 bench clean

all: build

build/.setup-stamp: scripts/setup-debian.sh
	bash scripts/setup-debian.sh
	@mkdir -p build && touch $@

node_modules/.install-stamp: package.json package-lock.json | build/.setup-stamp
	npm ci --no-audit --no-fund
	@touch $@

setup: build/.setup-stamp node_modules/.install-stamp

console: setup
	npm run build

$(CMAKE_DIR)/CMakeCache.txt: | build/.setup-stamp
	cmake -S shell -B $(CMAKE_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORVIK_OUTPUT_DIR=$(CURDIR)/build

build: console $(CMAKE_DIR)/CMakeCache.txt
	cmake --build $(CMAKE_DIR) -j $(JOBS)
	@echo "built build/zorvik"

run: build
	@bash scripts/run.sh

test: build
	bash scripts/test-all.sh

bench: build
	bash scripts/bench.sh

clean:
	rm -rf build dist
