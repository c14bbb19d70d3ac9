#!/usr/bin/env bash
# Installs the extension's npm packages exactly as package-lock.json pins
# them (npm ci, no install scripts), into editors/vscode/node_modules. Does
# nothing when they were installed from the same lock file already, so the
# tests stay quick and need no network after the first run.
set -euo pipefail
cd "$(dirname "$0")/.."

stamp=node_modules/.installed-from-lock
if [ -f "$stamp" ] && cmp -s package-lock.json "$stamp"; then
  exit 0
fi
npm ci --ignore-scripts --prefer-offline --no-audit --no-fund --loglevel=error
cp package-lock.json "$stamp"
