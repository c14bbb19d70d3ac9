#!/bin/sh
# Registers the stand-in PureBasic folder of the installer's scenarios as
# PureBasic's install location, with the system's own "reg" tool:
# installer-registry.sh RUN-UNDER-WINE BUILD-DIR
set -eu
run_under_wine=$1
build_dir=$2
key='HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\PureBasic_is1'
"$run_under_wine" --build-dir "$build_dir" reg add "$key" /v InstallLocation /t REG_SZ \
  /d 'C:\QuorbelixTest\PureBasic\' /f >/dev/null
