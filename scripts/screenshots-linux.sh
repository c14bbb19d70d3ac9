#!/usr/bin/env bash
# Takes the guide's three Linux pictures under a virtual X server: the class
# viewer as the IDE's Ctrl+1 shows it on examples/Zoo.pb, the window of a
# message of the viewer (Ctrl+1 behind a misspelt class), and the window of a
# translation error at the start of a compile. Writes
# docs/linux-viewer-class-tree.png, docs/linux-viewer-message.png and
# docs/linux-error-window.png. Not part of the tests.
#   screenshots-linux.sh [BUILD_DIR]   (default: build/release)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" --screenshots

if [ -z "${1:-}" ]; then
  cmake --preset release -S "$root" >/dev/null
fi
build=$(cd "${1:-$root/build/release}" && pwd)
cmake --build "$build" -j2 --target quorbelix quorbelix-lumenscopia quorbelix-windows
bin_quorbelix="$build/src/preprocessor/quorbelix"
bin_viewer="$build/src/viewer/quorbelix-lumenscopia"

work=$(mktemp -d)
xvfb_pid=
tool_pid=
wm_pid=
cleanup() {
  [ -n "$tool_pid" ] && kill "$tool_pid" 2>/dev/null || true
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

cp -r "$root/examples" "$work/project"
mkdir -p "$work/prefs" "$root/docs"
# The IDE's colours and font, as its preference file holds them.
printf '\xEF\xBB\xBF\n[Editor]\nBackgroundColor = 14680063\nBasicKeywordColor = 6710784\nNormalTextColor = 0\nPureKeywordColor = 10485760\nSeparatorColor = 8421504\nEditorFontName = Monospace\nEditorFontSize = 10\n' \
  >"$work/prefs/purebasic.prefs"

# The variables the IDE sets for every tool.
export PB_TOOL_IDE=/opt/purebasic/compilers/purebasic PB_TOOL_Language=English \
  PB_TOOL_Preferences="$work/prefs/purebasic.prefs" NO_AT_BRIDGE=1

# shot NAME TITLE SCREEN COMMAND...: runs COMMAND on a virtual screen of the
# given size, waits for the window titled TITLE, takes the screen and trims
# the empty black around the window.
shot() {
  local name=$1 title=$2 screen=$3
  shift 3
  local display=:$((90 + RANDOM % 100))
  Xvfb "$display" -screen 0 "${screen}x24" -nolisten tcp &
  xvfb_pid=$!
  export DISPLAY=$display
  for _ in $(seq 1 50); do xwininfo -root >/dev/null 2>&1 && break; sleep 0.1; done
  # A window manager draws the title bars, as on a desktop.
  openbox --sm-disable &
  wm_pid=$!
  sleep 1
  (cd "$work/project" && exec "$@") &
  tool_pid=$!
  for _ in $(seq 1 100); do
    xwininfo -root -tree | grep "\"$title\"" >/dev/null && break
    sleep 0.1
  done
  xwininfo -root -tree | grep "\"$title\"" >/dev/null || { echo "no window \"$title\"" >&2; exit 1; }
  sleep 1  # let it paint
  import -window root "$work/$name-screen.png"
  /usr/bin/convert "$work/$name-screen.png" -trim +repage "$root/docs/$name.png"
  kill "$tool_pid" 2>/dev/null || true
  wait "$tool_pid" 2>/dev/null || true
  tool_pid=
  kill "$wm_pid"
  wait "$wm_pid" 2>/dev/null || true
  wm_pid=
  kill "$xvfb_pid"
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=
  echo "docs/$name.png"
}

# The IDE's temporary copy of Zoo.pb with its settings block; the cursor on
# the first line, so the viewer shows the class tree.
copy="$work/PureBasic_TempFile0.pb"
{ cat "$work/project/Zoo.pb"; printf '; IDE Options = PureBasic 6.10 LTS (Linux - x64)\n; CursorColumn = 1\n; EnableXP\n'; } >"$copy"
shot linux-viewer-class-tree "Quorbelix - Lumenscopia" 600x420 "$bin_viewer" "$copy" 1x1

# Ctrl+1 behind NewObject and a class name that no class has.
printf 'Class Circle\nEndClass\n*c = NewObject.Cricle\n; IDE Options = PureBasic 6.10 LTS (Linux - x64)\n; EnableXP\n' \
  >"$copy"
shot linux-viewer-message "Quorbelix - Lumenscopia" 640x300 "$bin_viewer" "$copy" 3x22

# A compile of a source with a misspelt class name.
printf 'Class Greeter\n  Public Method Hello()\n  EndMethod\nEndClass\n\nDefine *g.Greeter = NewObject.Greter()\n' \
  >"$work/PB_EditorOutput.pb"
shot linux-error-window "Quorbelix - Preprocessor - Error" 640x300 \
  "$bin_quorbelix" DebugStart "$work/PB_EditorOutput.pb" "$work/PB_EditorOutput.pb" "$work/project/" Format
