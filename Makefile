# Entry points for a newcomer: `make run` plays the game, `make test` runs every test.
# Both install what they need first (scripts/setup.sh, idempotent).

PRESET ?= debug
RUN_PRESET ?= release
JOBS ?= $(shell nproc)
BUILD = build/$(PRESET)
RUN_BUILD = build/$(RUN_PRESET)

.PHONY: all setup configure build test run bench fuzz clean format

all: build

setup:
	@bash scripts/setup.sh

configure: setup
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build --preset $(PRESET) -j $(JOBS)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 900

run: setup
	@cmake --preset $(RUN_PRESET) >/dev/null
	@cmake --build --preset $(RUN_PRESET) -j $(JOBS)
	@bash scripts/run.sh $(RUN_BUILD)/apps/game/game $(ARGS)

bench: setup
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)
	@bash scripts/bench.sh build/release/bench

clean:
	rm -rf build

format:
	@git ls-files '*.h' '*.cpp' | xargs clang-format -i
