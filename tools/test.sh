#!/bin/sh
# Installs what the tests need, builds the tutor and runs every test, then runs them all
# again under AddressSanitizer and UndefinedBehaviorSanitizer, and runs each fuzz target
# briefly.
set -e
cd "$(dirname "$0")/.."
. tools/packages.sh
install_packages $BUILD_PACKAGES $TEST_PACKAGES
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build -G Ninja -DTUTR_TESTS=ON >/dev/null
cmake --build build
ctest --test-dir build --output-on-failure -j "$jobs"
cmake -S . -B build-asan -G Ninja -DTUTR_TESTS=ON -DTUTR_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build-asan
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 ctest --test-dir build-asan --output-on-failure -j "$jobs"
sh tools/fuzz.sh 20
