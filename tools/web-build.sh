#!/usr/bin/env bash
# make web: the game for a browser, in build/web/ (index.html, orvo.js,
# orvo.wasm, orvo.data). The libraries come from tools/web-deps.sh's cache;
# the CMake build lives in build/web-cmake.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
cd "$ROOT"
JOBS="${JOBS:-8}"
DEPS="$ROOT/build/web-deps"
CMAKE_DIR="$ROOT/build/web-cmake"
OUT="$ROOT/build/web"

bash tools/web-deps.sh "$DEPS"
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

if [ ! -f "$CMAKE_DIR/build.ninja" ]; then
  emcmake cmake -S "$ROOT" -B "$CMAKE_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DORVO_DEVELOPMENT_BUILD=OFF -DORVO_BUILD_TESTS=OFF -DORVO_BUILD_BENCH=OFF \
    -DORVO_WEB_DEPS="$DEPS"
fi
cmake --build "$CMAKE_DIR" -j "$JOBS" --target orvo

mkdir -p "$OUT"
for f in orvo.js orvo.wasm orvo.data; do
  cp "$CMAKE_DIR/$f" "$OUT/$f.tmp" && mv "$OUT/$f.tmp" "$OUT/$f"
done
wasm_size=$(stat -c %s "$OUT/orvo.wasm")
data_size=$(stat -c %s "$OUT/orvo.data")
sed -e "s/@ORVO_WASM_SIZE@/$wasm_size/" -e "s/@ORVO_DATA_SIZE@/$data_size/" web/index.html > "$OUT/index.html"
echo "== web: $OUT ($(du -sh "$OUT" | cut -f1); orvo.wasm $wasm_size bytes, orvo.data $data_size bytes)"
