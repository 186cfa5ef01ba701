#!/usr/bin/env bash
# Builds the Windows version of the tool on Debian 12: cross-compiled with mingw-w64 against
# Qt 6.4.2 built from source, packed as a portable zip and an NSIS installer.
#
#   scripts/windows.sh [--test] [--qtserialport PATH] [--qtsvg PATH] [--jobs N]
#
#   --test               then run the checks under Wine (tests/windows/wine_checks.sh)
#   --qtserialport PATH  Qt Serial Port's source: a source folder, or a git repository or
#                        mirror holding tag v6.4.2 (also VORTANA_MORVEX_QTSERIALPORT; default:
#                        a clone from Qt's public git)
#   --qtsvg PATH         the same for Qt SVG (also VORTANA_MORVEX_QTSVG)
#   --jobs N             parallel compile jobs (default 2; the Qt build runs under nice)
#
# What it builds once and keeps outside the repository, in VORTANA_MORVEX_CACHE (default
# ~/.cache/vortana-morvex): the sources (src/), Qt for Windows (qt-6.4.2-mingw/: Core, Gui,
# Widgets, PrintSupport, SerialPort, Svg), QCustomPlot for Windows (qcustomplot-mingw/) and
# libzip for Windows (libzip-mingw/, on the zlib of Debian's libz-mingw-w64-dev).
# Each carries a stamp of its version and settings and is built again when that changes.
# The tool itself is built in build-windows/ of the repository; the zip and the installer land
# in build-windows/dist/.
set -euo pipefail

usage() { sed -n '4,12p' "$0" | sed 's/^# \{0,1\}//'; exit "${1:-0}"; }

root=$(cd "$(dirname "$0")/.." && pwd)
cache=${VORTANA_MORVEX_CACHE:-$HOME/.cache/vortana-morvex}
qtserialport=${VORTANA_MORVEX_QTSERIALPORT:-}
qtsvg=${VORTANA_MORVEX_QTSVG:-}
jobs=2
run_tests=0
while [ $# -gt 0 ]; do
    case $1 in
    --test) run_tests=1 ;;
    --qtserialport) qtserialport=${2:?}; shift ;;
    --qtsvg) qtsvg=${2:?}; shift ;;
    --jobs) jobs=${2:?}; shift ;;
    -h | --help) usage 0 ;;
    *) usage 2 >&2 ;;
    esac
    shift
done

qt_version=6.4.2
qt_tag=v$qt_version
triple=x86_64-w64-mingw32
toolchain=$root/packaging/windows/mingw-w64-x86_64.cmake
src=$cache/src
qt_prefix=$cache/qt-$qt_version-mingw
qcp_prefix=$cache/qcustomplot-mingw
libzip_prefix=$cache/libzip-mingw
build=$root/build-windows
dist=$build/dist
version=$(sed -n 's/^set(MORVEX_VERSION \([0-9.]*\).*/\1/p' "$root/packaging/CMakeLists.txt")

step() { printf '\n== %s (%s)\n' "$*" "$(date +%T)"; }
as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

# Debian's cross compilers, NSIS and the tools of the packing; Debian's Qt provides the host
# tools (moc, rcc, uic) of the cross-build. Wine and its helpers only for --test.
install_packages() {
    local packages=(g++-mingw-w64-x86-64-posix cmake ninja-build dpkg-dev git nsis zip
        librsvg2-bin icoutils qt6-base-dev qt6-base-dev-tools libz-mingw-w64-dev)
    [ "$run_tests" -eq 1 ] && packages+=(wine wine64 xvfb xauth xdotool imagemagick)
    local missing=()
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return
    step "installing ${missing[*]}"
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
        "${missing[@]}"
}

# A deb-src line of our own, for the sources of Debian's Qt and QCustomPlot.
debian_sources() {
    local list=/etc/apt/sources.list.d/vortana-morvex-src.sources
    [ -f "$list" ] && return
    step "adding Debian's source archive ($list)"
    as_root tee "$list" >/dev/null <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
    as_root apt-get update -qq
}

