# Two commands for a fresh machine: `make run` and `make test`; `make web` and `make web-run`
# for the browser's build.
BUILD ?= build
WEB ?= build-web
JOBS ?= $(shell nproc)

.PHONY: run test build deps bench fuzz soak clean web web-run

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

# Every fuzz target for FUZZ_SECONDS, one after the other; what they find is kept in
# $(BUILD)/tests/fuzz_corpus, a failing input beside it.
FUZZ_SECONDS ?= 60
fuzz: build
	@test -s $(BUILD)/tests/fuzz_targets.txt || { echo "fuzz: clang++ with libFuzzer is needed"; exit 1; }
	@cd $(BUILD)/tests && for t in $$(tr ';' ' ' < fuzz_targets.txt); do \
	  echo "fuzz: $$t for $(FUZZ_SECONDS) s"; \
	  ./$${t}_fuzz -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 -artifact_prefix=$${t}- \
	    fuzz_corpus/$$t $(CURDIR)/tests/fuzz/corpus/$$t 2>&1 | grep -E "^stat::number_of_executed_units|SUMMARY|ERROR" \
	    || true; \
	  ! ls $${t}-crash-* $${t}-leak-* $${t}-timeout-* $${t}-oom-* >/dev/null 2>&1 || { echo "fuzz: $$t failed"; exit 1; }; \
	done

# A million frames of seeded random play under AddressSanitizer and UndefinedBehaviorSanitizer,
# from an empty and from a settled data directory (CTest plays a tenth of it).
SOAK_FRAMES ?= 1000000
SOAK_SEED ?= 1
soak: build
	@/usr/bin/python3 tests/soak/soak.py $(BUILD)/tests/snake_sanitized $(BUILD)/assets $(BUILD)/tests/soak-long \
	  --frames $(SOAK_FRAMES) --seed $(SOAK_SEED) --verbose

clean:
	rm -rf $(BUILD) $(WEB)
