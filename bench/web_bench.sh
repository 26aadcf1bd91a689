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
. scripts/web_node.sh
NODE_PATH="$web_node_modules" node bench/web_bench.cjs "$seconds" --root build-web
if [ "$window" -eq 1 ] && [ -x build/waterpark-window ]; then
  echo "the desktop window on the same machine (1280 x 720):"
  bash bench/window_bench.sh "$seconds"
fi
