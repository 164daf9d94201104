# make play  — set up, build and start the game (a window when a display is
#              available, otherwise headless with the autoplay bot)
# make test  — set up, build and run the whole test suite
# make soak  — long headless autoplay runs (dev build) on a few seeds from
#              fresh data folders; fails on a stall or when peak memory grows
#              more than 10 % after the first 100 levels (SOAK_LEVELS,
#              SOAK_SEEDS, SOAK_JOBS; not part of make test)
# make fuzz  — build the libFuzzer targets (fuzz/), run each over its seed
#              corpus; FUZZ_SECONDS=N then fuzzes each for N seconds
# make web   — the game for a browser in build/web/ (emscripten; libraries
#              from Debian's source packages, cached in build/web-deps)
# make web-test  — drive build/web in headless Chromium (web/test/)
# make web-serve — serve build/web on 127.0.0.1 and print the port
JOBS ?= $(shell nproc)
PRESET ?= debug
PLAY_PRESET ?= dev

FUZZ_SECONDS ?= 0
FUZZ_TARGETS = $(sort $(basename $(notdir $(wildcard fuzz/fuzz_*.cpp))))

SOAK_LEVELS ?= 10000
SOAK_SEEDS ?= 1,42,7
SOAK_JOBS ?= 3

.PHONY: play test deps build build-play asan tsan bench fuzz soak clean web web-test web-serve

deps:
	@bash tools/setup-deps.sh

build/$(PRESET)/build.ninja: | deps
	cmake --preset $(PRESET)

build: deps build/$(PRESET)/build.ninja
	cmake --build build/$(PRESET) -j $(JOBS)

test: build
	cd build/$(PRESET) && ctest -j $(JOBS) --output-on-failure --timeout 300

build/$(PLAY_PRESET)/build.ninja: | deps
	cmake --preset $(PLAY_PRESET)

build-play: deps build/$(PLAY_PRESET)/build.ninja
	cmake --build build/$(PLAY_PRESET) -j $(JOBS) --target orvo

play: build-play
	@bash tools/play.sh build/$(PLAY_PRESET)/orvo

asan: deps
	@[ -f build/asan/build.ninja ] || cmake --preset asan
	cmake --build build/asan -j $(JOBS)
	cd build/asan && ASAN_OPTIONS=detect_leaks=0 ctest -j $(JOBS) --output-on-failure --timeout 600

tsan: deps
	@[ -f build/tsan/build.ninja ] || cmake --preset tsan
	cmake --build build/tsan -j $(JOBS)
	cd build/tsan && ctest -j $(JOBS) --output-on-failure --timeout 600

bench: deps build/$(PLAY_PRESET)/build.ninja
	cmake --build build/$(PLAY_PRESET) -j $(JOBS)

soak: build-play
	python3 tools/soak.py --exe build/$(PLAY_PRESET)/orvo --levels $(SOAK_LEVELS) --seeds $(SOAK_SEEDS) \
	  --jobs $(SOAK_JOBS) --log-dir build/soak

# New inputs and crash files go under build/fuzz; fuzz/corpus/ is only read.
fuzz: deps
	@[ -f build/fuzz/build.ninja ] || cmake --preset fuzz
	cmake --build build/fuzz -j $(JOBS)
	@set -e; for t in $(FUZZ_TARGETS); do \
	  echo "== $$t: seed corpus"; \
	  mkdir -p build/fuzz/artifacts/$$t; \
	  build/fuzz/$$t -runs=0 -artifact_prefix=build/fuzz/artifacts/$$t/ fuzz/corpus/$$t; \
	done
	@set -e; if [ "$(FUZZ_SECONDS)" -gt 0 ]; then for t in $(FUZZ_TARGETS); do \
	  echo "== $$t: fuzzing for $(FUZZ_SECONDS) s"; \
	  mkdir -p build/fuzz/corpus/$$t build/fuzz/artifacts/$$t; \
	  dict=; [ -f fuzz/$$t.dict ] && dict=-dict=fuzz/$$t.dict; \
	  build/fuzz/$$t -max_total_time=$(FUZZ_SECONDS) -timeout=10 -print_final_stats=1 $$dict \
	    -artifact_prefix=build/fuzz/artifacts/$$t/ build/fuzz/corpus/$$t fuzz/corpus/$$t; \
	done; fi

web:
	@JOBS=$(JOBS) bash tools/web-build.sh

web/test/node_modules/.package-lock.json: web/test/package.json web/test/package-lock.json
	cd web/test && npm ci --no-audit --no-fund

web-test: web web/test/node_modules/.package-lock.json
	cd web/test && node run.mjs ../../build/web

web-serve:
	@[ -f build/web/index.html ] || $(MAKE) web
	node web/serve.mjs build/web $(PORT)

clean:
	rm -rf build