# Unpacks Debian source package $1 (patches applied) into src/$2 once.
debian_source() {
    local package=$1 folder=$2
    [ -d "$src/$folder" ] && return
    step "fetching the Debian source of $package"
    mkdir -p "$src" && cd "$src"
    apt-get source --download-only "$package"
    local dsc
    dsc=$(ls -t "${package}"_*.dsc | head -n1)
    dpkg-source -x "$dsc" "$folder.tmp"
    mv "$folder.tmp" "$folder"
    cd "$root"
}

# Qt module $1 at tag v6.4.2 into src/$1-6.4.2: from a source folder, from a git repository or
# mirror, or cloned from Qt's git.
qt_module_source() {
    local module=$1 from=$2 dest=$src/$1-$qt_version
    [ -d "$dest" ] && return
    step "taking $module $qt_tag from ${from:-code.qt.io}"
    mkdir -p "$src"
    rm -rf "$dest.tmp"
    if [ -z "$from" ]; then
        git clone --depth 1 --branch "$qt_tag" "https://code.qt.io/qt/$module.git" "$dest.tmp"
    elif [ -f "$from/CMakeLists.txt" ] && ! git -C "$from" rev-parse --git-dir >/dev/null 2>&1; then
        cp -a "$from" "$dest.tmp"
    else
        local gitdir
        gitdir=$(git -C "$from" rev-parse --absolute-git-dir 2>/dev/null || echo "$from")
        git --git-dir="$gitdir" rev-parse --verify -q "$qt_tag^{commit}" >/dev/null ||
            { echo "no tag $qt_tag in $from" >&2; exit 1; }
        mkdir -p "$dest.tmp"
        git --git-dir="$gitdir" archive "$qt_tag" | tar -x -C "$dest.tmp"
    fi
    mv "$dest.tmp" "$dest"
}

# Only what the tool uses: no examples, tests, SQL, OpenGL, D-Bus, network; JPEG and FreeType
# are left out too (the Windows platform draws with GDI and DirectWrite). Direct2D stays: without
# it Qt 6.4.2's Gui leaves out its DirectWrite font engine, which PrintSupport's Windows print
# engine still calls (the link of Qt6PrintSupport.dll fails). Named to configure and to CMake
# (-DFEATURE_direct2d=ON), so that a build folder configured without it takes it again. Debian's source has no sqlite and wintab (hence the SQL and tablet switches);
# Debian's cross-build patch turns androiddeployqt on, which a Windows target cannot build.
qt_configure_options=(-release -shared -nomake examples -nomake tests -no-opengl -no-dbus
    -no-feature-sql -no-feature-network -no-feature-concurrent -no-feature-xml
    -no-feature-testlib -no-feature-tabletevent -no-feature-androiddeployqt -no-feature-vulkan
    -feature-direct2d -no-feature-jpeg -no-freetype -no-icu
    -qt-zlib -qt-libpng -qt-pcre -qt-harfbuzz)

stamp_of() { # what a cached build was made from
    printf '%s\n' "$@" "$(sha256sum "$toolchain" | cut -c1-16)"
}

stamp_matches() { [ -f "$1/.vortana-morvex-stamp" ] && [ "$(cat "$1/.vortana-morvex-stamp")" = "$2" ]; }

build_qtbase() {
    local qtbase=qtbase-$qt_version stamp
    stamp=$(stamp_of "qt $qt_version" "$(cd "$src" && ls qt6-base_*.dsc)" \
        "${qt_configure_options[*]}")
    stamp_matches "$qt_prefix" "$stamp" && return
    [ "$(sed -n 's/^set(QT_REPO_MODULE_VERSION "\(.*\)")/\1/p' "$src/$qtbase/.cmake.conf")" = \
        "$qt_version" ] || { echo "$qtbase is not Qt $qt_version" >&2; exit 1; }
    step "building Qt $qt_version for Windows (about an hour or more; log: $cache/build-qtbase.log)"
    rm -rf "$qt_prefix"
    # Qt's own toolchain file (used for everything built on it) names this copy, which stays
    # where it is whatever becomes of the checkout.
    cp "$toolchain" "$cache/toolchain.cmake"
    mkdir -p "$cache/build-qtbase" && cd "$cache/build-qtbase"
    {
        nice -n 19 "$src/$qtbase/configure" -prefix "$qt_prefix" -qt-host-path /usr \
            "${qt_configure_options[@]}" -- -G Ninja -DFEATURE_direct2d=ON \
            -DCMAKE_TOOLCHAIN_FILE="$cache/toolchain.cmake" \
            -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake &&
            nice -n 19 ninja -j"$jobs" && nice -n 19 cmake --install .
    } >"$cache/build-qtbase.log" 2>&1 || { tail -n 30 "$cache/build-qtbase.log" >&2; exit 1; }
    cd "$root"
    echo "$stamp" >"$qt_prefix/.vortana-morvex-stamp"
}

