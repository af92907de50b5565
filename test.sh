#!/usr/bin/env bash
# Builds (installing what is missing) and runs every test, then every fuzz target for a short
# while on its corpus; ends with the fuzz targets' summary.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
"$root/scripts/setup.sh"
ctest --test-dir "$root/build" --output-on-failure -j 2
"$root/scripts/fuzz.sh" 15
