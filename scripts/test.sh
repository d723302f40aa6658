#!/usr/bin/env bash
# Installs what is missing, builds QX and runs every test. Whole-program tests need
# an X server: the suite runs inside its own Xvfb, which must not reset when its
# last client leaves (a test connecting at that moment would be refused).
set -euo pipefail
here="$(dirname "$0")"
"$here/setup.sh"
"$here/build.sh"
cd "$here/../build"
exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" ctest --output-on-failure -j "$(nproc)"
