#!/usr/bin/env bash
# Installs, builds and plays the built-in tour of a typical visit (extra arguments go to the tour).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
exec ./build/waterpark tour "$@"
