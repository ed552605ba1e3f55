# The two commands a newcomer needs are `make play` and `make test`; both set up a fresh Debian 12 machine.
JOBS ?= $(shell nproc)

.PHONY: deps build release play test test-asan style bench fuzz clean

deps:
	@scripts/install-deps

build:
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

# The program as players get it, optimised by a profile of a short training run (scripts/build-release).
release: deps
	@scripts/build-release $(JOBS)

play: release
	@build-release/forecourt play

test: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)
	@ctest --preset release -j $(JOBS)

test-asan: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	@ctest --preset asan -j $(JOBS)

# Formatting and clang-tidy, as CI checks them (scripts/check-style FILE... checks only those).
style: deps
	@scripts/check-style --jobs $(JOBS)

# Each fuzzer for FUZZ_SECONDS (or FUZZ_RUNS inputs, FUZZ_JOBS processes apiece); see scripts/fuzz.
FUZZ_SECONDS ?= 60
fuzz: deps
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)
	@scripts/fuzz $(FUZZ_SECONDS)

bench: deps build
	@build/bench/forecourt_bench
	@build/bench/forecourt_front_bench

clean:
	rm -rf build build-release build-debug build-asan build-fuzz
