#!/bin/sh
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# in build-fuzz/ and runs each for SECONDS (default 60), all at once, from its seed corpus
# in fuzz/corpus. Reports each target's executions and coverage; a finding fails the run
# and is kept in build-fuzz/findings. Without a compiler that can, it says so and passes.
set -e
cd "$(dirname "$0")/.."
. tools/packages.sh
install_packages $BUILD_PACKAGES $FUZZ_PACKAGES
seconds=${1:-60}
targets="textfile viewer keys cp737 checker practice"

if ! command -v clang++ >/dev/null 2>&1; then
    echo "fuzz: no clang++; the fuzz targets are not built"
    exit 0
fi
cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DTUTR_TESTS=OFF -DTUTR_FUZZ=ON \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz
if [ ! -x build-fuzz/fuzz_viewer ]; then
    echo "fuzz: the compiler cannot build libFuzzer targets; none were run"
    exit 0
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/tutr-fuzz-XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM
mkdir -p build-fuzz/findings
for t in $targets; do
    mkdir "$work/$t"
    cp fuzz/corpus/$t/* "$work/$t/"
done
# The built lesson file seeds the targets that read one: as it is, and behind an empty
# script of keys and faults, or of operations.
cp build-fuzz/TUTR.TXT "$work/checker/lesson"
{ printf '\000\000'; cat build-fuzz/TUTR.TXT; } > "$work/viewer/lesson"
{ printf '\000'; cat build-fuzz/TUTR.TXT; } > "$work/textfile/lesson"

for t in $targets; do
    (
        status=0
        ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
            build-fuzz/fuzz_$t -max_total_time="$seconds" -print_final_stats=1 -timeout=20 \
            -artifact_prefix=build-fuzz/findings/$t- "$work/$t" >"$work/$t.log" 2>&1 || status=$?
        echo $status >"$work/$t.status"
    ) &
done
wait

failed=0
printf '%-9s %12s %8s %8s\n' target executions coverage features
for t in $targets; do
    log="$work/$t.log"
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    cov=$(grep -o 'cov: [0-9]*' "$log" | tail -n 1 | cut -d' ' -f2)
    ft=$(grep -o 'ft: [0-9]*' "$log" | tail -n 1 | cut -d' ' -f2)
    printf '%-9s %12s %8s %8s\n' "$t" "${execs:-?}" "${cov:-?}" "${ft:-?}"
    if [ "$(cat "$work/$t.status")" != 0 ]; then
        failed=1
        echo "fuzz_$t found a fault:"
        grep -E 'ERROR|SUMMARY|runtime error|^ +#[0-9]+ ' "$log" | head -n 30
    fi
done
exit $failed
