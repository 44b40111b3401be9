#!/bin/sh
# Lays out the installation folder from a build: every file the build's
# installation.txt lists (paths relative to its bin/ folder, which is laid
# out like the installation; a folder that may be empty ends with "/").
#   layout-installation.sh <build folder> <target folder>
set -eu
BUILD="$1"
TARGET="$2"
rm -rf "$TARGET"
mkdir -p "$TARGET"
while read -r file; do
    [ -n "$file" ] || continue
    mkdir -p "$TARGET/$(dirname "$file")"
    case "$file" in
        */) mkdir -p "$TARGET/$file" ;;
        *) cp "$BUILD/bin/$file" "$TARGET/$file" ;;
    esac
done < "$BUILD/installation.txt"
