#!/bin/sh
# Makes a Wine prefix once: 32-bit, no Gecko or Mono prompts, the null
# graphics driver so that windows, dialogs and message boxes work headless.
#   make-wineprefix.sh <prefix>
# A prefix already made is left alone; two callers at once make it once.
set -eu
PREFIX="$1"
[ -f "$PREFIX/.velsor-ready" ] && exit 0
mkdir -p "$(dirname "$PREFIX")"
exec 9>"$PREFIX.lock"
flock 9
[ -f "$PREFIX/.velsor-ready" ] && exit 0
echo "== making the Wine prefix $PREFIX"
rm -rf "$PREFIX"
export WINEPREFIX="$PREFIX" WINEARCH=win32 WINEDEBUG=-all LC_ALL=C.UTF-8 LANG=C.UTF-8
# Wine's own processes outlive this script: none may hold its output open.
WINEDLLOVERRIDES="mscoree,mshtml=" wineboot -i </dev/null >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f </dev/null >/dev/null 2>&1
wineserver -w
touch "$PREFIX/.velsor-ready"
