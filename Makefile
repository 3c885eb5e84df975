# Set-up and everyday commands. `make run` and `make test` install what they need themselves.

PACKAGES := build-essential cmake ninja-build pkg-config \
            qt6-base-dev libfreetype-dev libfontconfig-dev libopenal-dev fonts-ipafont-gothic \
            libgtest-dev libgmock-dev libbenchmark-dev libpng-dev nlohmann-json3-dev libcairo2-dev \
            libglib2.0-dev dbus-daemon xvfb x11-utils clang libclang-rt-14-dev locales \
            desktop-file-utils shared-mime-info python3 openbox \
            qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
PRESET ?= release
# Test jobs follow the machine: `make test JOBS=2` to use fewer.
JOBS ?= $(shell nproc)

# Each test run makes its files on a memory file system when the machine has one with room (see
# tools/on_memory_fs.sh): the write-fault sweeps' syncs do not wait for the disk there.
ON_MEMORY_FS := tools/on_memory_fs.sh
# tools/ci_timing.sh names a file in PHASE_TIMES, to which each phase of `make test` (configure,
# build or test run of a tree) adds its wall and CPU time (tools/phase_time.sh).
PHASE_TIMES ?=
timed = $(if $(PHASE_TIMES),tools/phase_time.sh $(PHASE_TIMES) "$(1)")

# The threaded parts (FIFO mutex, windows and messages, engine lock and worker) also run under
# ThreadSanitizer within `make test`, before the full suite so that CTest's summary comes last.
# That tree builds only these programs and what they link, and takes the data files of the
# release tree instead of generating them again. CTest selects their tests by the program's label
# and runs them in parallel.
TSAN_TESTS := platform_window_tests host_tests host_lifecycle_tests
TSAN_CTEST = TSAN_OPTIONS=halt_on_error=1 $(call timed,TSan tests) $(ON_MEMORY_FS) \
             ctest --preset tsan -j$(JOBS) \
             -L '^($(subst $(eval) ,|,$(strip $(TSAN_TESTS))))$$'

# Configures the tree of preset $(1) when it has not been configured yet, or when a file of the
# source tree changed since (the unity build's grouping reads the sources); otherwise the build
# itself re-runs CMake when a CMakeLists.txt changes. Extra output goes to $(2).
define configure_preset
	@stamp=build/$(1)/.configured; \
	if [ ! -f $$stamp ] || [ -n "$$(find . \( -path ./build -o -path ./.git \) -prune -o \
	                                      -newer $$stamp -print -quit)" ]; then \
	  echo "cmake --preset $(1)"; mkdir -p build/$(1) && touch $$stamp.next && \
	  $(call timed,$(1) configure) cmake --preset $(1) $(2) && mv $$stamp.next $$stamp; \
	fi
endef

# Eight test programs also run in the fuzz tree (clang with AddressSanitizer, UndefinedBehavior-
# Sanitizer and the standard library's bounds checks), which `make test` builds anyway: a read one
# slot past a table of the simulation, the tank or the layout, a file lock's look at a holder
# already freed, or a vector copy of a picture's row that reaches past its end, finds stale bytes
# in a release build and goes on unseen, while there it stops the test. The release build does not
# carry the bounds checks: they cost the engine 8-17 % more instructions in its catch-up and
# drawing. The sweeps that fail every write or allocation of an operation in turn walk the same
# code as the plain tests, hundreds of times, and are left to the release run; the timeout allows
# for the sanitizers' slower pace.
SANITIZED_TESTS := simulation_tests tank_tests host_list_tests platform_file_tests \
                   platform_gfx_tests toolbox_draw_tests presentation_tests res_tests
SANITIZED_CTEST = UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
                  $(call timed,sanitized tests) $(ON_MEMORY_FS) ctest --preset fuzz -j$(TEST_JOBS) \
                  --timeout 900 -L '^($(subst $(eval) ,|,$(strip $(SANITIZED_TESTS))))$$' \
                  -E '^Shards/|Anywhere|AtAny|AnyWrite'

