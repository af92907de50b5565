#!/usr/bin/env bash
# Installs the Debian packages the build needs when any is missing, then builds everything into
# build/. Quick when nothing changed: the package check is a dpkg query, the build incremental.
# With --packages [EXTRA...] it only installs, the extra packages too: the sanitizer and fuzzing
# builds have folders of their own.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Qt 6 with its SQLite driver (only recommended by Qt Sql, so named here), the DejaVu fonts the
# card panel draws with, and the build tools. mdbtools' libmdb (found through pkg-config) reads
# card databases in the Jet (Access) format, copied into SQLite through SQLite's own interface
# (libsqlite3-dev); mdbtools' command-line tools check, in the tests, the Jet files the build
# writes. help2man makes the manual pages from the programs' --help; the Debian package is made
# with dpkg-dev's tools, and its test checks it with lintian, desktop-file-utils and appstream.
# The start benchmarks time the programs in real windows on an X server of their own (xvfb).
packages=(g++ cmake ninja-build pkg-config qt6-base-dev libqt6sql6-sqlite fonts-dejavu-core
    mdbtools-dev libsqlite3-dev mdbtools help2man dpkg-dev lintian desktop-file-utils appstream
    xvfb)
only_packages=false
if [ "${1:-}" = "--packages" ]; then
    only_packages=true
    packages+=("${@:2}")
fi

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        sudo="sudo"
    fi
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if $only_packages; then
    exit 0
fi

if [ ! -f "$root/build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$root/build"
