#!/usr/bin/env bash
# The web build's browser test (web/test/page_test.cjs): Debian's chromium, headless with its
# software WebGL, plays the page served from 127.0.0.1 by touch. puppeteer-core (npm, at the
# version web/test/package-lock.json names) drives it; it downloads no browser. Builds the page
# first when there is none; the screenshots go to build-web/pictures/.
set -euo pipefail
cd "$(dirname "$0")/.."
[ -f build-web/index.html ] || bash scripts/web.sh --build
node_dir=build-web/node
if [ ! -d "$node_dir/node_modules/puppeteer-core" ] || ! cmp -s web/test/package-lock.json "$node_dir/package-lock.json"; then
  mkdir -p "$node_dir"
  cp web/test/package.json web/test/package-lock.json "$node_dir/"
  (cd "$node_dir" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
fi
NODE_PATH="$PWD/$node_dir/node_modules" node web/test/page_test.cjs --root build-web "$@"