.PHONY: deps configure build build-tsan build-fuzz test test-tsan test-sanitized fuzz run bench \
        install clean translations

# Installs only the packages that are missing, so a second run costs one dpkg query.
deps:
	@installed=" $$(dpkg-query -W -f='$${db:Status-Abbrev} $${Package}\n' $(PACKAGES) 2>/dev/null | \
	               awk '$$1 == "ii" {printf "%s ", $$2}')"; \
	missing=""; for p in $(PACKAGES); do \
	  case "$$installed" in *" $$p "*) ;; *) missing="$$missing $$p";; esac; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "installing:$$missing"; \
	  $(SUDO) apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq --no-install-recommends $$missing; \
	fi

configure: deps
	$(call configure_preset,$(PRESET))

# The whole tree: program, engine, libraries, drivers, data and test programs (benchmarks are
# built by `make bench`).
build: configure
	$(call timed,$(PRESET) build) cmake --build --preset $(PRESET)

# The ThreadSanitizer tests run first, in parallel among themselves; not beside the suite, whose
# CPU would slow their instrumented engine below the pace of its 60 Hz clock. Most tests of the
# suite spend their time waiting (for files to reach the disk, for the engine's worker, for
# another process), so it runs twice as many at once as there are cores.
TEST_JOBS ?= $(shell echo $$((2 * $(JOBS))))
test: build test-tsan test-sanitized
	$(call timed,$(PRESET) tests) $(ON_MEMORY_FS) ctest --preset $(PRESET) -j$(TEST_JOBS)

build-tsan: deps
	$(call configure_preset,release,>/dev/null)
	cmake --build --preset release --target lumarind_data lumarind_sounds
	$(call configure_preset,tsan,>/dev/null)
	$(call timed,TSan build) cmake --build --preset tsan --target $(TSAN_TESTS)

test-tsan: build-tsan
	$(TSAN_CTEST)

# The libFuzzer targets (clang, AddressSanitizer and UndefinedBehaviorSanitizer) in a tree of their
# own that takes the release tree's data files. `make test` compiles them, so that they keep
# building; `make fuzz` runs each for FUZZ_SECONDS (`make fuzz FUZZ_TARGETS='item_import'` runs
# one) and fails when any of them found something (see tools/fuzz.sh).
FUZZ_PROGRAMS := fuzz_res_open fuzz_picture fuzz_riff_wave fuzz_bitmap fuzz_item_import \
                 fuzz_old_file fuzz_installation fuzz_settings fuzz_folder_list
FUZZ_SECONDS ?= 600
FUZZ_TARGETS ?=
build-fuzz: deps
	$(call configure_preset,release,>/dev/null)
	cmake --build --preset release --target lumarind_data lumarind_sounds
	$(call configure_preset,fuzz,>/dev/null)
	$(call timed,fuzz compile) cmake --build --preset fuzz --target $(FUZZ_PROGRAMS)

test-sanitized: build-fuzz
	$(call timed,sanitized build) cmake --build --preset fuzz --target $(SANITIZED_TESTS)
	$(SANITIZED_CTEST)

fuzz: build build-fuzz
	tools/fuzz.sh build/release build/fuzz $(FUZZ_SECONDS) $(FUZZ_TARGETS)

# Only what running needs: the program, the engine and its libraries, the drivers and the data.
run: configure
	cmake --build --preset $(PRESET) --target program
	tools/run.sh build/$(PRESET)

bench: configure
	cmake --build --preset $(PRESET) --target benchmarks program
	tools/bench.sh build/$(PRESET)

# The usual layout under PREFIX: bin/lumarind, lib/lumarind/, share/lumarind/, the desktop entry
# and the ".lmn" file type. The program does the per-user set-up itself on its first start.
PREFIX ?= /usr/local
install: configure
	cmake --build --preset $(PRESET) --target program
	cmake --install build/$(PRESET) --prefix $(PREFIX)

# Refreshes the program's translation sources (ui/translations/*.ts) from the code.
translations: configure
	cmake --build --preset $(PRESET) --target translations

clean:
	rm -rf build
