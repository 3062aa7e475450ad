# Thin wrapper over CMake. `make` builds build/quorvel and build/screens/*.bsv;
# `make test` builds everything under ASan and UBSan in build/asan and runs
# every test; `make run` starts the program on the demo board in build/demo.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all test run bench clean

all:
	cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_TESTS=OFF
	cmake --build build -j $(JOBS)

test:
	cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DQV_SANITIZE=ON -DQV_WERROR=ON
	cmake --build build/asan -j $(JOBS)
	cd build/asan && ctest --output-on-failure -j $(JOBS)

run: all
	sh tools/run_demo.sh build

bench:
	cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DQV_TESTS=OFF -DQV_BENCH=ON
	cmake --build build/bench -j $(JOBS)

clean:
	rm -rf build
