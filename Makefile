# The two set-up commands: `make run` and `make test`. Both install what is missing.
JOBS ?= $(shell nproc)
ASAN_DIR ?= build/asan
TSAN_DIR ?= build/tsan
# CI sets WERROR=ON; a user's build never fails on a warning a newer compiler adds.
WERROR ?= OFF
# `make run` and `make test` share one build, so that a newcomer compiles the program once:
# Release, the build packagers pick; another type gets a tree of its own
# (make test TEST_BUILD_TYPE=RelWithDebInfo builds in build/relwithdebinfo).
TEST_BUILD_TYPE ?= Release
BUILD_DIR ?= build/$(shell echo $(TEST_BUILD_TYPE) | tr A-Z a-z)
CTEST = ctest --output-on-failure -j $(JOBS)
space := $(subst ,, )

.PHONY: deps configure run build test package sanitize tsan bench fuzz format clean

deps:
	bash scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(TEST_BUILD_TYPE) -DPELMORA_WERROR=$(WERROR)

# The two programs only; the tests come with `make test`, in the same tree.
build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target pelmora pelmora-import

run: build
	$(BUILD_DIR)/src/app/pelmora

test: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)
	cd $(BUILD_DIR) && $(CTEST)

# The Debian package of the Release build, which lintian must pass without an error or a
# warning: build/release/pelmora2000_<version>_<arch>.deb.
package: TEST_BUILD_TYPE = Release
package: configure
	bash scripts/install-deps --package
	cmake --build $(BUILD_DIR) -j $(JOBS)
	cd $(BUILD_DIR) && cpack -G DEB
	lintian --fail-on error,warning $(BUILD_DIR)/pelmora2000_*.deb

# The whole tree, windows included, under AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize: deps
	cmake -S . -B $(ASAN_DIR) -DCMAKE_BUILD_TYPE=Debug -DPELMORA_SANITIZE=address \
	  -DPELMORA_WERROR=$(WERROR)
	cmake --build $(ASAN_DIR) -j $(JOBS)
	cd $(ASAN_DIR) && $(CTEST)

# The threaded import engine and batch importer, and the loops that idle cores share (the
# k-means fit and the banded remap), under ThreadSanitizer: only their tests are built, as
# Qt's own threads are not instrumented. This compiler's ThreadSanitizer fails on
# kernels with high address randomisation, so the tests run without it where allowed.
TSAN_TESTS = test_platform test_colour test_cli test_cli_program test_import
NO_ASLR = $(shell setarch $$(uname -m) -R true 2>/dev/null && echo setarch $$(uname -m) -R)
tsan: deps
	cmake -S . -B $(TSAN_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELMORA_SANITIZE=thread \
	  -DPELMORA_WERROR=$(WERROR)
	cmake --build $(TSAN_DIR) -j $(JOBS) --target $(TSAN_TESTS) pelmora-import
	cd $(TSAN_DIR) && $(NO_ASLR) $(CTEST) -L '^($(subst $(space),|,$(TSAN_TESTS)))$$'

bench:
	bash scripts/install-deps --bench
	cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DPELMORA_TESTS=OFF -DPELMORA_BENCH=ON
	cmake --build build/bench -j $(JOBS)
	bash bench/run-all build/bench
	bash bench/import-photos build/bench
	bash bench/compare-tools build/bench
	bash bench/best-quality build/bench
	bash bench/versus-pngquant build/bench
	bash bench/memory-limit build/bench
	bash bench/both-cores build/bench

# Fuzzes the picture loader with libFuzzer under the sanitizers, FUZZ_SECONDS per format,
# starting from the hostile files found so far.
FUZZ_SECONDS ?= 60
fuzz:
	bash scripts/install-deps --fuzz
	CC=clang CXX=clang++ cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DPELMORA_WITH_GUI=OFF -DPELMORA_TESTS=OFF -DPELMORA_FUZZ=ON -DPELMORA_WERROR=OFF
	cmake --build build/fuzz -j $(JOBS) --target fuzz_picture
	bash fuzz/run build/fuzz $(FUZZ_SECONDS)

format:
	find src tests bench -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf build
