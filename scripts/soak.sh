#!/usr/bin/env bash
# Soak: scripts/soak.sh [CYCLES] (default 200): cook, decorate, eat, favourite, gallery and
# delete in one process, with the live nodes, textures, listeners, open files and resident
# memory printed every tenth cycle; fails when they do not stay flat.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset dev >/dev/null
cmake --build --preset dev -j8 --target soak_tests content_pack >/dev/null
LP_NUM_THREADS=0 YUMBELLE_SOAK_CYCLES=${1:-200} build/dev/tests/soak_tests --gtest_brief=1
