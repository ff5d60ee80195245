# Entry points for a fresh Debian machine: `make run` and `make test`.
BUILD       ?= build
BUILD_ASAN  ?= build-asan
BUILD_TYPE  ?= RelWithDebInfo
CMAKE_FLAGS ?=
JOBS        ?= $(shell nproc)

.PHONY: deps configure build run test test-sanitize test-tsan bench fuzz clean install package check-package

deps:
	scripts/setup-deps

configure: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	scripts/run-sample $(BUILD)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# Address and undefined-behaviour sanitizers over the core tests, so that an
# out-of-bounds read fails instead of passing silently.
test-sanitize: deps
	cmake -S . -B $(BUILD_ASAN) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKOVARO_SANITIZE=ON \
	      -DKOVARO_BENCH=OFF -DKOVARO_CLI=OFF $(CMAKE_FLAGS)
	cmake --build $(BUILD_ASAN) -j $(JOBS)
	ctest --test-dir $(BUILD_ASAN) --output-on-failure -j $(JOBS)

# The thread sanitizer over the live-capture tests, where the reader thread
# and the tick share their flags and the record file.
BUILD_TSAN  ?= build-tsan
test-tsan: deps
	cmake -S . -B $(BUILD_TSAN) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKOVARO_TSAN=ON \
	      -DKOVARO_BENCH=OFF -DKOVARO_CLI=OFF $(CMAKE_FLAGS)
	cmake --build $(BUILD_TSAN) --target device_tests -j $(JOBS)
	TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" $(BUILD_TSAN)/tests/device_tests

# libFuzzer over the record-file loader and over the texts of what it loads
# (clang), FUZZ_SECONDS each, from the seed corpus the simulator records.
# What a target finds is kept in build-fuzz/corpus-<target>.
FUZZ_SECONDS ?= 60
FUZZ_TARGETS ?= load texts
fuzz: deps
	cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
	      -DKOVARO_FUZZ=ON -DKOVARO_SANITIZE=ON -DKOVARO_BENCH=OFF -DKOVARO_CLI=OFF -DBUILD_TESTING=OFF
	cmake --build build-fuzz --target fuzz_corpus $(FUZZ_TARGETS:%=%_fuzzer) -j $(JOBS)
	for t in $(FUZZ_TARGETS); do \
	  mkdir -p build-fuzz/corpus-$$t && \
	  build-fuzz/fuzz/$${t}_fuzzer -max_total_time=$(FUZZ_SECONDS) build-fuzz/corpus-$$t build-fuzz/fuzz/corpus \
	  || exit 1; \
	done

# Into CMAKE_INSTALL_PREFIX (/usr/local unless CMAKE_FLAGS says otherwise).
install: build
	cmake --install $(BUILD)

# A Debian package of the three programs, in $(BUILD).
package: build
	cd $(BUILD) && cpack

# The package's contents and lintian.
check-package: package
	scripts/check-package $(BUILD)

bench: build
	$(BUILD)/bench/kovaro_bench

clean:
	rm -rf $(BUILD) $(BUILD_ASAN) $(BUILD_TSAN) build-fuzz
