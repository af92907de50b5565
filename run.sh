#!/usr/bin/env bash
# Builds (installing what is missing) and starts a program on the sample card database:
#   ./run.sh                     the deck builder
#   ./run.sh tablenet [OPTIONS]  the online table (tablenet --help lists its options)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

program=${1:-deck}
case "$program" in
    deck | tablenet) ;;
    *)
        echo "usage: ./run.sh [deck | tablenet [OPTIONS]]" >&2
        exit 2
        ;;
esac
shift $(($# > 0 ? 1 : 0))

"$root/scripts/setup.sh"
exec "$root/build/bin/$program" "$@"