# Qt Serial Port and Qt SVG on top of qtbase, into the same prefix.
build_qt_module() {
    local module=$1 marker=$qt_prefix/.vortana-morvex-$1
    [ -f "$marker" ] && return
    step "building $module $qt_version for Windows"
    rm -rf "$cache/build-$module"
    {
        nice -n 19 "$qt_prefix/bin/qt-cmake" -S "$src/$module-$qt_version" \
            -B "$cache/build-$module" -G Ninja -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF &&
            nice -n 19 cmake --build "$cache/build-$module" -j"$jobs" &&
            cmake --install "$cache/build-$module"
    } >"$cache/build-$module.log" 2>&1 || { tail -n 30 "$cache/build-$module.log" >&2; exit 1; }
    touch "$marker"
}

build_qcustomplot() {
    local folder=qcustomplot stamp
    stamp=$(stamp_of "$(cd "$src" && ls qcustomplot_*.dsc)" "$(cat "$qt_prefix/.vortana-morvex-stamp")")
    stamp_matches "$qcp_prefix" "$stamp" && return
    step "building QCustomPlot for Windows"
    rm -rf "$qcp_prefix" "$cache/build-qcustomplot"
    {
        nice -n 19 "$qt_prefix/bin/qt-cmake" -S "$src/$folder" -B "$cache/build-qcustomplot" \
            -G Ninja -DUSE_QT_VERSION=6 -DCMAKE_BUILD_TYPE=Release \
            -DCMAKE_INSTALL_PREFIX="$qcp_prefix" &&
            nice -n 19 cmake --build "$cache/build-qcustomplot" -j"$jobs" &&
            cmake --install "$cache/build-qcustomplot"
    } >"$cache/build-qcustomplot.log" 2>&1 ||
        { tail -n 30 "$cache/build-qcustomplot.log" >&2; exit 1; }
    echo "$stamp" >"$qcp_prefix/.vortana-morvex-stamp"
}

# libzip for the service bundle: a DLL on Debian's zlib for Windows; no bzip2, lzma, zstd or
# encryption (the bundle is deflated only), no tools, tests or documentation.
libzip_options=(-DBUILD_SHARED_LIBS=ON -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF
    -DENABLE_COMMONCRYPTO=OFF -DENABLE_GNUTLS=OFF -DENABLE_MBEDTLS=OFF -DENABLE_OPENSSL=OFF
    -DENABLE_WINDOWS_CRYPTO=OFF -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF
    -DBUILD_DOC=OFF)

build_libzip() {
    local stamp
    stamp=$(stamp_of "$(cd "$src" && ls libzip_*.dsc)" "${libzip_options[*]}" \
        "$(dpkg-query -W -f='${Version}' libz-mingw-w64-dev)")
    stamp_matches "$libzip_prefix" "$stamp" && return
    step "building libzip for Windows"
    rm -rf "$libzip_prefix" "$cache/build-libzip"
    {
        nice -n 19 cmake -S "$src/libzip" -B "$cache/build-libzip" -G Ninja \
            -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
            -DCMAKE_INSTALL_PREFIX="$libzip_prefix" "${libzip_options[@]}" &&
            nice -n 19 cmake --build "$cache/build-libzip" -j"$jobs" &&
            cmake --install "$cache/build-libzip"
    } >"$cache/build-libzip.log" 2>&1 || { tail -n 30 "$cache/build-libzip.log" >&2; exit 1; }
    echo "$stamp" >"$libzip_prefix/.vortana-morvex-stamp"
}

