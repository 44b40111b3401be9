#!/bin/sh
# Installs a laid-out installation folder into a Wine prefix as the product's
# installer would, or removes it again:
#   install-velsor.sh install <prefix> <installation folder> <folder below C:\>
#   install-velsor.sh uninstall <prefix> <folder below C:\>
# Installing copies the files into the folder (its path should hold a blank,
# as "Program Files" does), registers VelsorBar.dll with regsvr32 and runs the
# setup guard once from the folder, as the installer does before it replaces
# a bar; a folder installed before is removed first.
set -eu
ACTION="$1"
export WINEPREFIX="$2" WINEARCH=win32 WINEDEBUG=-all LC_ALL=C.UTF-8 LANG=C.UTF-8
export WINEDLLOVERRIDES="mscoree,mshtml="
if [ "$ACTION" = install ]; then SOURCE="$3"; FOLDER="$4"; else FOLDER="$3"; fi
TARGET="$WINEPREFIX/drive_c/$FOLDER"
WINDOWS_FOLDER="C:\\$(printf '%s' "$FOLDER" | tr / '\\')"

uninstall() {
    [ -d "$TARGET" ] || return 0
    [ -f "$TARGET/VelsorBar.dll" ] && wine regsvr32 /s /u "$WINDOWS_FOLDER\\VelsorBar.dll" </dev/null || true
    rm -rf "$TARGET"
}

install() {
    uninstall
    mkdir -p "$TARGET"
    cp -R "$SOURCE"/. "$TARGET"/
    echo "== installing into $WINDOWS_FOLDER"
    if ! wine regsvr32 /s "$WINDOWS_FOLDER\\VelsorBar.dll" </dev/null; then
        echo "regsvr32 failed" >&2
        exit 1
    fi
    # The guard answers 0 at once when no bar is running.
    if ! (cd "$TARGET" && wine VelsorSetupGuard.exe </dev/null); then
        echo "the setup guard found a bar running" >&2
        exit 1
    fi
}

case "$ACTION" in
    install) install ;;
    uninstall) uninstall ;;
    *) echo "usage: $0 install|uninstall ..." >&2; exit 2 ;;
esac
