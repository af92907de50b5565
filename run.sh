#!/usr/bin/env bash
# Builds (installing what is missing) and starts a program on the sample card database:
#   ./run.sh            the deck builder
#   ./run.sh tablenet   the online table
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
"$root/scripts/setup.sh"

program=${1:-deck}
case "$program" in
    deck | tablenet) ;;
    *)
        echo "usage: ./run.sh [deck|tablenet]" >&2
        exit 2
        ;;
esac
shift $(($# > 0 ? 1 : 0))
exec "$root/build/bin/$program" "$@"
