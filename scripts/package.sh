#!/usr/bin/env bash
# Makes the Debian package of QX (build/package/qx_<version>_amd64.deb) from the
# build in ./build. With --check it then installs the package with apt-get, runs
# `qx --version`, `qx --list` of a zip and the zip's window as an ordinary user,
# and purges the package again, checking that none of its files is left.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
./scripts/build.sh
rm -rf build/package
(cd build && cpack -G DEB -B package >/dev/null)
deb="$(ls "$PWD"/build/package/qx_*_amd64.deb)"
echo "$deb"
[ "${1:-}" = --check ] || exit 0
exec ./scripts/check_package.sh "$deb"
