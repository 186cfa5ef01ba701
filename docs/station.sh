#!/bin/sh
# A commissioning station: every drive given is identified, verified against a golden
# parameter set (differences written, after a backup), step-tested against limits, its link
# qualified and its report written; one line per drive goes to a CSV log.
#
#   station.sh GOLDEN.qxcfg LIMITS.json OUTDIR PORT...
#
# PORT is a port number as `morvex ports` lists them, or a device path. The files of each drive
# go to OUTDIR/<device code>_<time>/; the log is OUTDIR/station-log.csv. MORVEX names the
# program (default: morvex on the PATH); BAUD the line speed (default 9600); LINK_BAUDS the
# rates linktest tries (default: BAUD); COUNT its reads per rate (default 100); CUSTOMER,
# MACHINE and TECHNICIAN go into the reports. The exit code is 0 when every drive passed.
set -u

MORVEX=${MORVEX:-morvex}
BAUD=${BAUD:-9600}
LINK_BAUDS=${LINK_BAUDS:-$BAUD}
COUNT=${COUNT:-100}

if [ $# -lt 4 ]; then
    echo "usage: station.sh GOLDEN.qxcfg LIMITS.json OUTDIR PORT..." >&2
    exit 2
fi
golden=$1
limits=$2
out=$3
shift 3
mkdir -p "$out" || exit 2
log=$out/station-log.csv
[ -s "$log" ] || echo "time,port,device_code,verify,steptest,linktest,report,result" >"$log"

# A number or a text field of morvex's one-line JSON output.
field() {
    sed -n "s/.*\"$2\":\"\{0,1\}\([^\",}]*\).*/\1/p" "$1"
}

# A CSV field: quoted, inner quotes doubled.
csv() {
    printf '"%s"' "$(printf '%s' "$1" | sed 's/"/""/g')"
}

# The report of a drive (port, folder), with the results that came to a verdict.
write_report() {
    dir=$2
    set -- report --json --port "$1" --baud "$BAUD" --out "$dir/report.pdf"
    [ -n "$step_result" ] && set -- "$@" --steptest "$step_result"
    [ -n "$verify_result" ] && set -- "$@" --verify "$verify_result"
    [ -n "${CUSTOMER:-}" ] && set -- "$@" --customer "$CUSTOMER"
    [ -n "${MACHINE:-}" ] && set -- "$@" --machine "$MACHINE"
    [ -n "${TECHNICIAN:-}" ] && set -- "$@" --technician "$TECHNICIAN"
    "$MORVEX" "$@" >"$dir/report.json"
}

failed=0
for port in "$@"; do
    stamp=$(date -u +%Y-%m-%dT%H:%M:%SZ)
    code=-
    verify=- steptest=- linktest=- report=-
    step_result= verify_result=
    result=PASS
    tmp=$out/.identify.json
    if "$MORVEX" identify --json --port "$port" --baud "$BAUD" >"$tmp"; then
        code=$(field "$tmp" deviceCode)
        dir=$out/${code}_$(date -u +%Y%m%dT%H%M%SZ)
        mkdir -p "$dir"
        "$MORVEX" verify --json --fix --port "$port" --baud "$BAUD" "$golden" >"$dir/verify.json"
        case $? in
        0)
            verify_result=$dir/verify.json
            verify=fixed
            [ "$(field "$dir/verify.json" differencesFound)" = 0 ] && verify=equal
            ;;
        1) verify=differs result=FAIL verify_result=$dir/verify.json ;;
        *) verify="error $(field "$dir/verify.json" exitCode)" result=FAIL ;;
        esac
        "$MORVEX" steptest --json --port "$port" --baud "$BAUD" --limits "$limits" \
            --out "$dir/steptest.mcap" >"$dir/steptest.json"
        case $? in
        0) steptest=pass step_result=$dir/steptest.json ;;
        8)
            steptest=fail result=FAIL
            grep -q '"capture"' "$dir/steptest.json" && step_result=$dir/steptest.json
            ;;
        *) steptest="error $(field "$dir/steptest.json" exitCode)" result=FAIL ;;
        esac
        "$MORVEX" linktest --json --port "$port" --baud "$LINK_BAUDS" --count "$COUNT" \
            >"$dir/linktest.json"
        case $? in
        0 | 9) linktest=$(field "$dir/linktest.json" verdict) ;;
        *) linktest="error $(field "$dir/linktest.json" exitCode)" ;;
        esac
        [ "$linktest" = "reliable at $LINK_BAUDS" ] || result=FAIL
        if write_report "$port" "$dir"; then
            report=$dir/report.pdf
        else
            report=error result=FAIL
        fi
    else
        result=FAIL verify="no drive"
    fi
    rm -f "$tmp"
    [ "$result" = PASS ] || failed=1
    echo "$stamp,$(csv "$port"),$code,$verify,$steptest,$(csv "$linktest"),$(csv "$report"),$result" >>"$log"
done
exit $failed
