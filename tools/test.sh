#!/bin/sh
# Installs what the tests need, builds the tutor and runs every test, then runs them all
# again under AddressSanitizer and UndefinedBehaviorSanitizer, and runs each fuzz target
# briefly. A failing run does not stop the others; the status is 1 when any of them failed.
set -e
cd "$(dirname "$0")/.."
. tools/packages.sh
install_packages $BUILD_PACKAGES $TEST_PACKAGES
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build -G Ninja -DTUTR_TESTS=ON >/dev/null
cmake --build build
status=0
ctest --test-dir build --output-on-failure -j "$jobs" || status=1
cmake -S . -B build-asan -G Ninja -DTUTR_TESTS=ON -DTUTR_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build-asan
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 ctest --test-dir build-asan --output-on-failure -j "$jobs" || status=1
sh tools/fuzz.sh 20 || status=1
exit $status
