# A thin front to the CMake presets. Every target installs what it needs first.

JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
FUZZ_SECONDS ?= 900
CHECK_FUZZ_SECONDS ?= 120
SOURCES = $(shell find platform src clients examples tests bench fuzz -name '*.h' -o -name '*.cpp' -o -name '*.cc')

.DEFAULT_GOAL := help
.PHONY: help demo test install bench sanitize fuzz check-fuzz build-fuzzers lint check-install check-format format clean

help: ## List the targets
	@awk -F ':.*## ' '/^[a-z-]+:.*## / { printf "  make %-14s %s\n", $$1, $$2 }' $(MAKEFILE_LIST)

demo: build-release ## Build and run the examples; their drawings go to build/demo
	cmake --build --preset release --target demo

test: build-release ## Build and run the tests
	ctest --preset release -j $(JOBS)

# GNUInstallDirs chooses the folders by the prefix that the build is configured with, so the prefix is set there. A
# make of its own configures it even when another target of this make has already built the release.
install: ## Install into PREFIX (/usr/local), below DESTDIR if given: the libraries, modules and headers
	$(MAKE) --no-print-directory build-release PRESET_ARGS=-DCMAKE_INSTALL_PREFIX=$(abspath $(PREFIX))
	DESTDIR=$(abspath $(DESTDIR)) cmake --install build/release >/dev/null
	@echo "Installed into $(abspath $(DESTDIR))$(abspath $(PREFIX))"

bench: build-release ## Build and run the benchmarks; ARGS=--benchmark_filter=NAME picks some
	build/release/bin/kvbench $(ARGS)

sanitize: build-sanitize ## Run the tests under the address and undefined-behaviour sanitizers
	ctest --preset sanitize -j $(JOBS)

fuzz: build-fuzzers ## Replay fuzz/findings, then run each fuzzer for FUZZ_SECONDS (900) under the sanitizers; faults go to build/fuzz/findings
	scripts/run-fuzzers build/fuzz $(FUZZ_SECONDS)

check-fuzz: build-fuzzers ## The same for CHECK_FUZZ_SECONDS (120) each, from the seeds alone, as CI does
	scripts/run-fuzzers --from-seeds build/fuzz $(CHECK_FUZZ_SECONDS)

lint: check-format ## Check the format and run clang-tidy
	@scripts/install-packages clang-19 clang-tidy-19
	cmake --preset lint
	run-clang-tidy-19 -quiet -j $(JOBS) -p build/lint '^$(CURDIR)/(platform|src|clients|examples)/'

# The fuzzers build with clang, under the sanitizers, and start from the examples' drawings and the showcase's.
build-fuzzers: build-release
	@scripts/install-packages clang-19 libclang-rt-19-dev llvm-19
	cmake --build --preset release --target demo kvhost showcase_tests
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	scripts/fuzz-seeds build/release build/fuzz/seeds

check-install: ## Install as into /usr, below build/installed, and build and run a client and kvhost from that copy
	rm -rf build/installed build/client
	$(MAKE) --no-print-directory install PREFIX=/usr DESTDIR=build/installed
	cmake -S examples/installed -B build/client -G Ninja -DCMAKE_PREFIX_PATH=$(CURDIR)/build/installed/usr
	cmake --build build/client
	cd build/client && ./plate
	cd build/client && ../installed/usr/bin/kvhost --audit plate.dxf >kvhost.txt; status=$$?; cat kvhost.txt; exit $$status
	grep -qx 'modules:  KvDbConstraints.kvm KvSolver2d.kvm' build/client/kvhost.txt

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
	cmake --preset $* $(PRESET_ARGS)
	cmake --build --preset $* -j $(JOBS)
