# Thin wrapper over CMake. `make` builds build/quorvel and build/screens/*.bsv;
# `make test` builds everything under ASan and UBSan in build/asan and runs
# every test; `make run` starts the program on the demo board in build/demo;
# `make walk` is the long random walk through the whole program.
# `make install PREFIX=DIR` installs below DIR (/usr/local by default) and
# `make uninstall` removes it again; `make deb` builds build/deb/quorvel_*.deb.
# `make fuzz` builds the fuzz targets with clang in build/fuzz and runs each
# for FUZZ_SECONDS (FUZZ_TARGETS to pick some), then the long walk.
# `make run`, `make test` and `make bench` first install the Debian packages
# they need that the machine lacks (tools/need.sh, tools/debian_packages.txt).
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local
FUZZ_SECONDS ?= 60
FUZZ_TARGETS ?=

.PHONY: all test run bench walk install uninstall deb fuzz clean

all:
	cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_TESTS=OFF
	cmake --build build -j $(JOBS)

test:
	@sh tools/need.sh test
	cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DQV_SANITIZE=ON -DQV_WERROR=ON
	cmake --build build/asan -j $(JOBS)
	cd build/asan && ctest --output-on-failure -j $(JOBS)

run:
	@sh tools/need.sh run
	@$(MAKE) --no-print-directory all
	sh tools/run_demo.sh build

# Each benchmark program ends with its checks (PASS or OVER against the
# limit); all run even when one is over, and then make fails. BENCH_ARGS go
# to every program, e.g. BENCH_ARGS=--benchmark_filter=Shift.
BENCHES = shift_bench ctl_bench render_bench import_bench set_bench tosser_bench toml_bench
BENCH_ARGS ?=
bench:
	@sh tools/need.sh bench
	cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DQV_TESTS=OFF -DQV_BENCH=ON
	cmake --build build/bench -j $(JOBS)
	@status=0; for b in $(BENCHES); do \
	  echo "== $$b"; build/bench/bench/$$b $(BENCH_ARGS) || status=1; \
	done; exit $$status

# The long random walk through the whole program under the sanitizers:
# WALK_SEEDS seeds (1 to N) of WALK_KEYS keys on each of its three boards,
# 120,000 keys by default. It ends with what it drove, reached and checked;
# a fault prints the command that replays it.
WALK_SEEDS ?= 4
WALK_KEYS ?= 10000
walk:
	cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DQV_SANITIZE=ON -DQV_WERROR=ON
	cmake --build build/asan -j $(JOBS) --target walk_tests
	QV_WALK_SEEDS=$(WALK_SEEDS) QV_WALK_KEYS=$(WALK_KEYS) build/asan/tests/walk/walk_tests --gtest_filter=Walk.LongRun

install: all
	DESTDIR="$(DESTDIR)" cmake --install build --prefix "$(PREFIX)"

uninstall:
	cmake -DMANIFEST=build/install_manifest.txt -P tools/uninstall.cmake

# QV_MAINTAINER='NAME <EMAIL>' names the package's maintainer (kept for the
# next make deb); the default is a placeholder.
deb:
	cmake -S . -B build/deb -C packaging/deb.cmake $(if $(QV_MAINTAINER),-DQV_MAINTAINER="$(QV_MAINTAINER)")
	cmake --build build/deb -j $(JOBS)
	cd build/deb && cpack -G DEB

fuzz:
	cmake -S . -B build/fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_FUZZ=ON -DQV_TESTS=OFF
	cmake --build build/fuzz -j $(JOBS) --target fuzzers
	cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DQV_SANITIZE=ON -DQV_WERROR=ON
	cmake --build build/asan -j $(JOBS) --target walk_tests
	WALK_SEEDS=$(WALK_SEEDS) WALK_KEYS=$(WALK_KEYS) bash tools/run_fuzz.sh build/fuzz $(FUZZ_SECONDS) $(FUZZ_TARGETS)

clean:
	rm -rf build
