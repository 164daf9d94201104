# make play  — set up, build and start the game (a window when a display is
#              available, otherwise headless with the autoplay bot)
# make test  — set up, build and run the whole test suite
JOBS ?= $(shell nproc)
PRESET ?= debug
PLAY_PRESET ?= dev

.PHONY: play test deps build build-play asan tsan bench clean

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

clean:
	rm -rf build
