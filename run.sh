#!/usr/bin/env bash
# Builds (installing what is missing) and starts a program on the sample card database:
#   ./run.sh            the deck builder once it exists, the online table until then
#   ./run.sh tablenet   the online table
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
"$root/scripts/setup.sh"

program=${1:-}
if [ -z "$program" ]; then
    if [ -x "$root/build/bin/deck" ]; then program=deck; else program=tablenet; fi
fi
exec "$root/build/bin/$program"
