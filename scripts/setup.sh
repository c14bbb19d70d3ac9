#!/usr/bin/env bash
# Installs what the builds and tests need, through apt-get: the Linux
# toolchain and GoogleTest, the MinGW-w64 cross compiler for the Windows
# programs, Wine and a virtual X server to run them, and clang with its
# runtime for the fuzz targets; nlohmann/json for the language server's
# messages, and Neovim, Emacs and Eglot for its end-to-end tests; pandoc for
# the packages' HTML documents; GTK 3 for the Linux windows (message boxes
# and the class viewer) with the X test extension that drives them in the
# tests; Node.js and npm for the VS Code extension (editors/vscode), taken
# from Debian only when the machine has no `node` or `npm` yet, so a newer
# Node already installed is left alone. Does nothing when everything is
# present.
#   setup.sh [--screenshots]   the latter adds ImageMagick for the screenshot
#                              scripts and a window manager (Openbox) for the
#                              title bars of the Linux windows
set -euo pipefail

packages=(
  cmake ninja-build g++ googletest libgtest-dev
  g++-mingw-w64-x86-64-posix
  wine64 xvfb xauth
  pkg-config libgtk-3-dev libxtst-dev
  clang libclang-rt-14-dev
  nlohmann-json3-dev neovim emacs-nox elpa-eglot
  pandoc
)
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
  packages+=(nodejs npm)
fi
if [ "${1:-}" = --screenshots ]; then
  packages+=(imagemagick openbox)
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo=()
if [ "$(id -u)" -ne 0 ]; then
  sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
