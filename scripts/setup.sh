#!/usr/bin/env bash
# Installs the Debian packages the project builds with; only the missing ones. With --web, also
# what the web build (scripts/web.sh) and its browser test need: emscripten, the tools that
# fetch and unpack Debian's source packages and make SQLite's single source, Node.js with npm,
# and chromium.
set -euo pipefail
web=0
for arg in "$@"; do
  case "$arg" in
    --web) web=1 ;;
    *) echo "setup: unknown option $arg (only --web)" >&2; exit 2 ;;
  esac
done
packages=(cmake g++ make pkg-config libsqlite3-dev libcurl4-openssl-dev libpng-dev
          nlohmann-json3-dev libcli11-dev libgtest-dev libgmock-dev libbenchmark-dev
          libbullet-dev libcpp-httplib-dev
          libsdl2-dev libimgui-dev libgl-dev xvfb xauth xdotool libgl1-mesa-dri fonts-dejavu-core
          clang libclang-rt-14-dev sqlite3)
if [ "$web" -eq 1 ]; then
  packages+=(emscripten dpkg-dev tcl gcc chromium)
  # Node.js may come from elsewhere than Debian (it does on some images); any node with npm serves.
  if ! command -v node >/dev/null || ! command -v npm >/dev/null; then packages+=(nodejs npm); fi
fi
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ "${#missing[@]}" -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi
