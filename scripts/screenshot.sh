#!/usr/bin/env bash
# Takes a screenshot of the tool's main window on a virtual X display (Xvfb).
#
#   scripts/screenshot.sh [-p PAGE] [-o FILE] [-g WIDTHxHEIGHT] [-s SCALE] [-l LANG] [BUILD_DIR]
#
#   BUILD_DIR  build folder holding Vortana_Morvex and its resources (default: build)
#   -p PAGE    show parameter page PAGE (1..6) instead of page 1
#   -o FILE    PNG to write (default: BUILD_DIR/screenshots/main[-pPAGE][-xSCALE].png)
#   -g WxH     screen and window size in device-independent pixels (default: 1280x800)
#   -s SCALE   device pixel ratio, e.g. 2 for a high-DPI screen (default: 1)
#   -l LANG    de (default) or en: the window language, chosen through the language menu
#
# The window fills the screen (there is no window manager). A small helper library, preloaded
# into the tool, selects the page and reports when the window has been painted; it touches
# nothing else. The tool starts unlinked, in German, as a technician first sees it.
set -euo pipefail

usage() { sed -n '4,11p' "$0" | sed 's/^# \{0,1\}//'; exit "${1:-0}"; }

page=0
out=""
geometry=1280x800
scale=1
lang=de
while getopts "p:o:g:s:l:h" opt; do
    case $opt in
    p) page=$OPTARG ;;
    o) out=$OPTARG ;;
    g) geometry=$OPTARG ;;
    s) scale=$OPTARG ;;
    l) lang=$OPTARG ;;
    h) usage 0 ;;
    *) usage 2 >&2 ;;
    esac
done
shift $((OPTIND - 1))
[ $# -le 1 ] || usage 2 >&2

# shellcheck source=scripts/lib/shot-session.sh
. "$(dirname "$0")/lib/shot-session.sh"
shot_paths "${1:-}"
tool=$build/Vortana_Morvex
[ -x "$tool" ] || { echo "no executable $tool: build the tool first" >&2; exit 1; }
[[ $page =~ ^[0-6]$ ]] || { echo "page must be 1..6" >&2; exit 2; }
[[ $geometry =~ ^([0-9]+)x([0-9]+)$ ]] || { echo "geometry must be WIDTHxHEIGHT" >&2; exit 2; }
width=${BASH_REMATCH[1]}
height=${BASH_REMATCH[2]}
[[ $scale =~ ^[1-4]$ ]] || { echo "scale must be 1..4" >&2; exit 2; }
[[ $lang =~ ^(de|en)$ ]] || { echo "language must be de or en" >&2; exit 2; }
shot_need_commands xvfb-run import g++ pkg-config

if [ -z "$out" ]; then
    name=main
    [ "$page" -gt 0 ] && name+="-p$page"
    [ "$scale" -gt 1 ] && name+="-x$scale"
    [ "$lang" = en ] && name+="-en"
    out=$build/screenshots/$name.png
fi
mkdir -p "$(dirname "$out")"
out=$(cd "$(dirname "$out")" && pwd)/$(basename "$out")

# The helper: once the main window (the top-level window with the tab control) is shown, it
# places it at the origin with the requested size, selects the page, lets it paint, and
# creates the file named by MORVEX_SHOT_READY.
shot_helper morvex_shot <<'EOF'
#include "shot_helper.h"

#include <QAction>
#include <QFile>
#include <QMenuBar>

namespace {

void markReady() {
    QFile ready(qEnvironmentVariable("MORVEX_SHOT_READY"));
    ready.open(QIODevice::WriteOnly);
}

} // namespace

void shot::withMainWindow(QWidget* window) {
    if (qEnvironmentVariable("MORVEX_SHOT_LANG") == QLatin1String("en")) {
        for (QAction* action : window->findChild<QMenuBar*>()->findChildren<QAction*>())
            if (action->text() == QLatin1String("English")) action->trigger();
    }
    const int page = qEnvironmentVariableIntValue("MORVEX_SHOT_PAGE");
    if (page > 0) window->findChild<QTabWidget*>()->setCurrentIndex(page - 1);
    window->setGeometry(0, 0, qEnvironmentVariableIntValue("MORVEX_SHOT_WIDTH"),
                        qEnvironmentVariableIntValue("MORVEX_SHOT_HEIGHT"));
    // Let the new size settle and paint before the picture is taken.
    QTimer::singleShot(600, [window] {
        window->repaint();
        QTimer::singleShot(200, markReady);
    });
}
EOF

shot_work

# Runs on the virtual display: start the tool, wait until the helper reports, take the picture,
# end the tool.
cat >"$work/shoot.sh" <<'EOF'
#!/usr/bin/env bash
set -euo pipefail
cd "$MORVEX_SHOT_BUILD"
LD_PRELOAD=$MORVEX_SHOT_HELPER QT_QPA_PLATFORM=xcb ./Vortana_Morvex >"$MORVEX_SHOT_LOG" 2>&1 &
pid=$!
for _ in $(seq 1 300); do
    [ -e "$MORVEX_SHOT_READY" ] && break
    kill -0 "$pid" 2>/dev/null || { echo "the tool ended before its window showed" >&2; exit 1; }
    sleep 0.05
done
status=0
if [ -e "$MORVEX_SHOT_READY" ]; then
    import -window root "$MORVEX_SHOT_OUT" || status=$?
else
    echo "the window did not show within 15 s" >&2
    status=1
fi
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
exit "$status"
EOF
chmod +x "$work/shoot.sh"

screen_w=$((width * scale))
screen_h=$((height * scale))
status=0
env -u QT_QPA_PLATFORM \
    MORVEX_SHOT_BUILD="$build" MORVEX_SHOT_HELPER="$helper" MORVEX_SHOT_OUT="$out" \
    MORVEX_SHOT_READY="$work/ready" MORVEX_SHOT_LOG="$work/tool.log" MORVEX_SHOT_PAGE="$page" MORVEX_SHOT_LANG="$lang" \
    MORVEX_SHOT_WIDTH="$width" MORVEX_SHOT_HEIGHT="$height" \
    QT_SCALE_FACTOR="$scale" QT_ENABLE_HIGHDPI_SCALING=1 \
    xvfb-run -a -s "-screen 0 ${screen_w}x${screen_h}x24 -nolisten tcp" "$work/shoot.sh" ||
    status=$?
if [ "$status" -ne 0 ]; then
    echo "screenshot failed; the tool said:" >&2
    cat "$work/tool.log" >&2 2>/dev/null || true
    exit "$status"
fi
echo "$out"
