#!/usr/bin/env bash
# Installs what Gelmira needs, builds it optimised and with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test in both builds. The output ends with
# ctest's summary.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

# An optimised build first: GCC warns differently at -O3 than at -O1, and every warning
# is an error. Its tests run too, since optimisation can also change what code does.
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build-release
QT_QPA_PLATFORM=offscreen ctest --test-dir build-release --output-on-failure -j "$(nproc)"

cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DGELMIRA_SANITIZE=ON \
    -DCMAKE_CXX_FLAGS_DEBUG="-g -O1"
cmake --build build-test

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/support/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build-test --output-on-failure -j "$(nproc)"

# The readers of outside files (gel images, segmentation files, language files, matchset
# files) under libFuzzer, in a clang build of their own: each target runs over its starting
# corpus in fuzz/corpus for a bounded number of runs, and a crash fails the script. The
# summary of these ctest runs closes the output.
cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" -DGELMIRA_FUZZ=ON -DGELMIRA_BUILD_APP=OFF \
    -DGELMIRA_BUILD_TESTS=OFF
cmake --build build-fuzz --target gelmira_fuzzers
ctest --test-dir build-fuzz --output-on-failure
