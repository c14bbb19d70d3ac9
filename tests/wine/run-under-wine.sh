#!/bin/sh
# Runs a Windows program of the build under Wine:
#   run-under-wine.sh [--build-dir DIR] [--display] PROGRAM [ARGS...]
# The Wine prefix lives in the build folder (DIR/wineprefix) and is created
# once; concurrent runs wait for that on a lock. With --display the program
# gets a virtual X server (xvfb-run) unless one is already given in DISPLAY
# or QBLX_WINE_DISPLAY. PROGRAM may also be a Wine built-in such as "reg".
# The exit code is the program's.
set -eu

build_dir=
display=no
while [ $# -gt 0 ]; do
  case "$1" in
    --build-dir) build_dir=$2; shift 2 ;;
    --display) display=yes; shift ;;
    --) shift; break ;;
    *) break ;;
  esac
done
[ $# -gt 0 ] || { echo "usage: $0 [--build-dir DIR] [--display] PROGRAM [ARGS...]" >&2; exit 2; }

# Without --build-dir: the build folder holding the program (the nearest
# folder above it with a CMakeCache.txt).
if [ -z "$build_dir" ]; then
  dir=$(cd "$(dirname "$1")" 2>/dev/null && pwd) || dir=$(pwd)
  while [ "$dir" != / ] && [ ! -f "$dir/CMakeCache.txt" ]; do dir=$(dirname "$dir"); done
  [ -f "$dir/CMakeCache.txt" ] || { echo "$0: no build folder found for $1" >&2; exit 2; }
  build_dir=$dir
fi
build_dir=$(cd "$build_dir" && pwd)

find_tool() {
  for candidate in "$@"; do
    if [ -x "$candidate" ]; then echo "$candidate"; return 0; fi
    if command -v "$candidate" >/dev/null 2>&1; then command -v "$candidate"; return 0; fi
  done
  return 1
}
wine=$(find_tool "${QBLX_WINE:-/usr/lib/wine/wine64}" /usr/lib/wine/wine64 wine64 wine) ||
  { echo "$0: wine64 not found (scripts/setup.sh installs it)" >&2; exit 2; }
wineserver=$(find_tool "$(dirname "$wine")/wineserver" /usr/lib/wine/wineserver wineserver) ||
  { echo "$0: wineserver not found" >&2; exit 2; }

export WINEPREFIX="$build_dir/wineprefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEARCH=win64
# A fixed locale, so the ANSI code page the programs see (1252) does not
# depend on the machine's settings.
export LC_ALL="${QBLX_WINE_LOCALE:-C.UTF-8}"
export QBLX_WINESERVER="$wineserver"

# Create the prefix once per build folder. The first start of Wine takes a
# while; a stamp file marks a finished set-up, so an interrupted one is redone.
if [ ! -f "$WINEPREFIX/.qblx-ready" ]; then
  (
    flock 9
    if [ ! -f "$WINEPREFIX/.qblx-ready" ]; then
      rm -rf "$WINEPREFIX"
      echo "Creating the Wine prefix $WINEPREFIX ..." >&2
      "$wine" wineboot -i >/dev/null 2>&1 || true
      "$wineserver" -w
      [ -f "$WINEPREFIX/system.reg" ] || { echo "$0: Wine prefix set-up failed" >&2; exit 1; }
      touch "$WINEPREFIX/.qblx-ready"
    fi
  ) 9>"$build_dir/wineprefix.lock"
fi

if [ "$display" = yes ] && [ -n "${QBLX_WINE_DISPLAY:-}" ]; then
  export DISPLAY="$QBLX_WINE_DISPLAY"
fi
if [ "$display" = no ] || [ -n "${DISPLAY:-}" ]; then
  exec "$wine" "$@"
fi

# A virtual X server for this one run. Wine's processes of the prefix are
# ended before the X server goes, so the next run starts them on its own
# server. Runs that need a display take turns on a lock.
xvfb=$(find_tool xvfb-run) || { echo "$0: xvfb-run not found (scripts/setup.sh installs it)" >&2; exit 2; }
exec 8>"$build_dir/wine-display.lock"
flock 8
"$wineserver" -w
exec "$xvfb" -a -s "-screen 0 1280x1024x24 -nolisten tcp" sh -c '
  "$0" "$@"
  status=$?
  "$QBLX_WINESERVER" -k 2>/dev/null || true
  "$QBLX_WINESERVER" -w 2>/dev/null || true
  exit $status' "$wine" "$@"
