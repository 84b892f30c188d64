# make run   - build and start qvrinfo
# make test  - build and run every test
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: run test build build-tests

run: build
	@./$(BUILD)/qvrinfo

test: build-tests
	ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)

build:
	@bash tools/ensure-deps.sh build
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DQVR_BUILD_TESTS=OFF >/dev/null
	@cmake --build $(BUILD) -j$(JOBS) --target qvrinfo >/dev/null

build-tests:
	@bash tools/ensure-deps.sh test
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DQVR_BUILD_TESTS=ON
	cmake --build $(BUILD) -j$(JOBS)