# The program icon for the .exe and the installer, from the desktop icon.
make_icon() {
    local svg=$root/packaging/com.vortana_morvex.VortanaMorvex.svg ico=$build/vortana_morvex.ico
    [ -f "$ico" ] && [ "$ico" -nt "$svg" ] && return
    mkdir -p "$build/icon"
    for size in 16 24 32 48 64 256; do
        rsvg-convert -w $size -h $size "$svg" -o "$build/icon/$size.png"
    done
    icotool -c -o "$ico" "$build"/icon/{16,24,32,48,64,256}.png
}

build_tool() {
    step "building Vortana_Morvex.exe and morvex.exe"
    nice cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$qt_prefix/lib/cmake/Qt6/qt.toolchain.cmake" \
        -DCMAKE_PREFIX_PATH="$qcp_prefix;$libzip_prefix" -DMORVEX_WINDOWS_ICON="$build/vortana_morvex.ico" \
        -DMORVEX_BENCH=OFF >/dev/null
    nice cmake --build "$build" -j"$jobs" --target Vortana_Morvex morvex
}

# The DLLs a program or plugin loads, by name, as its import table lists them.
imports_of() { "$triple-objdump" -p "$1" | sed -n 's/^\s*DLL Name: //p'; }

# Where a DLL of ours comes from: Qt, QCustomPlot, libzip, zlib or the mingw runtime; nothing for
# Windows's.
find_dll() {
    local name=$1 dir
    for dir in "$qt_prefix/bin" "$qcp_prefix/bin" "$qcp_prefix/lib" "$libzip_prefix/bin" \
        "/usr/lib/gcc/$triple/12-posix" "/usr/$triple/lib"; do
        [ -f "$dir/$name" ] && { echo "$dir/$name"; return; }
    done
    return 0 # (an empty answer, not a failure that set -e would end the script on)
}

