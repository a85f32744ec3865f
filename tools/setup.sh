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
pkgs=(g++-mingw-w64-i686 cmake ninja-build g++ googletest libgtest-dev wine wine32:i386
      xvfb x11-utils locales fonts-ipafont-gothic fonts-ipafont-mincho lhasa imagemagick xdotool)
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

# A Wine prefix of the project's own, made without the network installers.
. "$here/tools/wineenv.sh"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$WINEPREFIX"
  wineboot -i >/dev/null 2>&1 || true
  wineserver -w || true
fi
if ! grep -q 'IPAPGothic' "$WINEPREFIX/system.reg" 2>/dev/null; then
  # regedit reads a REGEDIT4 file in the ANSI code page.
  reg=$(mktemp --suffix=.reg)
  iconv -f UTF-8 -t CP932 "$here/tools/fonts.reg.in" | sed 's/$/\r/' >"$reg"
  wine regedit /S "$(winepath -w "$reg")" >/dev/null 2>&1
  wineserver -w || true
  rm -f "$reg"
  wineserver -w || true
fi
echo "setup: ready (prefix $WINEPREFIX)"
