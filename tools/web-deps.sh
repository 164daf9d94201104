#!/usr/bin/env bash
# The web build's libraries: SDL 2, Bullet, SQLite and libsndfile at the
# versions of the desktop build, built from Debian's own source packages with
# emscripten, once, into a cache under build/ (reused while it is complete).
#
#   tools/web-deps.sh [CACHE_DIR]      (default build/web-deps)
#
# Installs the toolchain first (tools/setup-deps.sh --web). Sources come
# only from Debian's archive, through a deb-src list of our own that names
# the same mirrors as the machine's apt sources; every file is checked
# against the checksums of its signed .dsc before it is unpacked.
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
CACHE="${1:-$ROOT/build/web-deps}"
JOBS="${JOBS:-8}"
mkdir -p "$CACHE"
CACHE="$(cd "$CACHE" && pwd)"
PREFIX="$CACHE/prefix"
APT="$CACHE/apt"

bash "$ROOT/tools/setup-deps.sh" --web

# emscripten's optimiser needs Debian's acorn.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

# The desktop build's -dev package decides the version of each source
# package: the same code on both sides.
#   source package | binary package the desktop links
LIBS=(
  "libsdl2:libsdl2-dev"
  "bullet:libbullet-dev"
  "sqlite3:libsqlite3-dev"
  "libsndfile:libsndfile1-dev"
)

source_version() {  # binary package -> version of its source package, if installed
  dpkg-query -W -f='${source:Version}' "$1" 2>/dev/null || true
}

stamp_of() { echo "$CACHE/stamps/$1"; }

# ---------------------------------------------------------------------------
# A deb-src list of our own (the machine's lists stay as they are).
apt_src() {
  apt-get -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$APT/sources.list.d" \
    -o Dir::State::Lists="$APT/lists" -o Dir::Cache="$APT/cache" -o APT::Sandbox::User=root "$@"
}

prepare_apt() {
  [ -f "$APT/updated" ] && return 0
  mkdir -p "$APT/sources.list.d" "$APT/lists/partial" "$APT/cache/archives/partial"
  rm -f "$APT/sources.list.d/"*
  local n=0 f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    n=$((n + 1))
    sed -E 's/^Types:.*/Types: deb-src/' "$f" > "$APT/sources.list.d/src$n.sources"
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    n=$((n + 1))
    grep -E '^[[:space:]]*deb[[:space:]]' "$f" | sed -E 's/^([[:space:]]*)deb([[:space:]])/\1deb-src\2/' \
      > "$APT/sources.list.d/src$n.list" || true
  done
  echo "== web deps: reading Debian's source indexes"
  apt_src update -qq
  touch "$APT/updated"
}

# Checks every file a .dsc names against its SHA-256.
check_dsc() {
  local dsc="$1" dir
  dir="$(dirname "$dsc")"
  local lines
  lines="$(awk '/^Checksums-Sha256:/{on=1; next} /^[^ ]/{on=0} on && NF==3 {print $1 "  " $3}' "$dsc")"
  if [ -z "$lines" ]; then
    echo "web deps: $dsc names no SHA-256 checksums" >&2
    return 1
  fi
  (cd "$dir" && echo "$lines" | sha256sum --check --quiet --strict -) || {
    echo "web deps: a file of $(basename "$dsc") does not match its checksum" >&2
    return 1
  }
}

# Fetches and unpacks one source package; prints the unpacked folder.
fetch_source() {
  local pkg="$1" version="$2"
  local dir="$CACHE/src/$pkg-$version"
  if [ -f "$dir/.unpacked" ]; then echo "$dir"; return 0; fi
  prepare_apt >&2
  local dl="$CACHE/src/download-$pkg"
  rm -rf "$dl" "$dir"
  mkdir -p "$dl"
  echo "== web deps: fetching the source package $pkg ${version:-(candidate)}" >&2
  (cd "$dl" && apt_src source --download-only -qq "$pkg${version:+=$version}" >&2)
  local dsc
  dsc="$(ls "$dl"/*.dsc | head -n 1)"
  check_dsc "$dsc" >&2
  # apt checked the .dsc against the signed index; dpkg-source checks the
  # files against the .dsc again and applies Debian's patches.
  # (Its signature warning is expected: Debian's keyring is not installed.)
  dpkg-source -x "$dsc" "$dir" >"$dl/dpkg-source.log" 2>&1 || { cat "$dl/dpkg-source.log" >&2; return 1; }
  touch "$dir/.unpacked"
  echo "$dir"
}

# ---------------------------------------------------------------------------
build_libsdl2() {
  local src="$1" b="$CACHE/build/libsdl2"
  rm -rf "$b"
  # No threads: the page must run from a static host without cross-origin
  # isolation, where a threaded module cannot start.
  emcmake cmake -S "$src" -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF >"$b.log" 2>&1 \
    || { tail -n 30 "$b.log"; return 1; }
  cmake --build "$b" -j "$JOBS" >>"$b.log" 2>&1 || { tail -n 30 "$b.log"; return 1; }
  cmake --install "$b" >>"$b.log" 2>&1
}

