# Front door. Every target installs the Debian packages it is missing first.
SHELL := /bin/bash
JOBS ?= $(shell nproc)
DEPS := cmake make git procps python3 g++ clang libclang-rt-14-dev clang-format googletest libgtest-dev libgmock-dev \
        libstb-dev libbenchmark-dev g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine64 wine xvfb x11-utils \
        fonts-wqy-microhei imagemagick
# OpenCV's core and imgproc: the comparisons of bench_recognition. The native
# build compiles every benchmark program, so `make test` installs them too.
BENCH_DEPS := libopencv-core-dev libopencv-imgproc-dev
DEPS += $(BENCH_DEPS)
DEMO_ARGS ?= --start "2026-12-14 09:00" --minutes 120 --speed max --seed 7 --inject disconnect@40 \
             --snapshot demo-last-frame.bmp

.PHONY: all deps deps-bench native windows tsan asan test test-native test-windows test-tsan test-asan \
        format-check format demo demo-gui bench soak clean

all: native

deps:
	@missing=$$(for p in $(DEPS); do dpkg -s $$p >/dev/null 2>&1 || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "installing:" $$missing; \
	  apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $$missing; \
	fi

deps-bench: deps

native: deps
	cmake --preset native >/dev/null
	cmake --build build/native -j$(JOBS)

windows: deps
	cmake --preset windows >/dev/null
	cmake --build build/windows -j$(JOBS)

tsan: deps
	cmake --preset tsan >/dev/null
	cmake --build build/tsan -j$(JOBS)

asan: deps
	cmake --preset asan >/dev/null
	cmake --build build/asan -j$(JOBS)

test-native: native
	ctest --test-dir build/native --output-on-failure -j$(JOBS)

# One Wine test at a time. The first Wine program of a session starts the
# prefix's services, which keep its output open until the wineserver ends;
# side by side, tests keep that server alive and one test can wait minutes
# for its own end. In turn, each ends 3 s after its program, about 4 min in all.
test-windows: windows
	ctest --test-dir build/windows --output-on-failure -j1

# ThreadSanitizer needs the address space without high-entropy ASLR.
test-tsan: tsan
	setarch $$(uname -m) -R ctest --test-dir build/tsan --output-on-failure -j$(JOBS)

test-asan: asan
	ctest --test-dir build/asan --output-on-failure -j$(JOBS)

format-check: deps
	@files=$$(git ls-files '*.cpp' '*.h' 2>/dev/null || find src tests apps bench fuzz -name '*.cpp' -o -name '*.h'); \
	clang-format --dry-run --Werror $$files && echo "clang-format: clean"

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

test: format-check test-native test-windows test-tsan test-asan

# Builds only the program the demo runs.
demo: deps
	cmake --preset native >/dev/null
	cmake --build build/native -j$(JOBS) --target zrvtool-sim
	./build/native/apps/zrvtool-sim $(DEMO_ARGS)

# Watch zrvtool.exe play the simulated game under Wine on your own X display
# (DISPLAY must be set): Wine's virtual desktop gives the window a frame.
demo-gui: windows
	rm -rf build/demo-gui && mkdir -p build/demo-gui && cp profiles/demo/*.ini build/demo-gui/
	cd build/demo-gui && WINEPREFIX=$(CURDIR)/build/windows/wineprefix WINEDEBUG=-all \
	  WINEDLLOVERRIDES="mscoree,mshtml=" wine explorer /desktop=zrv,1300x950 \
	  $(CURDIR)/build/windows/apps/zrvtool.exe --simulate

# Runs every benchmark program, prints the ratio lines and writes the table of
# targets to build/bench/targets.md (the rows are in bench/targets.txt).
bench: deps-bench
	cmake --preset bench >/dev/null
	cmake --build build/bench -j$(JOBS)
	tools/run-bench.sh build/bench

# Seeded errors in the task families, one at a time (tools/mutants.py): how
# many the task tests catch, by family and kind. FAMILY=<name> limits it to one
# family, SAMPLE=N draws N errors of each kind. Not part of `make test`.
.PHONY: mutants
mutants: deps
	@command -v python3 >/dev/null || { apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends python3; }
	python3 tools/mutants.py $(if $(FAMILY),--family $(FAMILY)) $(if $(KIND),--kind $(KIND)) $(if $(SAMPLE),--sample $(SAMPLE))

.PHONY: soak
# A month of play with a fault every hour: fails unless every fault was
# recovered, nothing hung (the time limit) and the peak memory at the end is
# within 10 % of the end of the first day.
SOAK_ARGS ?= --start "2026-12-14 09:00" --days 30 --inject every@60 --speed max --seed 7 --quiet --check-endurance
soak: native
	timeout 1800 ./build/native/apps/zrvtool-sim $(SOAK_ARGS)

clean:
	rm -rf build
