#!/usr/bin/env bash
# Every picture that each screen and cooking step reads, in turn garbage, cut short, claiming a
# huge size, a folder or missing: every screen must still be built (stand-ins where pictures
# fail) and say which picture failed. Prints the pictures and cases tried.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset dev >/dev/null
cmake --build --preset dev -j8 --target game_tests content_pack >/dev/null
YUMBELLE_BAD_CONTENT=all build/dev/tests/game_tests --gtest_filter='BadContentTest.*' --gtest_brief=1
