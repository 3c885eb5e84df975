# Set-up and everyday commands. `make run` and `make test` install what they need themselves.

PACKAGES := build-essential cmake ninja-build pkg-config \
            qt6-base-dev libfreetype-dev libfontconfig-dev libopenal-dev fonts-ipafont-gothic \
            libgtest-dev libgmock-dev libbenchmark-dev libpng-dev nlohmann-json3-dev libcairo2-dev \
            libglib2.0-dev dbus-daemon xvfb x11-utils clang libclang-rt-14-dev locales \
            desktop-file-utils shared-mime-info
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
PRESET ?= release
# Test jobs follow the machine: `make test JOBS=2` to use fewer.
JOBS ?= $(shell nproc)

# The threaded parts (FIFO mutex, windows and messages, engine lock and worker) also run under
# ThreadSanitizer within `make test`, before the full suite so that CTest's summary comes last.
# That tree builds only these programs and what they link, and takes the data files of the
# release tree instead of generating them again.
TSAN_TESTS := tests/platform/platform_window_tests tests/host/host_tests tests/host/host_lifecycle_tests

.PHONY: deps configure build build-tsan test test-tsan run bench install clean

# Installs only the packages that are missing, so a second run costs a few dpkg queries.
deps:
	@missing=""; for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "installing:$$missing"; \
	  $(SUDO) apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq --no-install-recommends $$missing; \
	fi

configure: deps
	cmake --preset $(PRESET)

# The whole tree: program, engine, libraries, drivers, data and test programs (benchmarks are
# built by `make bench`).
build: configure
	cmake --build --preset $(PRESET)

test: build test-tsan
	ctest --preset $(PRESET) -j$(JOBS)

build-tsan: deps
	cmake --preset release >/dev/null
	cmake --build --preset release --target lumarind_data lumarind_sounds
	cmake --preset tsan >/dev/null
	cmake --build --preset tsan --target $(notdir $(TSAN_TESTS))

test-tsan: build-tsan
	@set -e; for t in $(TSAN_TESTS); do \
	  echo "ThreadSanitizer: $$t"; \
	  (cd build/tsan/$$(dirname $$t) && TSAN_OPTIONS=halt_on_error=1 ./$$(basename $$t) --gtest_brief=1); \
	done

# Only what running needs: the program, the engine and its libraries, the drivers and the data.
run: configure
	cmake --build --preset $(PRESET) --target program
	tools/run.sh build/$(PRESET)

bench: configure
	cmake --build --preset $(PRESET) --target benchmarks
	tools/bench.sh build/$(PRESET)

# The usual layout under PREFIX: bin/lumarind, lib/lumarind/, share/lumarind/, the desktop entry
# and the ".lmn" file type. The program does the per-user set-up itself on its first start.
PREFIX ?= /usr/local
install: configure
	cmake --build --preset $(PRESET) --target program
	cmake --install build/$(PRESET) --prefix $(PREFIX)

clean:
	rm -rf build
