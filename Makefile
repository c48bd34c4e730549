# Front door. Every target installs the Debian packages it is missing first.
SHELL := /bin/bash
JOBS ?= $(shell nproc)
DEPS := cmake make git procps g++ clang libclang-rt-14-dev clang-format googletest libgtest-dev libgmock-dev \
        libbenchmark-dev g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine64 wine xvfb x11-utils fonts-wqy-microhei imagemagick
BENCH_DEPS := libopencv-dev
DEMO_ARGS ?= --start "2026-12-14 09:00" --minutes 120 --speed max --seed 7 --inject disconnect@40 \
             --snapshot demo-last-frame.bmp

.PHONY: all deps deps-bench native windows tsan asan test test-native test-windows test-tsan test-asan \
        format-check format demo demo-gui bench clean

all: native

deps:
	@missing=$$(for p in $(DEPS); do dpkg -s $$p >/dev/null 2>&1 || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "installing:" $$missing; \
	  apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $$missing; \
	fi

deps-bench: deps
	@dpkg -s $(BENCH_DEPS) >/dev/null 2>&1 || { apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $(BENCH_DEPS); }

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

bench: deps-bench
	cmake --preset bench >/dev/null
	cmake --build build/bench -j$(JOBS)
	tools/run-bench.sh build/bench

clean:
	rm -rf build
