#!/usr/bin/env bash
# Writes docs/captures.png (two cursors and an overlay) and docs/sample-report.pdf (with its
# HTML copy, and its last page as docs/sample-report.png) from the simulated drive, through the
# capture tools' own tests.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cmake --build "$build" --target test_commissioning_capture_tools
MORVEX_CAPTURE_DOCS="$PWD/docs" QT_QPA_PLATFORM=offscreen "$build/tests/test_commissioning_capture_tools" \
    --gtest_filter='*CommissioningReport*:*TwoCursorsAndAnOverlay*'
# The last page: a graph in print colours and the lines for place, date and signature.
pages=$(pdfinfo docs/sample-report.pdf | awk '/^Pages:/ { print $2 }')
pdftoppm -png -r 80 -f "$pages" -l "$pages" -singlefile docs/sample-report.pdf docs/sample-report
