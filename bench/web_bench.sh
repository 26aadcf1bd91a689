#!/usr/bin/env bash
# The web build's cost in headless chromium (bench/web_bench.cjs), beside the desktop window's
# figure from the same machine (bench/window_bench.sh) when the window is built, unless
# --no-window (CI measures the window on its own).
#   bash bench/web_bench.sh [SECONDS] [--no-window]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-10}"
window=1
[ "${2:-}" = "--no-window" ] && window=0
[ -f build-web/index.html ] || bash scripts/web.sh --build
node_dir=build-web/node
if [ ! -d "$node_dir/node_modules/puppeteer-core" ] || ! cmp -s web/test/package-lock.json "$node_dir/package-lock.json"; then
  mkdir -p "$node_dir"
  cp web/test/package.json web/test/package-lock.json "$node_dir/"
  (cd "$node_dir" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
fi
NODE_PATH="$PWD/$node_dir/node_modules" node bench/web_bench.cjs "$seconds" --root build-web
if [ "$window" -eq 1 ] && [ -x build/waterpark-window ]; then
  echo "the desktop window on the same machine (1280 x 720):"
  bash bench/window_bench.sh "$seconds"
fi
