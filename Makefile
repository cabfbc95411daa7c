# Thin wrappers over CMake presets; each target installs what is missing first.
PRESET ?= default
BUILD_DIR := build/$(PRESET)
JOBS ?= $(shell nproc)

.PHONY: all bootstrap configure build run test bench install clean

all: build

bootstrap:
	@scripts/bootstrap

configure: bootstrap
	@if [ ! -f $(BUILD_DIR)/build.ninja ]; then cmake --preset $(PRESET); fi

build: configure
	cmake --build --preset $(PRESET) -j $(JOBS)

# The player against tavix-dev-server (stand-in backend, panel and test
# streams on 127.0.0.1), with data and settings under $(BUILD_DIR)/run-data.
run: build
	@scripts/run-dev $(BUILD_DIR)

test: build
	ctest --preset $(PRESET) -j $(JOBS)

bench: build
	@scripts/run-benchmarks $(BUILD_DIR)

# The program, its QML module, desktop entry, metainfo and icon under PREFIX
# (or CMAKE_INSTALL_PREFIX; /usr/local when neither is given), below DESTDIR
# when set.
INSTALL_PREFIX := $(or $(PREFIX),$(CMAKE_INSTALL_PREFIX))
install: configure
	cmake --build --preset $(PRESET) -j $(JOBS) --target tavix-player
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD_DIR) $(if $(INSTALL_PREFIX),--prefix "$(INSTALL_PREFIX)")

clean:
	rm -rf build
