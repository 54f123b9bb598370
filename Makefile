# make test: install what is missing, build, run every test.
# make demo: install what is missing, build, play the demo character.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
TOOLCHAIN := cmake/i686-w64-mingw32.cmake

.PHONY: all deps configure build host test demo clean

all: build

deps:
	bash scripts/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_TOOLCHAIN_FILE=$(TOOLCHAIN) -DCMAKE_BUILD_TYPE=Release

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# Host-side tools (the demo character's pictures, the test skins), built with
# the machine's g++.
host: deps
	cmake -S tools -B $(BUILD)/host -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD)/host -j $(JOBS)

test: build host
	bash scripts/run-tests.sh $(BUILD)

# The player and zuvel-skin come from the normal build; the demo's pictures
# are in skins/demo already.
demo: build
	bash scripts/demo.sh $(BUILD)

clean:
	rm -rf $(BUILD)
