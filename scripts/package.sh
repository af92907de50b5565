#!/usr/bin/env bash
# Builds (installing what is missing) and makes the Debian package build/ironvale_<version>_<arch>.deb,
# which `apt install ./build/ironvale_*.deb` installs.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/setup.sh"
cpack --config "$root/build/CPackConfig.cmake" -B "$root/build"
