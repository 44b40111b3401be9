#!/bin/bash
# One entry point for developers and CI.
#   ./build.sh test   install what is missing, build everything, run every test under Wine
#   ./build.sh run    build the deliverables, lay them out in dist/ as the installation folder,
#                     install it into a Wine prefix of its own and run a scripted browser run on it
set -euo pipefail

ROOT="$(cd "$(dirname "$0")" && pwd)"
BUILD="${BUILD_DIR:-$ROOT/build}"
DIST="$ROOT/dist"
PREFIX="$BUILD/wineprefix"
RUN_PREFIX="$BUILD/runprefix"
# Where ./build.sh run installs dist/ in its prefix: a path with a blank.
RUN_FOLDER="Program Files/Velsor"
JOBS="$(nproc)"

PACKAGES=(g++-mingw-w64-i686-win32 gcc-mingw-w64-i686-win32 binutils-mingw-w64-i686 mingw-w64-tools libwine-dev
          wine wine32:i386 cmake ninja-build googletest python3)

install_missing() {
    local missing=()
    for pkg in "${PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "ok installed" || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return
    echo "== installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo=sudo
    $sudo dpkg --add-architecture i386
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

configure_and_build() {
    cmake -S "$ROOT" -B "$BUILD" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-i686.cmake" \
        -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$BUILD" -j "$JOBS"
}

wine_env() {
    export WINEPREFIX="$PREFIX" WINEARCH=win32 WINEDEBUG=-all LC_ALL=C.UTF-8 LANG=C.UTF-8
}

# The prefix is made once per build tree (the build itself may have made it,
# to run the generator of the installation's files).
make_prefix() {
    "$ROOT/cmake/make-wineprefix.sh" "$PREFIX"
}

run_tests() {
    wine_env
    make_prefix
    wineserver -p 2>/dev/null || true  # already running for this prefix is fine
    trap 'wineserver -k || true' EXIT
    # Start Wine's own services now, detached from any output pipe: started by
    # the first test instead, they would inherit its pipe and CTest would wait
    # for them until the time-out.
    wine cmd /c exit >/dev/null 2>&1 </dev/null || true
    cd "$BUILD"
    ctest --output-on-failure -j "$JOBS" --timeout 300
}

# dist/ holds the installation folder: the deliverables (linked stripped)
# and the files beside them, in their sub-folders.
lay_out_dist() {
    "$ROOT/cmake/layout-installation.sh" "$BUILD" "$DIST"
    echo "== installation folder in $DIST:"
    (cd "$DIST" && find . -type f | sed 's|^\./||' | sort | tr '\n' ' ' | fold -s -w 100)
    echo
}

install_into_run_prefix() {
    "$ROOT/cmake/make-wineprefix.sh" "$RUN_PREFIX"
    "$ROOT/cmake/install-velsor.sh" install "$RUN_PREFIX" "$DIST" "$RUN_FOLDER"
}

# The scripted browser run against what was just installed (tests/run/).
scripted_run() {
    echo "== the scripted browser run"
    WINEPREFIX="$RUN_PREFIX" WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" \
        LC_ALL=C.UTF-8 LANG=C.UTF-8 wine "$BUILD/bin/velsor_run.exe" </dev/null
}

case "${1:-test}" in
    test) install_missing; configure_and_build; run_tests ;;
    run)  install_missing; configure_and_build; lay_out_dist; install_into_run_prefix; scripted_run ;;
    *)    echo "usage: $0 test|run" >&2; exit 2 ;;
esac
