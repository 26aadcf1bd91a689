#!/usr/bin/env bash
# The web build's browser test (web/test/page_test.cjs): Debian's chromium, headless with its
# software WebGL, plays the page served from 127.0.0.1 by touch. puppeteer-core (npm, at the
# version web/test/package-lock.json names) drives it; it downloads no browser. Builds the page
# first when there is none; the screenshots go to build-web/pictures/.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/web_node.sh
NODE_PATH="$web_node_modules" node web/test/page_test.cjs --root build-web "$@"
