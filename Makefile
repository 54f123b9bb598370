# make test: install what is missing, build, run every test.
# make demo: install what is missing, build, play the demo character.
# make fuzz: build, then feed the player and the skin tool hostile input for FUZZ_MINUTES.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
TOOLCHAIN := cmake/i686-w64-mingw32.cmake

FUZZ_MINUTES ?= 10
FUZZ_JOBS ?= 1
FUZZ_SEED ?= random
# all: the player's load and the skin tool's readers; or a list, as in player,import
FUZZ_TARGETS ?= all

.PHONY: all deps configure build host test demo fuzz clean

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

# A random seed, printed first; findings and their replay commands go to
# $(BUILD)/fuzz/findings.
fuzz: build
	bash scripts/fuzz.sh $(BUILD) $(FUZZ_MINUTES) $(FUZZ_JOBS) $(FUZZ_SEED) $(FUZZ_TARGETS)

clean:
	rm -rf $(BUILD)
