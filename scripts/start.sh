#!/usr/bin/env bash
# Installs what is missing, builds QX and starts it.
set -euo pipefail
here="$(dirname "$0")"
"$here/setup.sh"
"$here/build.sh"
exec "$here/../build/bin/qx" "$@"
