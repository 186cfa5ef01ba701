#!/usr/bin/env bash
# Installs the Debian packages the tool, its tests and benchmarks need. Safe to run again.
set -euo pipefail
packages=(
    g++ cmake ninja-build pkg-config clang-format
    qt6-base-dev qt6-serialport-dev qt6-svg-dev libqcustomplot-dev libgl-dev
    libgtest-dev libgmock-dev libbenchmark-dev libmodbus-dev
    libzip-dev
    xvfb xauth imagemagick lintian
    dpkg-dev file desktop-file-utils appstream
    qt6-translations-l10n
    poppler-utils
)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
