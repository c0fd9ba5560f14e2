#!/usr/bin/env bash
# Checks the installation and the Debian package made from a build folder:
#  1. `cmake --install` into an empty staging prefix: every file lands below
#     it; the programs, desktop entries, icons and metainfo are where desktop
#     menus and software centres look for them, and the validators
#     (desktop-file-validate, appstreamcli) accept them;
#  2. `cpack -G DEB`: name, version and dependencies of the package (the
#     libraries found by dpkg-shlibdeps plus the run-time packages), its file
#     list, and that apt would install it; lintian finds no error and no
#     warning beyond those docs/dev/packaging.md explains, and
#     hardening-check finds every binary hardened as Debian builds its own;
#  3. the package unpacked into a fresh root (dpkg -x): every binary finds all
#     its libraries (ldd), and each installed program starts, offscreen and
#     on a real X server, and stays at its first question.
#
#   scripts/package-test.sh <build folder> [<work folder>]
#
# The build folder must be configured; the programs are built if needed. The
# work folder (default: <build folder>/package-test) is emptied first.
set -euo pipefail

if [[ $# -lt 1 ]]; then
    echo "usage: $0 <build folder> [<work folder>]" >&2
    exit 2
fi
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
work=${2:-$build/package-test}

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
ok() { echo "ok: $*"; }

for tool in desktop-file-validate appstreamcli cpack dpkg-deb dpkg-shlibdeps file ldd timeout xvfb-run xdotool \
            lintian hardening-check man gzip; do
    command -v "$tool" >/dev/null || { echo "missing tool: $tool (scripts/install-deps.sh --tests)" >&2; exit 2; }
done

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[[ -n "$version" ]] || { echo "no project version in $build/CMakeCache.txt" >&2; exit 2; }
build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt")

rm -rf "$work"
mkdir -p "$work"
stage=$work/stage
root=$work/root

cmake --build "$build" --target quillon verrant package_documents >/dev/null

# Program, desktop id (= icon name), title of the first dialog it shows.
programs=(quillon verrant)
declare -A desktop_id=([quillon]=de.orvane.Quillon [verrant]=de.orvane.Verrant)
declare -A first_dialog=([quillon]="Bestätigung" [verrant]="Öffnen")
icon_sizes=(48 128 256)
doc=share/doc/quillon

echo "== Installing into $stage/usr"
cmake --install "$build" --prefix "$stage/usr" >"$work/install.log"
manifest=$work/install_manifest.txt
cp "$build/install_manifest.txt" "$manifest"  # cpack below writes its own
outside=$(grep -v "^$stage/" "$manifest" || true)
if [[ -n "$outside" ]]; then
    fail "installed outside the prefix: $outside"
else
    ok "all $(wc -l <"$manifest") installed files lie below the prefix"
fi

expected=("$doc/Kurzanleitung.md" "$doc/copyright" "$doc/changelog.gz")
for program in "${programs[@]}"; do
    id=${desktop_id[$program]}
    expected+=("bin/$program" "share/applications/$id.desktop" "share/icons/hicolor/scalable/apps/$id.svg"
               "share/metainfo/$id.metainfo.xml" "share/man/man1/$program.1.gz")
    for size in "${icon_sizes[@]}"; do
        expected+=("share/icons/hicolor/${size}x${size}/apps/$id.png")
    done
done
for path in "${expected[@]}"; do
    [[ -f "$stage/usr/$path" ]] || fail "not installed: $path"
done
ok "checked ${#expected[@]} expected files"

echo "== Desktop entries, icons, metainfo"
for program in "${programs[@]}"; do
    id=${desktop_id[$program]}
    entry=$stage/usr/share/applications/$id.desktop
    [[ -f "$entry" ]] || continue
    if report=$(desktop-file-validate "$entry" 2>&1) && [[ -z "$report" ]]; then
        ok "desktop-file-validate $id.desktop"
    else
        fail "desktop-file-validate $id.desktop: $report"
    fi
    key() { sed -n "s/^$1=//p" "$entry" | head -n 1; }
    # The desktop hands the program the file it was started with.
    [[ "$(key Exec)" == "$program %f" ]] || fail "$id.desktop: Exec is '$(key Exec)', not '$program %f'"
    exec_program=$(key Exec); exec_program=${exec_program%% *}
    [[ -x "$stage/usr/bin/$exec_program" ]] || fail "$id.desktop: Exec '$exec_program' is not an installed program"
    [[ "$(key Icon)" == "$id" ]] || fail "$id.desktop: Icon is '$(key Icon)', not '$id'"
    [[ "$(key Type)" == Application ]] || fail "$id.desktop: Type is not Application"
    [[ -n "$(key Name)" && -n "$(key Comment)" ]] || fail "$id.desktop: Name or Comment missing"
    [[ "$(key Categories)" == *Office* ]] || fail "$id.desktop: not in the Office menu"
    if grep -q '^MimeType=' "$entry"; then fail "$id.desktop claims file types"; fi
    for size in "${icon_sizes[@]}"; do
        icon=$stage/usr/share/icons/hicolor/${size}x${size}/apps/$id.png
        [[ -f "$icon" ]] || continue
        description=$(file -b "$icon")
        [[ "$description" == "PNG image data, $size x $size,"* ]] \
            || fail "$id ${size}px icon is '$description'"
    done
    svg=$stage/usr/share/icons/hicolor/scalable/apps/$id.svg
    [[ ! -f "$svg" ]] || [[ "$(file -b "$svg")" == SVG* ]] || fail "$id.svg is not an SVG picture"
done
if [[ -d "$stage/usr/share/mime" ]]; then fail "a file type is registered (share/mime)"; fi

# One AppStream component per program: valid, of this release, launching
# that program only, with screenshots that are the pictures in docs/, the
# folder their web address serves: each of them some program's screenshot.
docs_pictures=$(cd "$source_dir" && printf '%s\n' docs/*.png)
listed_pictures=
for program in "${programs[@]}"; do
    id=${desktop_id[$program]}
    metainfo=$stage/usr/share/metainfo/$id.metainfo.xml
    [[ -f "$metainfo" ]] || continue
    if report=$(appstreamcli validate --strict --no-net "$metainfo" 2>&1); then
        ok "appstreamcli validate $id: $(tail -n 1 <<<"$report")"
    else
        fail "appstreamcli validate $id: $report"
    fi
    release=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$metainfo")
    [[ "$release" == "$version" ]] || fail "$id metainfo release is '$release', project version is '$version'"
    launchables=$(sed -n 's/.*<launchable type="desktop-id">\(.*\)<\/launchable>.*/\1/p' "$metainfo")
    [[ "$launchables" == "$id.desktop" ]] || fail "$id metainfo launches '$launchables', not $id.desktop"
    [[ "$(sed -n 's/.*<binary>\(.*\)<\/binary>.*/\1/p' "$metainfo")" == "$program" ]] \
        || fail "$id metainfo does not provide exactly the binary $program"
    captions=$(grep -c '<caption>' "$metainfo" || true)
    images=$(grep -c '<image>' "$metainfo" || true)
    [[ $images -gt 0 && $captions -eq $images ]] || fail "$id metainfo: $images screenshots, $captions captions"
    for picture in $(sed -n 's|.*<image>.*/\([^/]*\.png\)</image>.*|docs/\1|p' "$metainfo"); do
        grep -qx "$picture" <<<"$docs_pictures" || fail "$id metainfo shows $picture, which is not in docs/"
        listed_pictures+="$picture"$'\n'
    done
done
for picture in $docs_pictures; do
    grep -qx "$picture" <<<"$listed_pictures" || fail "$picture is in no metainfo"
done
# The README shows some of them; a picture it names must be there.
for picture in $(grep -o 'docs/[^)]*\.png' "$source_dir/README.md" | sort -u); do
    grep -qx "$picture" <<<"$docs_pictures" || fail "the README shows $picture, which is not in docs/"
done
duplicate_captions=$(cat "$stage"/usr/share/metainfo/*.xml | sed -n 's/.*<caption>\(.*\)<\/caption>.*/\1/p' | sort | uniq -d)
[[ -z "$duplicate_captions" ]] || fail "screenshot captions used twice: $duplicate_captions"

echo "== Manual pages, copyright, changelog"
for program in "${programs[@]}"; do
    page=$stage/usr/share/man/man1/$program.1.gz
    [[ -f "$page" ]] || continue
    if warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >"$work/$program.1.txt") \
            && [[ -z "$warnings" ]]; then
        ok "man $program: formats without warnings"
    else
        fail "man $program: $warnings"
    fi
    for text in "$program \[Optionen\] \[DATEI\]" "-h, --help" "-v, --version" "-platform" "ÜBERSICHT"; do
        grep -q -e "$text" "$work/$program.1.txt" || fail "man $program does not show '$text'"
    done
done
grep -q -e "verrant --export DATEI" "$work/verrant.1.txt" || fail "man verrant does not show --export"
copyright=$stage/usr/$doc/copyright
if [[ -f "$copyright" ]]; then
    head -n 1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
        || fail "copyright is not in the machine-readable format"
    footer=$(grep -ho 'Teamprofil-Werkzeug[^"]*' "$source_dir/platform/branding.cpp")
    [[ -n "$footer" ]] && grep -qF "${footer%%·*}" "$copyright" && grep -q 'Alle Rechte vorbehalten' "$copyright" \
        || fail "copyright does not carry the terms of the footer line ($footer)"
fi
changelog=$stage/usr/$doc/changelog.gz
if [[ -f "$changelog" ]]; then
    [[ "$(gzip -dc "$changelog" | head -n 1)" == "quillon ($version) "* ]] \
        || fail "changelog does not start with version $version"
fi

echo "== Debian package"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/cpack" >"$work/cpack.log" 2>&1 \
    || { cat "$work/cpack.log"; fail "cpack"; }
debs=("$work"/cpack/*.deb)
deb=${debs[0]}
if [[ ${#debs[@]} -ne 1 || ! -f "$deb" ]]; then
    fail "cpack made ${#debs[@]} packages"
    echo "package test: $failures failure(s)"
    exit 1
fi
echo "package: $(basename "$deb")"
field() { dpkg-deb --field "$deb" "$1"; }
[[ "$(field Package)" == quillon ]] || fail "package name is '$(field Package)'"
[[ "$(field Version)" == "$version" ]] || fail "package version is '$(field Version)', project version is '$version'"
[[ "$(basename "$deb")" == "quillon_${version}_$(dpkg --print-architecture).deb" ]] || fail "package file name"
depends=$(field Depends)
echo "Depends: $depends"
# From the binaries (dpkg-shlibdeps) and named by us, in that order.
for package in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6charts6 \
               qt6-translations-l10n fonts-liberation2 qt6-qpa-plugins; do
    [[ ", $depends," == *", $package"[\ ,]* ]] || fail "the package does not depend on $package"
done
recommends=$(field Recommends)
echo "Recommends: $recommends"
[[ ", $recommends," == *", qt6-wayland"[\ ,]* ]] || fail "the package does not recommend qt6-wayland"

# The package holds exactly what `cmake --install` puts down.
dpkg-deb --fsys-tarfile "$deb" | tar -t | sed -n 's|^\./usr/||p' | grep -v -e '^$' -e '/$' | sort >"$work/package-files"
sed "s|^$stage/usr/||" "$manifest" | sort -u >"$work/installed-files"
if diff -u "$work/installed-files" "$work/package-files" >"$work/files.diff"; then
    ok "the package holds the $(wc -l <"$work/package-files") installed files, all below /usr"
else
    fail "package and installation differ:"; cat "$work/files.diff"
fi
if dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v -e '^\./$' -e '^\./usr/' >"$work/outside"; then
    fail "the package has files outside /usr: $(cat "$work/outside")"
fi

if apt-get install --simulate "$deb" >"$work/apt.log" 2>&1; then
    ok "apt would install it: $(grep -m 1 -e '^Inst quillon' -e 'is already the newest' "$work/apt.log" || tail -n 1 "$work/apt.log")"
else
    fail "apt would not install it:"; cat "$work/apt.log"
fi

echo "== lintian and hardening-check"
check_options=()
# Fortify needs an optimising compiler: the test suite's Debug build goes
# without, a package (scripts/make-package.sh, Release) never does.
[[ "$build_type" == Debug || -z "$build_type" ]] && check_options=(--no-fortify)
if "$source_dir/scripts/check-deb.sh" "${check_options[@]}" "$deb" >"$work/check-deb.log" 2>&1; then
    sed 's/^/ok: /' "$work/check-deb.log"
else
    cat "$work/check-deb.log"
    fail "lintian or hardening-check (above)"
fi

echo "== Unpacked into a fresh root: libraries and start"
dpkg -x "$deb" "$root"
binaries=0
while IFS= read -r -d '' binary; do
    [[ "$(file -b "$binary")" == ELF* ]] || continue
    binaries=$((binaries + 1))
    if missing=$(ldd "$binary" | grep 'not found'); then
        fail "${binary#"$root"}: libraries not found: $missing"
    else
        ok "ldd ${binary#"$root"}: all libraries found"
    fi
done < <(find "$root" -type f -print0)
[[ $binaries -eq ${#programs[@]} ]] || fail "found $binaries binaries in the package, expected ${#programs[@]}"

mkdir -p "$work/run"
# A program that reached its first question waits there: still running when
# `timeout` stops it (exit status 124).
for program in "${programs[@]}"; do
    log=$work/$program-offscreen.log
    status=0
    (cd "$work/run" && QT_QPA_PLATFORM=offscreen timeout 5 "$root/usr/bin/$program") >"$log" 2>&1 || status=$?
    if [[ $status -eq 124 ]]; then
        ok "$program starts offscreen and waits at its first question"
    else
        fail "$program offscreen ended with status $status:"; cat "$log"
    fi
done

# On a real X server the first dialog is found by its window title.
for program in "${programs[@]}"; do
    log=$work/$program-xvfb.log
    title=${first_dialog[$program]}
    if (cd "$work/run" && QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" \
            bash -c '
                "$1" >"$3" 2>&1 & pid=$!
                for _ in $(seq 300); do
                    if xdotool search --pid "$pid" --name "^$2\$" >/dev/null 2>&1; then
                        kill "$pid"; exit 0
                    fi
                    kill -0 "$pid" 2>/dev/null || exit 1
                    sleep 0.1
                done
                kill "$pid"; exit 1' _ "$root/usr/bin/$program" "$title" "$log"); then
        ok "$program on X shows its first dialog \"$title\""
    else
        fail "$program on X did not show \"$title\":"; cat "$log"
    fi
done

if [[ $failures -ne 0 ]]; then
    echo "package test: $failures failure(s)"
    exit 1
fi
echo "package test: all checks passed"
