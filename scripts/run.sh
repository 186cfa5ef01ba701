#!/usr/bin/env bash
# Installs what is needed, builds the tool and the simulated drive, starts the drive on a
# pseudo-terminal and then the tool with that drive listed (and preselected) as a port.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)" --target Vortana_Morvex drive-sim

state=$(mktemp -d)
trap 'kill "$sim_pid" 2>/dev/null || true; rm -rf "$state"' EXIT
build/drive-sim --baud 9600 >"$state/sim.out" &
sim_pid=$!
for _ in $(seq 50); do
    [ -s "$state/sim.out" ] && break
    sleep 0.1
done
device=$(head -n 1 "$state/sim.out")
[ -n "$device" ] || { echo "drive-sim did not start" >&2; exit 1; }
echo "Simulated drive started on $device; it is preselected in the port selector."

# --port selects the simulated drive whatever port the settings remember from an earlier run.
VORTANA_MORVEX_PORTS="$device${VORTANA_MORVEX_PORTS:+:$VORTANA_MORVEX_PORTS}" \
    build/Vortana_Morvex --port "$device" "$@"
