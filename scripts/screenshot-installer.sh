#!/usr/bin/env bash
# Takes a screenshot of the installer's window under a virtual X server and
# writes it to docs/installer-window.png (or the file given). Not part of the
# test run. The window shows its defaults for a registered stand-in PureBasic
# folder, inside a Wine virtual desktop so that Wine draws the title bar.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/docs/installer-window.png}

"$root/scripts/setup.sh"
# ImageMagick takes the picture; Wine's own fonts draw the title bar buttons.
if ! command -v import >/dev/null 2>&1 || [ ! -d /usr/share/wine/fonts ]; then
  sudo=()
  if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends imagemagick fonts-wine
fi

cd "$root"
cmake --preset windows >/dev/null
cmake --build --preset windows -j2 --target quorbelix_installer
build=$root/build/windows
runner=$root/tests/wine/run-under-wine.sh
exe="$build/src/installer/Quorbelix Installer.exe"

# A stand-in PureBasic folder and preference folder, so both fields are filled.
sh "$root/tests/wine/installer-registry.sh" "$runner" "$build"
mkdir -p "$build/wineprefix/drive_c/QuorbelixTest/PureBasic/Compilers"
# The symbols of the title bar buttons.
cp -n /usr/share/wine/fonts/marlett.ttf "$build/wineprefix/drive_c/windows/Fonts/" 2>/dev/null || true

shot=$(mktemp --suffix=.png)
export root build runner exe shot
xvfb-run -a -s "-screen 0 800x600x24 -nolisten tcp" bash -c '
  set -u
  "$runner" --build-dir "$build" --display explorer /desktop=Shot,640x400 "$exe" &
  # Wait (60 s at most) until the desktop shows the window and two captures
  # a second apart agree, so the window has been painted.
  capture() { import -window root -crop 640x400+0+0 +repage "$1" 2>/dev/null; }
  status=1
  previous=
  for _ in $(seq 60); do
    sleep 1
    capture "$shot.now.png" || continue
    spread=$(convert "$shot.now.png" -format "%[fx:standard_deviation]" info: 2>/dev/null || echo 0)
    sum=$(md5sum < "$shot.now.png")
    if [ "$spread" != 0 ] && [ "$sum" = "$previous" ]; then status=0; break; fi
    previous=$sum
  done
  if [ $status = 0 ]; then
    convert "$shot.now.png" -trim +repage "$shot"
  else
    echo "the installer window did not show up" >&2
  fi
  rm -f "$shot.now.png"
  WINEPREFIX="$build/wineprefix" /usr/lib/wine/wineserver -k 2>/dev/null || true
  wait
  exit $status'
mkdir -p "$(dirname "$out")"
mv "$shot" "$out"
echo "$out"
