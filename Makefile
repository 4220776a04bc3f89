# The everyday commands: `make run`, `make test`, `make build`, `make install`.
#
# Each first installs what it needs and is missing (tools/packages lists it all): `make run` and
# `make build` what the program needs, `make test` what the tests need besides. `make run` and
# `make build` build the program alone; only `make test` configures the tests (LEAGUE_TESTS=ON).
BUILD ?= build
CMAKE_FLAGS ?=
PREFIX ?= /usr/local

.PHONY: build run test install clean packages test-packages

# Silent when nothing is missing.
packages:
	@bash tools/install_packages.sh program

test-packages:
	@bash tools/install_packages.sh program test

$(BUILD)/build.ninja: | packages
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

build: packages $(BUILD)/build.ninja
	cmake --build $(BUILD) --target league_exe

run: build
	mkdir -p data
	cd data && $(abspath $(BUILD))/league

test: test-packages
	cmake -S . -B $(BUILD) -G Ninja -DLEAGUE_TESTS=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD)
	bash tests/run_tests.sh $(BUILD) 2

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

clean:
	rm -rf $(BUILD)
