#!/bin/sh
# Installs what the tutor needs, builds it and starts it.
set -e
cd "$(dirname "$0")/.."
. tools/packages.sh
install_packages $BUILD_PACKAGES
cmake -S . -B build -G Ninja -DTUTR_TESTS=OFF >/dev/null
cmake --build build
# The tutor needs a terminal to draw on and to read; elsewhere (a pipe, a CI job) the build
# is what was asked for.
if ! [ -t 0 ] || ! [ -t 1 ]; then
    echo "Built build/tutr; not starting it, as standard input or output is not a terminal." >&2
    exit 0
fi
exec build/tutr