build_bullet() {
  local src="$1" b="$CACHE/build/bullet"
  rm -rf "$b"
  emcmake cmake -S "$src" -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
    -DBUILD_SHARED_LIBS=OFF -DUSE_DOUBLE_PRECISION=OFF -DBUILD_BULLET3=OFF -DBUILD_EXTRAS=OFF \
    -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_UNIT_TESTS=OFF \
    -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DINSTALL_LIBS=ON \
    -DUSE_GRAPHICAL_BENCHMARK=OFF -DUSE_GLUT=OFF >"$b.log" 2>&1 || { tail -n 30 "$b.log"; return 1; }
  cmake --build "$b" -j "$JOBS" --target BulletDynamics BulletCollision LinearMath >>"$b.log" 2>&1 \
    || { tail -n 30 "$b.log"; return 1; }
  mkdir -p "$PREFIX/lib" "$PREFIX/include/bullet"
  cp "$b"/src/BulletDynamics/libBulletDynamics.a "$b"/src/BulletCollision/libBulletCollision.a \
    "$b"/src/LinearMath/libLinearMath.a "$PREFIX/lib/"
  # The headers as Debian installs them (under include/bullet).
  (cd "$src/src" && find . -name '*.h' -print0 | cpio -0pdm --quiet "$PREFIX/include/bullet")
}

build_sqlite3() {
  local src="$1" b="$CACHE/build/sqlite3"
  rm -rf "$b"
  mkdir -p "$b"
  # The source package has no amalgamation: its makefile (with tclsh)
  # writes sqlite3.c, which is then compiled for the web alone.
  (cd "$b" && "$src/configure" --disable-tcl --disable-readline >"$b.log" 2>&1 &&
     make sqlite3.c >>"$b.log" 2>&1) || { tail -n 30 "$b.log"; return 1; }
  # One thread, no extensions to load; WAL without shared memory needs the
  # exclusive locking mode the store asks for where there is no mmap.
  (cd "$b" && emcc -O2 -c sqlite3.c -o sqlite3.o -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
     -DSQLITE_DEFAULT_FOREIGN_KEYS=0 -DSQLITE_DQS=0 >>"$b.log" 2>&1 &&
     emar rcs libsqlite3.a sqlite3.o) || { tail -n 30 "$b.log"; return 1; }
  mkdir -p "$PREFIX/lib" "$PREFIX/include"
  cp "$b/libsqlite3.a" "$PREFIX/lib/"
  cp "$b/sqlite3.h" "$b/sqlite3ext.h" "$PREFIX/include/"
}

build_libsndfile() {
  local src="$1" b="$CACHE/build/libsndfile"
  rm -rf "$b"
  # The game's clips are WAV: no external codecs.
  emcmake cmake -S "$src" -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
    -DBUILD_SHARED_LIBS=OFF -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_TESTING=OFF \
    -DENABLE_EXTERNAL_LIBS=OFF -DENABLE_MPEG=OFF -DENABLE_CPACK=OFF -DENABLE_PACKAGE_CONFIG=OFF \
    -DINSTALL_PKGCONFIG_MODULE=OFF -DINSTALL_MANPAGES=OFF >"$b.log" 2>&1 || { tail -n 30 "$b.log"; return 1; }
  cmake --build "$b" -j "$JOBS" >>"$b.log" 2>&1 || { tail -n 30 "$b.log"; return 1; }
  cmake --install "$b" >>"$b.log" 2>&1
}

# ---------------------------------------------------------------------------
mkdir -p "$CACHE/stamps" "$CACHE/build" "$CACHE/src" "$PREFIX"
for entry in "${LIBS[@]}"; do
  pkg="${entry%%:*}"
  bin="${entry#*:}"
  version="$(source_version "$bin")"
  stamp="$(stamp_of "$pkg")"
  want="$pkg ${version:-candidate}"
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$want" ]; then continue; fi
  src="$(fetch_source "$pkg" "$version")"
  echo "== web deps: building $pkg ${version:-(candidate)} with emscripten"
  start=$(date +%s)
  "build_${pkg//-/_}" "$src"
  echo "$want" > "$stamp"
  echo "== web deps: $pkg built in $(( $(date +%s) - start )) s"
done

# Header-only Debian libraries through links of their own: never the whole
# of /usr/include, whose glibc headers would shadow emscripten's.
INC="$CACHE/include"
mkdir -p "$INC"
for name in nlohmann spdlog fmt CLI stb; do
  if [ ! -e "/usr/include/$name" ]; then
    echo "web deps: /usr/include/$name is missing (see tools/setup-deps.sh)" >&2
    exit 1
  fi
  ln -sfn "/usr/include/$name" "$INC/$name"
done
echo "== web deps: ready in $CACHE"
