# A thin front to the CMake presets. Every target installs what it needs first.

JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 900
SOURCES = $(shell find platform src clients examples tests bench fuzz -name '*.h' -o -name '*.cpp' -o -name '*.cc')

.DEFAULT_GOAL := help
.PHONY: help demo test bench sanitize fuzz lint check-install check-format format clean

help: ## List the targets
	@awk -F ':.*## ' '/^[a-z-]+:.*## / { printf "  make %-14s %s\n", $$1, $$2 }' $(MAKEFILE_LIST)

demo: build-release ## Build and run the examples; their drawings go to build/demo
	cmake --build --preset release --target demo

test: build-release ## Build and run the tests
	ctest --preset release -j $(JOBS)

bench: build-release ## Build and run the benchmarks; ARGS=--benchmark_filter=NAME picks some
	build/release/bin/kvbench $(ARGS)

sanitize: build-sanitize ## Run the tests under the address and undefined-behaviour sanitizers
	ctest --preset sanitize -j $(JOBS)

fuzz: build-release ## Run each fuzzer for FUZZ_SECONDS (900) under the sanitizers; what fails goes to build/fuzz/findings
	@scripts/install-packages clang-19 libclang-rt-19-dev
	cmake --build --preset release --target demo kvhost showcase_tests
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	scripts/fuzz-seeds build/release build/fuzz/seeds
	scripts/run-fuzzers build/fuzz $(FUZZ_SECONDS)

lint: check-format ## Check the format and run clang-tidy
	@scripts/install-packages clang-19 clang-tidy-19
	cmake --preset lint
	run-clang-tidy-19 -quiet -j $(JOBS) -p build/lint '^$(CURDIR)/(platform|src|clients|examples)/'

check-install: build-release ## Install into build/installed, and build and run a client against that copy
	rm -rf build/installed build/client
	cmake --install build/release --prefix build/installed >/dev/null
	cmake -S examples/installed -B build/client -G Ninja -DCMAKE_PREFIX_PATH=$(CURDIR)/build/installed
	cmake --build build/client
	cd build/client && ./following_line

check-format: ## Check the format only
	@scripts/install-packages clang-format
	@clang-format --dry-run --Werror $(SOURCES)

format: ## Format the sources
	@scripts/install-packages clang-format
	@clang-format -i $(SOURCES)

clean: ## Remove everything that was built
	rm -rf build

build-%:
	@scripts/install-packages
	cmake --preset $*
	cmake --build --preset $* -j $(JOBS)
