#!/usr/bin/env bash
# The window's cost in the park, on whatever OpenGL the display offers (CI: Xvfb with Mesa's
# software renderer): for the arrival view at the Low and the High quality step, the window
# plays a second to warm up (its first draws make the textures and send the meshes), then
# SECONDS of real time, and reports per frame shown the draw calls, the triangles, the main
# thread's processor time, the frames shown per frame simulated and the process's processor
# use. A frame is never shown twice: more than one frame shown per frame simulated
# fails the run.
#   bash bench/window_bench.sh [SECONDS] [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-10}"
build="${2:-build}"
program="$build/waterpark-window"
[ -x "$program" ] || { echo "window_bench: $program is not built" >&2; exit 2; }
run=()
[ -n "${DISPLAY:-}" ] || run=(xvfb-run -a -s "-screen 0 1280x1024x24")
status=0
for step in low high; do
  line=$("${run[@]}" "$program" --fresh --width 1280 --height 720 \
    --script "tests/scripts/window/quality_$step.txt" --warm-up 1 --measure "$seconds" | grep '^measured ')
  echo "$step: $line"
  shown=$(sed -E 's/.* \(([0-9.e+-]+) per simulated frame\).*/\1/' <<<"$line")
  if awk -v s="$shown" 'BEGIN { exit !(s > 1.0001) }'; then
    echo "window_bench: $step shows $shown frames per frame simulated: a frame was drawn more than once" >&2
    status=1
  fi
done
exit $status
