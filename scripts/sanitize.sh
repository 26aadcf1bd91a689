#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer into build-san/ and runs
# the whole test suite there; any sanitizer report fails the test that caused it.
# With clang present the same build also holds the fuzz targets of fuzz/ (scripts/fuzz.sh).
# Usage: scripts/sanitize.sh [--build-only]
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build-san
flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DWATERPARK_SANITIZE=ON -DWATERPARK_BENCH=OFF)
if command -v clang++ >/dev/null; then
  flags+=(-DCMAKE_CXX_COMPILER=clang++ -DWATERPARK_FUZZ=ON)
fi
cmake -S . -B "$dir" "${flags[@]}" >/dev/null
cmake --build "$dir" -j"$(nproc)"
[[ "${1:-}" == --build-only ]] && exit 0
# halt_on_error and a non-zero exit code make every report a failed test, leaks included.
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:abort_on_error=0:exitcode=66"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:exitcode=67"
ctest --test-dir "$dir" --output-on-failure -j"$(nproc)"
