#!/usr/bin/env bash
# Writes docs/captures.png (two cursors and an overlay) and docs/sample-report.pdf (with its
# HTML copy) from the simulated drive, through the capture tools' own tests.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cmake --build "$build" --target test_commissioning_capture_tools
MORVEX_CAPTURE_DOCS="$PWD/docs" QT_QPA_PLATFORM=offscreen "$build/tests/test_commissioning_capture_tools" \
    --gtest_filter='*CommissioningReport*:*TwoCursorsAndAnOverlay*'
