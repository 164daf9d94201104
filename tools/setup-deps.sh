#!/usr/bin/env bash
# Installs the Debian packages the build needs. As root it installs what is
# missing with apt-get; otherwise it prints the one command to run and fails.
#   tools/setup-deps.sh          the desktop build and its tests
#   tools/setup-deps.sh --web    the web build's toolchain and browser (make web)
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  # the engine layer's libraries (fmt formats the log lines, spdlog writes them)
  libsdl2-dev libepoxy-dev libbullet-dev libopenal-dev libsndfile1-dev
  libsqlite3-dev nlohmann-json3-dev libstb-dev libspdlog-dev libfmt-dev libcli11-dev libcpp-httplib-dev
  # tests and benchmarks; glslangValidator checks the shaders for GL core and GL ES
  libgtest-dev libgmock-dev libbenchmark-dev glslang-tools
  # make fuzz: clang, its libFuzzer and sanitizer runtimes, llvm-symbolizer for readable reports
  clang libclang-rt-14-dev llvm
  # rendering without a GPU (Mesa's llvmpipe), and a window without a display (xvfb-run)
  libgl1-mesa-dri xvfb xauth
)

# Kept apart: Chromium and emscripten are large and only the web build needs
# them. tcl writes SQLite's amalgamation; dpkg-dev unpacks source packages;
# cpio copies Bullet's headers.
WEB_PACKAGES=(
  emscripten node-acorn nodejs chromium tcl dpkg-dev cpio cmake ninja-build
  nlohmann-json3-dev libspdlog-dev libfmt-dev libcli11-dev libstb-dev
  fonts-dejavu-core fonts-wqy-microhei
)
if [ "${1:-}" = "--web" ]; then
  PACKAGES=("${WEB_PACKAGES[@]}")
  # Some machines carry a Node.js with its own npm; Debian's npm is only
  # wanted where there is none.
  command -v npm >/dev/null 2>&1 || PACKAGES+=(npm)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y --no-install-recommends "${missing[@]}"
else
  echo "Missing Debian packages. Run:"
  echo "  sudo apt-get install -y --no-install-recommends ${missing[*]}"
  exit 1
fi
