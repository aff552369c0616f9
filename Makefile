# Entry points for a newcomer: `make run` plays the game, `make test` runs every test.
# Both install what they need first (scripts/setup.sh, idempotent).

PRESET ?= debug
RUN_PRESET ?= release
JOBS ?= $(shell nproc)
BUILD = build/$(PRESET)
RUN_BUILD = build/$(RUN_PRESET)

.PHONY: all setup configure build test run report bench fuzz soak clean format web web-run web-test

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

# The economy report of many autoplay players (release build), e.g.
#   make report ARGS="--players 8 --minutes 60 --out /tmp/r8"
report: setup
	@cmake --preset $(RUN_PRESET) >/dev/null
	@cmake --build --preset $(RUN_PRESET) --target game_app -j $(JOBS)
	@$(RUN_BUILD)/apps/game/game report $(ARGS)

bench: setup
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)
	@bash scripts/bench.sh build/release/bench

# Every libFuzzer target for FUZZ_SECONDS each (clang, preset fuzz).
FUZZ_SECONDS ?= 60
fuzz: setup
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz --target fuzz_targets -j $(JOBS)
	@bash scripts/fuzz.sh build/fuzz/tests/reliability/fuzz $(FUZZ_SECONDS)

# An hour of game time of autoplay under AddressSanitizer and UBSan (preset asan).
soak: setup
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan --target reliability_tests game_app -j $(JOBS)
	@cd build/asan && PROJECT_SOAK=1 ctest --output-on-failure -L soak --timeout 3600

# The browser build (build/web/apps/web/game.html): Debian's emscripten, the C
# libraries built from Debian's source packages (cached in build/web-deps).
web:
	@bash scripts/setup.sh web
	@bash scripts/web/build.sh

# Serves the page and the dev services on loopback and prints the address.
web-run: web
	@cmake --preset $(PRESET) >/dev/null
	@cmake --build --preset $(PRESET) --target devservices_app -j $(JOBS)
	@bash scripts/web/run.sh $(BUILD)/apps/devservices/devservices build/web/apps/web

# The page played in headless Chromium: a new player to the hub, a reload keeps the record.
web-test: web
	@cmake --preset $(PRESET) >/dev/null
	@cmake --build --preset $(PRESET) --target devservices_app -j $(JOBS)
	@bash scripts/web/test.sh $(BUILD)/apps/devservices/devservices build/web/apps/web build/web-test

clean:
	rm -rf build

format:
	@git ls-files '*.h' '*.cpp' | xargs clang-format -i
