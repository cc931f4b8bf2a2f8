#!/bin/sh
# Installs what the tutor needs, builds it and starts it.
set -e
cd "$(dirname "$0")/.."
. tools/packages.sh
install_packages $BUILD_PACKAGES
cmake -S . -B build -G Ninja -DTUTR_TESTS=OFF >/dev/null
cmake --build build
exec build/tutr