# Copies into $1 every DLL that the programs and plugins given need, and those DLLs need.
copy_dlls() {
    local out=$1 queue=("${@:2}") seen=" " file name dll
    while [ ${#queue[@]} -gt 0 ]; do
        file=${queue[0]}
        queue=("${queue[@]:1}")
        for name in $(imports_of "$file"); do
            case $seen in *" $name "*) continue ;; esac
            seen+="$name "
            dll=$(find_dll "$name")
            [ -n "$dll" ] || continue # a DLL of Windows itself
            cp "$dll" "$out/"
            queue+=("$dll")
        done
    done
}

# The folder both the zip and the installer are made from.
stage() {
    local stage=$build/stage
    step "packing"
    rm -rf "$stage" && mkdir -p "$stage/platforms" "$stage/styles" "$stage/translations" \
        "$stage/licenses"
    cp "$build/Vortana_Morvex.exe" "$build/morvex.exe" "$stage/"
    "$triple-strip" "$stage"/*.exe
    cp "$qt_prefix/plugins/platforms/qwindows.dll" "$stage/platforms/"
    cp "$qt_prefix/plugins/styles/qwindowsvistastyle.dll" "$stage/styles/"
    copy_dlls "$stage" "$stage"/*.exe "$stage/platforms/qwindows.dll" \
        "$stage/styles/qwindowsvistastyle.dll"
    "$triple-strip" --strip-unneeded "$stage"/*.dll "$stage"/*/*.dll
    cp "$root"/resources/* "$stage/"
    cp "$build/vortana_morvex.ico" "$stage/"
    # The user manual, which F1 opens from beside the programs (the outlines are for its test).
    cp -r "$root/docs/manual" "$stage/manual" && rm -f "$stage"/manual/img/*.outline
    # Qt finds its plugins beside the programs and its German catalogues in translations/.
    printf '[Paths]\nPrefix = .\nPlugins = .\nTranslations = translations\n' >"$stage/qt.conf"
    local qm=$src/qm
    if [ ! -d "$qm" ]; then
        (cd "$src" && apt-get download qt6-translations-l10n)
        mkdir -p "$qm.tmp" && dpkg-deb -x "$src"/qt6-translations-l10n_*.deb "$qm.tmp"
        mv "$qm.tmp" "$qm"
    fi
    cp "$qm"/usr/share/qt6/translations/{qtbase,qtserialport}_de.qm "$stage/translations/"
    licenses "$stage/licenses"
    sed "s/@VERSION@/$version/" "$root/packaging/windows/README.txt" >"$stage/README.txt"
}

licenses() {
    local out=$1 qtbase=qtbase-$qt_version
    cp "$src/$qtbase/LICENSES/LGPL-3.0-only.txt" "$out/Qt-LGPL-3.0.txt"
    cp "$src/$qtbase/LICENSES/GPL-3.0-only.txt" "$out/Qt-GPL-3.0.txt"
    cp "$src/$qtbase/debian/copyright" "$out/Qt-copyright.txt"
    cp "$src/qcustomplot/GPL.txt" "$out/QCustomPlot-GPL-3.0.txt"
    cp "$src/qcustomplot/debian/copyright" "$out/QCustomPlot-copyright.txt"
    cp "$src/libzip/LICENSE" "$out/libzip-LICENSE.txt"
    cp "$src/libzip/debian/copyright" "$out/libzip-copyright.txt"
    cp /usr/share/doc/libz-mingw-w64-dev/copyright "$out/zlib-copyright.txt"
    cp /usr/share/doc/gcc-mingw-w64-base/copyright "$out/mingw-w64-gcc-runtime-copyright.txt"
    cp /usr/share/doc/mingw-w64-common/copyright "$out/mingw-w64-winpthreads-copyright.txt"
}

# The installer's lists of the staged files: what to create and copy, what to remove again.
nsis_lists() {
    local stage=$1 out=$2 f d
    mkdir -p "$out"
    : >"$out/install-dirs.nsh"
    : >"$out/install-files.nsh"
    : >"$out/uninstall-files.nsh"
    : >"$out/uninstall-dirs.nsh"
    while IFS= read -r d; do
        echo "CreateDirectory \"\$INSTDIR\\${d//\//\\}\"" >>"$out/install-dirs.nsh"
    done < <(cd "$stage" && find . -mindepth 1 -type d -printf '%P\n' | sort)
    while IFS= read -r d; do
        echo "RMDir \"\$INSTDIR\\${d//\//\\}\"" >>"$out/uninstall-dirs.nsh"
    done < <(cd "$stage" && find . -mindepth 1 -type d -printf '%P\n' | sort -r)
    while IFS= read -r f; do
        echo "File \"/oname=\$INSTDIR\\${f//\//\\}\" \"$stage/$f\"" >>"$out/install-files.nsh"
        echo "Delete \"\$INSTDIR\\${f//\//\\}\"" >>"$out/uninstall-files.nsh"
    done < <(cd "$stage" && find . -type f -printf '%P\n' | sort)
}

package() {
    local name=Vortana_Morvex-$version-windows-x64
    rm -rf "$dist" && mkdir -p "$dist"
    (cd "$build" && rm -rf "$name" && cp -a stage "$name" && zip -qr9 "$dist/$name.zip" "$name" &&
        rm -rf "$name")
    nsis_lists "$build/stage" "$build/nsis"
    makensis -V2 -DVERSION="$version" -DSTAGE="$build/stage" -DLISTS="$build/nsis" \
        -DOUTFILE="$dist/$name-setup.exe" "$root/packaging/windows/installer.nsi"
    ls -l "$dist"
}

start=$(date +%s)
install_packages
debian_sources
debian_source qt6-base "qtbase-$qt_version"
debian_source qcustomplot qcustomplot
debian_source libzip libzip
qt_module_source qtserialport "$qtserialport"
qt_module_source qtsvg "$qtsvg"
build_qtbase
build_qt_module qtserialport
build_qt_module qtsvg
build_qcustomplot
build_libzip
make_icon
build_tool
stage
package
echo "built in $(($(date +%s) - start)) s"
if [ "$run_tests" -eq 1 ]; then
    exec "$root/tests/windows/wine_checks.sh" "$build/stage"
fi
