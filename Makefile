# The everyday commands: `make run`, `make test`, `make build`, `make install`.
#
# `make run` and `make build` build the program alone; only `make test` configures the tests
# (LEAGUE_TESTS=ON), which need GoogleTest, and tmux for the end-to-end tests.
BUILD ?= build
CMAKE_FLAGS ?=
PREFIX ?= /usr/local

.PHONY: build run test install clean

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

build: $(BUILD)/build.ninja
	cmake --build $(BUILD) --target league_exe

run: build
	mkdir -p data
	cd data && $(abspath $(BUILD))/league

test:
	cmake -S . -B $(BUILD) -G Ninja -DLEAGUE_TESTS=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD)
	bash tests/run_tests.sh $(BUILD) 2

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

clean:
	rm -rf $(BUILD)
