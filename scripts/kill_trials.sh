#!/usr/bin/env bash
# Kill trials: plays a scenario that earns coins and buys skins against a data folder, kills the
# program with SIGKILL (at a random instant, or right after its N-th commit), reopens the store
# and checks it:
#   - it opens without being moved aside;
#   - it holds exactly what the commits reported before the kill left (the one commit under way
#     at the kill may be there whole, or not at all): no write reported is lost, none is torn;
#   - nothing impossible: the balance never above the coins earned, coins taken only together
#     with the skin they paid for, a skin owned only in the commit that paid for it.
# The program reports each commit through WATERPARK_STORE_TRACE and is killed at a commit
# through WATERPARK_STORE_KILL (see src/engine/store.cpp). Two negative controls, killed just
# before a commit already reported, must be caught by the checker, or the trials fail.
#
#   scripts/kill_trials.sh          40 trials (CI)
#   scripts/kill_trials.sh 1000     a thousand
# WATERPARK_BIN picks the program (default build/waterpark).
set -euo pipefail
cd "$(dirname "$0")/.."
trials=${1:-40}
bin=${WATERPARK_BIN:-build/waterpark}
[[ -x "$bin" ]] || { echo "kill trials: no program at $bin (build first)"; exit 2; }
command -v sqlite3 >/dev/null || { echo "kill trials: needs the sqlite3 program (scripts/setup.sh)"; exit 2; }
work=$(mktemp -d "${TMPDIR:-/tmp}/waterpark-kill-XXXXXX")
trap 'rm -rf "$work"' EXIT

# The scenario: into the character selection, then every skin of every character bought with
# coins from the video store's first slot (one video a reward), as a player would. The prices
# and the reward come from the program's own table.
table=$("$bin" prices) || { echo "kill trials: $bin prices failed"; exit 2; }
priceOf() { sed -n "s/^$1 = //p" <<<"$table"; }
read -r slotVideos slotCoins <<<"$(priceOf "store slot 1")"
((slotVideos == 1)) || { echo "kill trials: the store's first slot needs $slotVideos videos, the scenario one"; exit 2; }
scenario="$work/scenario.txt"
{
  echo "wait 3.5"
  echo "press PlayButton"
  echo "wait 4.5"
  cash=0
  for k in 0 1 2 3 4 5 6; do
    read -r -a p <<<"$(priceOf "skins $k")"
    echo "press CharacterButton$k"
    for s in 1 2 3; do
      echo "press Kid${k}SkinButton$s"
      if ((cash < p[s])); then
        echo "press BuySkinButton"
        echo "wait 0.1"
        while ((cash < p[s])); do
          echo "press WatchVideoButton1"
          echo "wait 1"
          cash=$((cash + slotCoins))
        done
        echo "press CloseStoreButton"
      fi
      echo "press BuySkinButton"
      cash=$((cash - p[s]))
      echo "expect key Kid${k}Skin$s 1"
      echo "expect key Cash $cash"
    done
  done
} >"$scenario"
echo "frames 1" >"$work/reopen.txt"

