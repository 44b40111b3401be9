#!/bin/sh
# The scripted browser run as the end-to-end test: the build's installation
# laid out, installed into the test prefix (a folder of its own, with a blank
# in its path), the run, and everything removed again whatever the run gave.
#   EndToEnd.sh <build folder>
set -u
BUILD="$1"
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
PREFIX="$BUILD/wineprefix"
FOLDER="Velsor End To End"
LAYOUT="$BUILD/end-to-end"
"$ROOT/cmake/layout-installation.sh" "$BUILD" "$LAYOUT" || exit 1
if ! "$ROOT/cmake/install-velsor.sh" install "$PREFIX" "$LAYOUT" "$FOLDER"; then
    "$ROOT/cmake/install-velsor.sh" uninstall "$PREFIX" "$FOLDER"
    exit 1
fi
"$BUILD/wine-run" "$BUILD/bin/velsor_run.exe"
rc=$?
"$ROOT/cmake/install-velsor.sh" uninstall "$PREFIX" "$FOLDER"
rm -rf "$LAYOUT"
exit $rc
