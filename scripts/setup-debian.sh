#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need. Safe to run again: packages already
# present are left alone, and the package lists are refreshed only when something is missing.
set -euo pipefail

packages=(
  g++ cmake ninja-build         # the build
  libgtest-dev libgmock-dev     # the tests
  libreoffice-writer-nogui libreoffice-dev   # Word's place on Linux, and its C++ API
  libcups2-dev cups-daemon cups-client        # printing, and a private cupsd for its tests
  fonts-wqy-microhei            # Chinese glyphs in the printed pages
  poppler-utils                 # pdftotext, to read printed pages back in tests
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev   # the window
  xvfb x11-utils imagemagick    # the window's screenshot
  xdg-utils                     # the desktop's default opener, for the two links
)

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
