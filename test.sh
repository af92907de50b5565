#!/usr/bin/env bash
# Builds (installing what is missing) and runs every test; ends with CTest's summary.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
"$root/scripts/setup.sh"
ctest --test-dir "$root/build" --output-on-failure -j 2
