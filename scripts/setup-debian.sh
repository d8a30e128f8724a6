#!/usr/bin/env bash
# Installs the Debian packages a lane needs: scripts/setup-debian.sh [native|windows|fuzz]. native
# (the default) is what the build, the tests, the demo and the screenshot use; windows is the
# cross build and Wine; fuzz is what scripts/fuzz.sh builds and seeds its fuzz targets with. Safe
# to run again: packages already present are left alone, and the package lists are refreshed only
# when something is missing.
set -euo pipefail

native=(
  g++ cmake ninja-build         # the build
  libgtest-dev libgmock-dev     # the tests
  libreoffice-writer-nogui libreoffice-dev   # Word's place on Linux, and its C++ API
  libcups2-dev                  # printing on a CUPS queue
  dpkg-dev                      # dpkg-shlibdeps: the Debian package's library dependencies
  libexpat1-dev                 # reading a .docx's own table layout
  python3                       # the layering test reads the sources
  cups-daemon cups-client       # a private cupsd and its lpadmin, for the printer's tests
  cups-core-drivers             # gziptoany, the filter of the tests' pass-through queue
  fonts-wqy-microhei            # Chinese glyphs in the printed pages and in the window
  poppler-utils                 # pdftotext, to read printed pages back in tests
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev   # the window
  qt6-translations-l10n         # Qt's own dialogs and buttons in Chinese
  xvfb x11-utils imagemagick    # the window's screenshot: a display, xwininfo, import
  xdotool                       # ...and the keys that open its file dialog; the window's input in a test
  xclip                         # ...and the spreadsheet's columns on the clipboard, for "粘贴名单"
  openbox                       # a window manager, for the test of the window under one
  libxcb1-dev                   # x11-settle, that test's round trips to the window and the window manager
  xdg-utils                     # the desktop's default opener, for the two links
  libstb-dev                    # stb's headers: decoding, turning and scaling the list's pictures
)
windows=(
  g++-mingw-w64-x86-64          # the cross compilers (posix thread model) and binutils
  wine wine64                   # runs the 64-bit programs; no wine32 is needed
  googletest                    # GoogleTest's source, built for the target
  cmake ninja-build
  xvfb                          # a display, without which Wine's console answers no console call
  fonts-wine fonts-wqy-microhei x11-utils imagemagick   # the Win32 window's screenshot: glyphs, xwininfo, import
  libstb-dev                    # stb's headers, compiled into the pictures library for the target too
)
fuzz=(
  clang cmake ninja-build       # the build, with clang's sanitizers
  libclang-rt-14-dev            # libFuzzer and the sanitizers' runtimes
  libexpat1-dev                 # the .docx table reader's parser
  python3                       # unpacks the test documents' XML as seeds
)

case ${1:-native} in
  native) packages=("${native[@]}") ;;
  windows) packages=("${windows[@]}") ;;
  fuzz) packages=("${fuzz[@]}") ;;
  *) echo "usage: scripts/setup-debian.sh [native|windows|fuzz]" >&2; exit 2 ;;
esac

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ $status == "install ok installed" ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
