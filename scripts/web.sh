#!/usr/bin/env bash
# The game in the browser: installs what is missing (scripts/setup.sh --web), builds the
# libraries for the web from Debian's source packages once (scripts/web_deps.sh, kept in
# build-web/deps), builds the page into build-web/ and serves it on http://127.0.0.1:8080/.
#
#   bash scripts/web.sh                       build, then serve on 127.0.0.1:8080
#   bash scripts/web.sh --port 9000           another port
#   bash scripts/web.sh --host 0.0.0.0        serve to the network too (a phone on the same Wi-Fi)
#   bash scripts/web.sh --build               only build (build-web/index.html beside the .wasm)
set -euo pipefail
cd "$(dirname "$0")/.."
build_only=0
port=8080
host=127.0.0.1
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build_only=1 ;;
    --port) port=${2:?--port needs a number}; shift ;;
    --host) host=${2:?--host needs an address}; shift ;;
    *) echo "web: unknown option $1 (--build, --port N, --host ADDRESS)" >&2; exit 2 ;;
  esac
  shift
done
case "$port" in ''|*[!0-9]*) echo "web: --port $port is not a port number" >&2; exit 2 ;; esac

bash scripts/setup.sh --web
# Debian's emscripten finds its own Node.js modules there, whichever node runs it.
export NODE_PATH=/usr/share/nodejs
jobs=${WEB_JOBS:-$(nproc)}
bash scripts/web_deps.sh build-web
emcmake cmake -S . -B build-web/cmake -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-web/cmake -j"$jobs"

# What a phone downloads, packed as the server sends it (gzip -9).
total=0
total_gz=0
for f in index.html waterpark.js waterpark.wasm waterpark.data; do
  raw=$(stat -c %s "build-web/$f")
  gz=$(gzip -9 -c "build-web/$f" | wc -c)
  total=$((total + raw))
  total_gz=$((total_gz + gz))
  printf 'web: %-15s %9d bytes, %9d packed\n' "$f" "$raw" "$gz"
done
printf 'web: the page loads %d bytes (%d unpacked)\n' "$total_gz" "$total"

[ "$build_only" -eq 1 ] && exit 0
exec node web/serve.mjs --root build-web --port "$port" --host "$host"
