# Two commands for a fresh machine: `make run` and `make test`; `make web` and `make web-run`
# for the browser's build.
BUILD ?= build
WEB ?= build-web
JOBS ?= $(shell nproc)

.PHONY: run test build deps bench clean web web-run

deps:
	@bash scripts/install-deps

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/snake

# The page, the game's wasm and its data package in $(WEB)/page; the art is made by the
# desktop build's generator.
web: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target assets
	@bash scripts/configure-web $(WEB) $(BUILD)/assets
	@cmake --build $(WEB) -j $(JOBS)

web-run: web
	@/usr/bin/python3 tools/web/serve.py $(WEB)/page

# The tests of both builds; the desktop build then keeps the browser's up to date.
test: web
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSNAKE_WEB_DIR=$(abspath $(WEB)) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	./$(BUILD)/bench/snake_bench

clean:
	rm -rf $(BUILD) $(WEB)
