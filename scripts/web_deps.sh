#!/usr/bin/env bash
# Builds the web build's libraries (zlib, libpng, SQLite, Bullet, SDL2, Dear ImGui) for
# WebAssembly with Debian's emscripten, from Debian's own source packages. The sources come
# through `apt-get source` on a source list and apt state kept under build-web/apt, so the
# machine's apt configuration is left as it is (only its mirror's address is read). What is
# built is kept in build-web/deps and built again only when this script changes (or the folder
# is removed): a build that finds them reads no package index and needs no network.
# nlohmann-json and CLI11 are header-only: their Debian headers are used as installed.
set -euo pipefail
out=${1:?usage: web_deps.sh BUILD_WEB_DIR}
mkdir -p "$out"
out=$(cd "$out" && pwd)
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
jobs=${WEB_JOBS:-$(nproc)}
prefix=$out/deps
packages=(zlib libpng1.6 sqlite3 bullet libsdl2 imgui)

apt_dir=$out/apt
apt_opts=(-o "Dir::Etc::sourcelist=$apt_dir/sources.list" -o "Dir::Etc::sourceparts=-"
          -o "Dir::State=$apt_dir/state" -o "Dir::State::Lists=$apt_dir/lists"
          -o "Dir::Cache=$apt_dir/cache" -o "Dir::Etc::Preferences=$apt_dir/preferences"
          -o "Dir::Etc::PreferencesParts=$apt_dir/preferences.d" -o "Debug::NoLocking=1")
# apt drops to its own user to download; that user cannot write into a folder of ours.
[ "$(id -u)" -ne 0 ] || apt_opts+=(-o "APT::Sandbox::User=root")

# The suite the machine itself runs, so the libraries are the versions its -dev packages have.
suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
mkdir -p "$apt_dir"/{state,lists/partial,cache/archives/partial,preferences.d}
# The mirror the machine's own apt sources name for Debian's main archive (read, never changed).
mirror=${WEB_DEBIAN_MIRROR:-}
if [ -z "$mirror" ]; then
  mirror=$(cat /etc/apt/sources.list.d/*.sources 2>/dev/null |
           awk '/^URIs:/ {for (i = 2; i <= NF; i++) if ($i ~ /\/debian\/?$/) {print $i; exit}}')
fi
if [ -z "$mirror" ]; then
  mirror=$(grep -hE '^deb(-src)? ' /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
           sed -E 's/\[[^]]*\] //' | awk '$2 ~ /\/debian\/?$/ {print $2; exit}')
fi
[ -n "$mirror" ] || { echo "web deps: no Debian mirror in the machine's apt sources; set WEB_DEBIAN_MIRROR" >&2; exit 1; }
sources="deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] ${mirror%/} $suite main"
if [ ! -f "$apt_dir/sources.list" ] || [ "$(cat "$apt_dir/sources.list")" != "$sources" ]; then
  echo "$sources" >"$apt_dir/sources.list"
  rm -f "$apt_dir/lists/"*Sources* 2>/dev/null || true
fi

recipe=$(sha256sum "$0" | cut -c1-16)
stamp=$prefix/.built
# The cache holds while the recipe is the same and every package's source is still there; the
# index is read again only when something has to be built.
if [ -f "$stamp" ] && [ "$(head -1 "$stamp")" = "recipe $recipe" ]; then
  echo "web deps: cached in $prefix ($(tail -n +2 "$stamp" | tr '\n' ' '))"
  exit 0
fi

echo "web deps: reading the $suite source index"
apt-get "${apt_opts[@]}" -qq update
src_dir=$out/src
mkdir -p "$src_dir"
versions=()
declare -A dirs  # each package's unpacked source, of exactly the version the index names
for p in "${packages[@]}"; do
  v=$(apt-cache "${apt_opts[@]}" showsrc "$p" | awk '/^Version:/ {print $2; exit}')
  [ -n "$v" ] || { echo "web deps: no source package $p in $suite" >&2; exit 1; }
  versions+=("$p=$v")
  upstream=${v#*:}
  upstream=${upstream%-*}
  if ! ls -d "$src_dir/$p-$upstream" >/dev/null 2>&1; then
    echo "web deps: fetching the source of $p $v"
    (cd "$src_dir" && apt-get "${apt_opts[@]}" -qq source "$p=$v" >/dev/null)
  fi
  dirs[$p]=$src_dir/$p-$upstream
done
dir_of() { echo "${dirs[$1]}"; }

rm -rf "$prefix"
mkdir -p "$prefix/include" "$prefix/lib" "$out/obj"
cflags=(-O2 -g0)

# Compiles the listed sources in parallel and archives them as lib$1.a.
archive() {
  local name=$1 compiler=$2
  shift 2
  local obj=$out/obj/$name
  rm -rf "$obj"
  mkdir -p "$obj"
  printf '%s\n' "${@}" | grep -v '^-' | xargs -P "$jobs" -I{} sh -c \
    'f="$1"; shift; o="'"$obj"'/$(echo "$f" | tr / _).o"; exec "$@" -c "$f" -o "$o"' _ {} \
    "$compiler" "${cflags[@]}" $(printf '%s\n' "${@}" | grep '^-' | tr '\n' ' ')
  emar rcs "$prefix/lib/lib$name.a" "$obj"/*.o
}

echo "web deps: zlib"
z=$(dir_of zlib)
archive z emcc -DZ_HAVE_UNISTD_H -I"$z" "$z"/{adler32,compress,crc32,deflate,gzclose,gzlib,gzread,gzwrite,infback,inffast,inflate,inftrees,trees,uncompr,zutil}.c
cp "$z"/zlib.h "$z"/zconf.h "$prefix/include/"

echo "web deps: libpng"
p=$(dir_of libpng1.6)
cp "$p/scripts/pnglibconf.h.prebuilt" "$prefix/include/pnglibconf.h"
archive png emcc -I"$prefix/include" -I"$p" "$p"/{png,pngerror,pngget,pngmem,pngpread,pngread,pngrio,pngrtran,pngrutil,pngset,pngtrans,pngwio,pngwrite,pngwtran,pngwutil}.c
cp "$p"/png.h "$p"/pngconf.h "$prefix/include/"

echo "web deps: SQLite (its amalgamation made by its own build, with the machine's compiler)"
s=$(dir_of sqlite3)
if [ ! -f "$s/bld/sqlite3.c" ]; then
  mkdir -p "$s/bld"
  (cd "$s/bld" && ../configure --disable-tcl -q >/dev/null && make -s -j"$jobs" sqlite3.c >/dev/null)
fi
# One thread, no loadable extensions, no write-ahead log: the page has none of them, and with
# a rollback journal the file alone holds every commit once it returns (the page keeps it).
archive sqlite3 emcc -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_OMIT_WAL -DSQLITE_DQS=0 "$s/bld/sqlite3.c"
cp "$s/bld/sqlite3.h" "$prefix/include/"

echo "web deps: Bullet"
b=$(dir_of bullet)
mapfile -t bullet_sources < <(find "$b/src/LinearMath" "$b/src/BulletCollision" "$b/src/BulletDynamics" -name '*.cpp' | sort)
cflags=(-O2 -g0 -fno-exceptions)
archive bullet em++ -I"$b/src" "${bullet_sources[@]}"
cflags=(-O2 -g0)
mkdir -p "$prefix/include/bullet"
(cd "$b/src" && find LinearMath BulletCollision BulletDynamics -name '*.h' -exec cp --parents {} "$prefix/include/bullet/" \; &&
 cp btBulletCollisionCommon.h btBulletDynamicsCommon.h "$prefix/include/bullet/")

echo "web deps: SDL2 (its emscripten back ends for video, input and audio)"
sdl=$(dir_of libsdl2)
rm -rf "$out/obj/sdl2-build"
emcmake cmake -S "$sdl" -B "$out/obj/sdl2-build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF >/dev/null
cmake --build "$out/obj/sdl2-build" -j"$jobs" >/dev/null
cmake --install "$out/obj/sdl2-build" >/dev/null

echo "web deps: Dear ImGui (with its SDL2 and OpenGL ES 3 back ends)"
i=$(dir_of imgui)
archive imgui em++ -I"$i" -I"$prefix/include/SDL2" -DIMGUI_IMPL_OPENGL_ES3 \
  "$i"/{imgui,imgui_draw,imgui_tables,imgui_widgets}.cpp "$i"/backends/imgui_impl_{sdl,opengl3}.cpp
mkdir -p "$prefix/include/imgui/backends"
cp "$i"/*.h "$prefix/include/imgui/"
cp "$i"/backends/imgui_impl_{sdl,opengl3}.h "$i"/backends/imgui_impl_opengl3_loader.h "$prefix/include/imgui/backends/" 2>/dev/null ||
  cp "$i"/backends/imgui_impl_{sdl,opengl3}.h "$prefix/include/imgui/backends/"

rm -rf "$out/obj"
{ echo "recipe $recipe"; printf '%s\n' "${versions[@]}"; } >"$stamp"
echo "web deps: built into $prefix"
