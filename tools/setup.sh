#!/usr/bin/env bash
# Makes a Debian 12 machine ready to build and test Kestrel. Safe to run again.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
export DEBIAN_FRONTEND=noninteractive
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO=sudo

need_pkgs() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  printf '%s\n' "${missing[@]}"
}

if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $SUDO dpkg --add-architecture i386
  $SUDO apt-get update -q
fi
# What each is for: the cross and native compilers, CMake and Ninja, GoogleTest for both
# builds, python3 for the images of the resource build (res/draw_images.py) and the tests'
# scripts, Wine with its 32-bit part, Xvfb and xdpyinfo/xwininfo (x11-utils) for a display,
# the Japanese locale and the fonts that the program's faces map to (tools/fonts.reg.in),
# lhasa, the independent LHA reader of the archiver's tests, and capsh (libcap2-bin), which
# runs the tests of unreadable directories without root's power over file modes.
pkgs=(g++-mingw-w64-i686 cmake ninja-build g++ googletest libgtest-dev python3 wine wine32:i386
      xvfb x11-utils locales fonts-ipafont-gothic lhasa libcap2-bin)
missing=$(need_pkgs "${pkgs[@]}")
if [ -n "$missing" ]; then
  $SUDO apt-get update -q
  # shellcheck disable=SC2086
  $SUDO apt-get install -y -q --no-install-recommends $missing
fi

# The Japanese locale gives Wine the ANSI code page 932.
if ! locale -a 2>/dev/null | grep -qi '^ja_JP\.utf8$'; then
  $SUDO sed -i 's/^# *ja_JP.UTF-8 UTF-8/ja_JP.UTF-8 UTF-8/' /etc/locale.gen
  grep -q '^ja_JP.UTF-8 UTF-8' /etc/locale.gen || echo 'ja_JP.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
  $SUDO locale-gen
fi

# A Wine prefix of the project's own.
. "$here/tools/wineenv.sh"
. "$here/tools/prefix.sh"
make_prefix
echo "setup: ready (prefix $WINEPREFIX)"
