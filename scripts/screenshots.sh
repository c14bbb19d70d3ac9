#!/usr/bin/env bash
# Takes the README's two pictures of the class viewer under a virtual X
# server: the class tree and the member list, each laid over the stand-in
# IDE's editor on examples/Zoo.pb. Writes docs/viewer-class-tree.png and
# docs/viewer-member-list.png. Not part of the tests.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" --screenshots

build="$root/build/windows"
cmake --preset windows -S "$root" >/dev/null
cmake --build "$build" -j2 --target quorbelix_lumenscopia wine_stand_in_ide

work=$(mktemp -d)
xvfb_pid=
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The example project as the IDE hands it to its tools: a copy of the source
# (run in the source's folder, so its include file is found).
cp -r "$root/examples" "$work/project"
winpath() { echo "Z:$1" | tr / '\\'; }

# A virtual screen of our own, shared by Wine and the screenshot.
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp &
xvfb_pid=$!
export DISPLAY=$display QBLX_WINE_DISPLAY=$display
sleep 1

# The IDE's colours and font, as its preference file holds them.
wine_user=$(id -un)
prefix="$build/wineprefix"
"$root/tests/wine/run-under-wine.sh" --build-dir "$build" cmd /c exit 0 >/dev/null 2>&1 || true
roaming="$prefix/drive_c/users/$wine_user/AppData/Roaming"
# Wine finds folders without regard to letter case: keep only one.
rm -rf "$roaming/Purebasic" "$roaming/PureBasic"
prefs_dir="$roaming/PureBasic"
mkdir -p "$prefs_dir"
printf '\xEF\xBB\xBF\r\n[Editor]\r\nBackgroundColor = 14680063\r\nBasicKeywordColor = 6710784\r\nNormalTextColor = 0\r\nPureKeywordColor = 10485760\r\nSeparatorColor = 8421504\r\nEditorFontName = Courier New\r\nEditorFontSize = 10\r\n' \
  >"$prefs_dir/PureBasic.prefs"

# shot NAME CURSOR: the stand-in IDE starts the viewer with the cursor at
# LINExCOLUMN; the picture is taken once the viewer's window is up.
shot() {
  local name=$1 cursor=$2 ready="$work/ready-$1"
  "$root/tests/wine/run-under-wine.sh" --build-dir "$build" "$build/tests/wine/wine_stand_in_ide.exe" \
    "$(winpath "$build/src/viewer/Quorbelix Lumenscopia.exe")" "$(winpath "$work/project/Zoo.pb")" \
    "$cursor" "$(winpath "$ready")" &
  local ide=$!
  for _ in $(seq 1 300); do [ -f "$ready" ] && break; sleep 0.1; done
  [ -f "$ready" ] || { echo "the viewer did not show up" >&2; kill "$ide"; exit 1; }
  sleep 1  # let the tree paint
  mkdir -p "$root/docs"
  local x y width height
  read -r x y width height <"$ready"
  import -display "$display" -window root -crop "${width}x${height}+${x}+${y}" +repage "$root/docs/$name.png"
  kill "$ide" 2>/dev/null || true
  WINEPREFIX="$prefix" /usr/lib/wine/wineserver -k 2>/dev/null || true
  WINEPREFIX="$prefix" /usr/lib/wine/wineserver -w 2>/dev/null || true
  echo "docs/$name.png"
}

# The class tree: the cursor on the first line. The member list: the cursor
# right behind "*rex\" in "Str(*rex\Legs() ...".
shot viewer-class-tree 1x1
line=$(grep -n 'Str(\*rex\\' "$work/project/Zoo.pb" | head -1 | cut -d: -f1)
text=$(sed -n "${line}p" "$work/project/Zoo.pb")
before=${text%%\*rex\\*}
shot viewer-member-list "${line}x$(( ${#before} + 6 ))"
