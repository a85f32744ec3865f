# Sourced after tools/wineenv.sh: make_prefix creates the project's Wine prefix where it is
# missing, without the network installers, and maps the program's font faces to the IPA
# fonts. Safe to call again. Where a window is wanted later, start the display first.
make_prefix() {
  local here
  here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "making the Wine prefix $WINEPREFIX (about 20 s) ..."
    mkdir -p "$WINEPREFIX"
    wineboot -i >/dev/null 2>&1 || true
    wineserver -w || true
  fi
  # A prefix made before the font replacements were added gets them too.
  if ! grep -q 'IPAPGothic' "$WINEPREFIX/system.reg" 2>/dev/null ||
     ! grep -q 'Fonts\\\\Replacements' "$WINEPREFIX/user.reg" 2>/dev/null; then
    # regedit reads a REGEDIT4 file in the ANSI code page.
    local reg
    reg=$(mktemp --suffix=.reg)
    iconv -f UTF-8 -t CP932 "$here/tools/fonts.reg.in" | sed 's/$/\r/' >"$reg"
    wine regedit /S "$(winepath -w "$reg")" >/dev/null 2>&1
    wineserver -w || true
    rm -f "$reg"
  fi
  if [ ! -f "$WINEPREFIX/system.reg" ] || ! grep -q 'IPAPGothic' "$WINEPREFIX/system.reg"; then
    echo "the Wine prefix $WINEPREFIX could not be made" >&2
    return 1
  fi
}
