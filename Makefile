# Set-up and everyday commands. `make run` and `make test` install what they need themselves.

PACKAGES := build-essential cmake ninja-build pkg-config \
            qt6-base-dev libfreetype-dev libfontconfig-dev libopenal-dev fonts-ipafont-gothic \
            libgtest-dev libgmock-dev libbenchmark-dev libpng-dev nlohmann-json3-dev \
            xvfb clang libclang-rt-14-dev
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
PRESET ?= release

.PHONY: deps build test run bench clean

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

test: build
	ctest --preset $(PRESET)

run: build
	tools/run.sh build/$(PRESET)

bench: build
	tools/bench.sh build/$(PRESET)

clean:
	rm -rf build stage
