#!/usr/bin/env bash
# Runs every fuzz target of fuzz/ (fuzz/NAME.cpp, seeds in fuzz/corpus/NAME/) under libFuzzer
# with AddressSanitizer and UndefinedBehaviorSanitizer. Needs clang; without it, says so and
# exits 0. Builds build-san/ (scripts/sanitize.sh --build-only) when its targets are missing.
#
#   scripts/fuzz.sh                  each target for 2000 executions
#   scripts/fuzz.sh --runs 100000    each target for that many executions
#   scripts/fuzz.sh --seconds 600    each target for ten minutes
#   scripts/fuzz.sh --seconds 600 script store   only the named targets
#   scripts/fuzz.sh --runs 2000 --seed 1         the same inputs on every run (what CI runs)
#
# Inputs the fuzzer finds worth keeping go to build-san/fuzz-corpus/NAME/ (not into the
# repository); a crash leaves its input in build-san/fuzz-crashes/ and fails the script.
set -euo pipefail
cd "$(dirname "$0")/.."
limit=(-runs=2000)
seed=()
targets=()
while (($#)); do
  case "$1" in
    --runs) limit=(-runs="$2"); shift 2 ;;
    --seconds) limit=(-max_total_time="$2"); shift 2 ;;
    --seed) seed=(-seed="$2"); shift 2 ;;
    -h|--help) sed -n '2,15p' "$0"; exit 0 ;;
    *) targets+=("$1"); shift ;;
  esac
done
if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ is not installed; no fuzz targets to run"
  exit 0
fi
if ((${#targets[@]} == 0)); then
  for src in fuzz/*.cpp; do targets+=("$(basename "$src" .cpp)"); done
fi
dir=build-san
missing=0
for t in "${targets[@]}"; do [[ -x "$dir/fuzz_$t" ]] || missing=1; done
if ((missing)) || [[ -n "$(find fuzz -newer "$dir/CMakeCache.txt" -name '*.cpp' 2>/dev/null)" ]]; then
  bash scripts/sanitize.sh --build-only
fi
mkdir -p "$dir/fuzz-crashes"
export ASAN_OPTIONS="detect_leaks=1"
status=0
for t in "${targets[@]}"; do
  [[ -x "$dir/fuzz_$t" ]] || { echo "fuzz: no target fuzz_$t"; status=1; continue; }
  work="$dir/fuzz-corpus/$t"
  mkdir -p "$work" "fuzz/corpus/$t"
  log="$dir/fuzz-$t.log"
  # A temporary folder of the target's own: what the target leaves in it is a fault too.
  scratch="$dir/fuzz-tmp/$t"
  rm -rf "$scratch"
  mkdir -p "$scratch"
  # The scratch corpus comes first, so the fuzzer adds to it and leaves the seeds alone.
  if TMPDIR="$PWD/$scratch" "$dir/fuzz_$t" "${limit[@]}" "${seed[@]}" -timeout=20 -rss_limit_mb=4096 \
       -print_final_stats=1 -artifact_prefix="$dir/fuzz-crashes/$t-" "$work" "fuzz/corpus/$t" >"$log" 2>&1; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
    if [[ -n "$(ls -A "$scratch")" ]]; then
      echo "fuzz: $t: FAILED: left behind in its temporary folder: $(ls -A "$scratch" | head -5 | tr '\n' ' ')"
      status=1
    else
      echo "fuzz: $t: $runs executions, no crash"
    fi
  else
    echo "fuzz: $t: FAILED (log: $log)"
    tail -n 40 "$log"
    status=1
  fi
done
exit $status
