#!/usr/bin/env bash
# Installs the Debian 12 packages the project needs, only those missing.
#   scripts/install-deps.sh          build and run the programs
#   scripts/install-deps.sh --tests  also everything the test suite and
#                                    scripts/screenreader.sh need
#   scripts/install-deps.sh --package      also what the Debian package is made with
#   scripts/install-deps.sh --screenshots  also what scripts/screenshots.sh needs
#   scripts/install-deps.sh --bench        also what scripts/bench.sh needs
set -euo pipefail

packages=(
    cmake ninja-build g++ libgl-dev
    qt6-base-dev qt6-charts-dev
    libturbojpeg0-dev       # chart snapshots are encoded with libjpeg-turbo
    qt6-translations-l10n   # German texts in Qt's own dialogs
    fonts-liberation2       # "Arial" resolves to a metric-compatible face
    qt6-qpa-plugins         # further Qt platforms, e.g. VNC on machines without a display
    libxcb1-dev pkg-config  # the window manager's frame, read from the X server
    libicu-dev              # names: letters the data file cannot hold become plain ones
    qt6-wayland             # windows of their own on a Wayland session
)
if [[ "${1:-}" == "--tests" ]]; then
    packages+=(
        ccache                              # the compiler's cache: builds in a fresh folder compile only what changed
        xvfb xauth imagemagick              # real X server, screenshots
        tesseract-ocr tesseract-ocr-deu     # the chart pictures' texts read back by OCR
        clang libclang-rt-14-dev            # fuzzing, sanitizers
        clang-format                        # the sources' format (scripts/check-format.sh)
        python3                             # fuzzing: writes the seed records
        desktop-file-utils appstream        # validators of the desktop entries and metainfo
        dpkg-dev file                       # Debian package (dpkg-shlibdeps), package test
        lintian devscripts                  # package test: lintian, hardening-check
        xdotool                             # package test, screen-reader and window tests: keys, pointer
        dbus libglib2.0-bin                 # screen-reader test: a session bus of its own (gdbus)
        at-spi2-core python3-pyatspi        # ... the accessibility bus and a listener on it
        openbox x11-utils                   # ... a window manager, as users have one; xprop, xwininfo
        orca speech-dispatcher              # tst_speech, screenreader.sh: what Orca says (stamped speech)
        locales                             # tst_speech_de: Orca in German (de_DE.UTF-8 made with localedef)
        poppler-utils                       # the report read back: pdftotext, pdftoppm, pdfinfo
        strace                              # the export's order of syncs and lines
        weston                              # the Wayland run: a headless compositor with its screenshooter
    )
fi
if [[ "${1:-}" == "--package" ]]; then
    packages+=(
        dpkg-dev file           # cpack: dpkg-shlibdeps computes the library dependencies
        lintian devscripts      # the package checked: lintian, hardening-check
    )
fi
if [[ "${1:-}" == "--screenshots" ]]; then
    packages+=(
        xvfb xauth imagemagick xdotool x11-utils openbox  # drive and photograph the windows
        qt6-gtk-platformtheme                              # the dark-theme picture (GTK's Adwaita dark)
        poppler-utils                                      # the report's first page as a picture
    )
fi
if [[ "${1:-}" == "--bench" ]]; then
    packages+=(
        libturbojpeg0-dev                   # the snapshot's floor encodes with it too
        libxcb1-dev pkg-config              # a round trip to the X server marks "on the screen"
        libxtst-dev                         # real pointer presses (XTEST) on the measured buttons
        strace                              # system calls of the data file
        valgrind                            # instruction counts (callgrind) beside the times
        xvfb xauth                          # real X server for the windows
    )
fi

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[[ $(id -u) -ne 0 ]] && sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q "${missing[@]}"