# Checks one killed run's folder against its trace; prints what is wrong, fails if anything is.
check() {
  local data=$1 trace=$2 out
  if ! out=$("$bin" --data-dir "$data" run "$work/reopen.txt" 2>&1) || grep -q "moved it to\|could not" <<<"$out" ||
     compgen -G "$data/progress.db.corrupt-*" >/dev/null; then
    echo "the store did not reopen cleanly: $(grep -m1 "error\|waterpark:" <<<"$out")"
    return 1
  fi
  sqlite3 -batch -noheader -separator $'\t' "$data/progress.db" "SELECT key, type, value FROM kv ORDER BY key" \
    >"$data/dump.txt"
  awk -F'\t' '
    function unescape(s) { gsub(/\\t/, "\t", s); gsub(/\\n/, "\n", s); gsub(/\\\\/, "\\", s); return s }
    function apply(state, c,   j) { for (j = 1; j <= count[c]; j++) state[key[c, j]] = value[c, j] }
    function same(a, b,   x) {
      for (x in a) if (!(x in b) || a[x] != b[x]) return 0
      for (x in b) if (!(x in a)) return 0
      return 1
    }
    function diff(a, b,   x, out) {
      out = ""
      for (x in a) if (!(x in b)) out = out " " x " missing;"; else if (a[x] != b[x]) out = out " " x " is " b[x] " not " a[x] ";"
      for (x in b) if (!(x in a)) out = out " " x " unexpected;"
      return out
    }
    FNR == NR {
      if (NF == 2 && $2 == "committed") { if ($1 + 0 > last) last = $1 + 0; next }
      c = $1 + 0; count[c]++; key[c, count[c]] = unescape($2); value[c, count[c]] = $3 "\t" unescape($4)
      next
    }
    { stored[$1] = $2 "\t" $3 }
    END {
      for (c = 1; c <= last; c++) apply(reported, c)
      for (x in reported) withNext[x] = reported[x]
      apply(withNext, last + 1)
      if (!same(reported, stored) && !(count[last + 1] > 0 && same(withNext, stored))) {
        print "after " last " reported commits the store differs:" diff(reported, stored); bad = 1
      }
      # The trace itself, commit by commit up to the one under way: coins only ever go with a skin.
      cash = 0; earned = 0
      for (c = 1; c <= last + 1 && c in count; c++) {
        newCash = cash; skins = 0
        for (j = 1; j <= count[c]; j++) {
          if (key[c, j] == "Cash") { split(value[c, j], tv, "\t"); newCash = tv[2] + 0 }
          if (key[c, j] ~ /^Kid[0-9]+Skin[1-9]$/ && value[c, j] == "int\t1" && !(key[c, j] in owned)) { owned[key[c, j]] = 1; skins++ }
        }
        if (newCash > cash) earned += newCash - cash
        if (newCash < cash && skins != 1) { print "commit " c " took " cash - newCash " coins with " skins " skins"; bad = 1 }
        if (newCash >= cash && skins > 0) { print "commit " c " gave a skin without taking coins"; bad = 1 }
        cash = newCash
      }
      split(stored["Cash"], sv, "\t")
      if (sv[2] + 0 > earned || sv[2] + 0 < 0) { print "stored balance " sv[2] " is not within the " earned " coins earned"; bad = 1 }
      exit bad
    }' "$trace" "$data/dump.txt"
}

# Runs the scenario in a fresh folder; $1 = "after:N", "before:N" or "at:SECONDS" (random kill).
trial() {
  local how=$1 dir="$work/t" trace pid
  rm -rf "$dir"
  mkdir -p "$dir/data"
  trace="$dir/trace.txt"
  : >"$trace"
  case "$how" in
    at:*)
      WATERPARK_STORE_TRACE="$trace" "$bin" --data-dir "$dir/data" run "$scenario" >/dev/null 2>&1 &
      pid=$!
      sleep "${how#at:}"
      kill -KILL "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
      ;;
    *)
      WATERPARK_STORE_TRACE="$trace" WATERPARK_STORE_KILL="$how" "$bin" --data-dir "$dir/data" run "$scenario" \
        >/dev/null 2>&1 || true
      ;;
  esac
  check "$dir/data" "$trace"
}

# A whole run first: the scenario must pass, and it tells how many commits and how long it takes.
mkdir -p "$work/full/data"
start=$(date +%s%N)
WATERPARK_STORE_TRACE="$work/full/trace.txt" "$bin" --data-dir "$work/full/data" run "$scenario" >"$work/full/out.txt" 2>&1 ||
  { echo "kill trials: the scenario itself fails:"; tail -n 5 "$work/full/out.txt"; exit 1; }
took_ms=$((($(date +%s%N) - start) / 1000000))
commits=$(grep -c $'\tcommitted$' "$work/full/trace.txt")
check "$work/full/data" "$work/full/trace.txt" || { echo "kill trials: a run without a kill fails the check"; exit 1; }
echo "kill trials: the scenario makes $commits commits in ${took_ms} ms"

# The negative controls: a kill just before a commit that was already reported is a lost write.
for n in $((commits / 3)) $((commits - 1)); do
  if msg=$(trial "before:$n"); then
    echo "kill trials: the checker missed the write lost by a kill before commit $n"
    exit 1
  fi
  echo "kill trials: negative control (kill before commit $n) caught: $msg"
done

failed=0
for ((i = 1; i <= trials; i++)); do
  if ((i % 2)); then
    how="after:$((RANDOM % commits + 1))"
  else
    how="at:$(printf '0.%03d' $((RANDOM % (took_ms < 999 ? took_ms + 1 : 1000))))"
    ((took_ms >= 1000)) && how="at:$((RANDOM % (took_ms / 1000 + 1))).$(printf '%03d' $((RANDOM % 1000)))"
  fi
  if ! msg=$(trial "$how"); then
    echo "kill trials: trial $i (kill $how): $msg"
    failed=$((failed + 1))
  fi
done
echo "kill trials: $trials trials, $failed with a lost, torn or impossible value"
((failed == 0))
