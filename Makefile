# Set-up and everyday commands. `make run` and `make test` install what they need themselves.

PACKAGES := build-essential cmake ninja-build pkg-config \
            qt6-base-dev libfreetype-dev libfontconfig-dev libopenal-dev fonts-ipafont-gothic \
            libgtest-dev libgmock-dev libbenchmark-dev libpng-dev nlohmann-json3-dev libcairo2-dev \
            libglib2.0-dev dbus-daemon xvfb clang libclang-rt-14-dev locales
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
PRESET ?= release

# The threaded parts (FIFO mutex, windows and messages, engine lock and worker) also run under
# ThreadSanitizer within `make test`, before the full suite so that CTest's summary comes last.
TSAN_TESTS := tests/platform/platform_window_tests tests/host/host_tests tests/host/host_lifecycle_tests

.PHONY: deps build test test-tsan run bench install clean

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

build: deps
	cmake --preset $(PRESET)
	cmake --build --preset $(PRESET)

test: build test-tsan
	ctest --preset $(PRESET)

test-tsan: deps
	cmake --preset tsan >/dev/null
	cmake --build --preset tsan --target $(notdir $(TSAN_TESTS))
	@set -e; for t in $(TSAN_TESTS); do \
	  echo "ThreadSanitizer: $$t"; \
	  (cd build/tsan/$$(dirname $$t) && TSAN_OPTIONS=halt_on_error=1 ./$$(basename $$t) --gtest_brief=1); \
	done

run: build
	tools/run.sh build/$(PRESET)

bench: build
	tools/bench.sh build/$(PRESET)

# The usual layout under PREFIX: bin/lumarind, lib/lumarind/, share/lumarind/, the desktop entry
# and the ".lmn" file type. The program does the per-user set-up itself on its first start.
PREFIX ?= /usr/local
install: build
	cmake --install build/$(PRESET) --prefix $(PREFIX)

clean:
	rm -rf build
