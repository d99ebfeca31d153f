#!/usr/bin/env bash
# Installs, with apt-get, the Debian packages that are missing for building (and, with
# "test", for testing) Tavelo. Run as root on Debian 12.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  qt6-base-dev          # the window (Widgets), its offscreen and xcb platforms, JPEG plugin
  libcurl4-openssl-dev  # grid download over HTTP, through a proxy if need be
  libsecret-1-dev       # the proxy password in the desktop's secret store, never in a file
  libxcb1-dev           # the X server's close request for a window a box is blocking
  libjpeg62-turbo-dev   # the window's JPEG pictures
  fonts-liberation fonts-dejavu-core
  xdg-utils             # xdg-open for the guide and the links
  qt6-translations-l10n # Qt's own French texts: file dialogs, Yes/No buttons, questions
)
if [[ "${1:-}" == "test" ]]; then
  packages+=(
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth            # a real X server for the window tests
    tinyproxy             # a real proxy for the download tests
    zlib1g-dev            # gzip answers from the test HTTP server
    openssl               # a TLS server whose certificate must be refused
    dbus-daemon gnome-keyring  # a private secret store for the proxy password test
    desktop-file-utils appstream shared-mime-info  # validators of the installed desktop files
    dpkg-dev file         # dpkg-shlibdeps and file, for the Debian package built by cpack
    imagemagick x11-utils # a picture of the screen under Xvfb, and its windows' places
    poppler-utils         # pdfinfo, pdftotext, pdffonts, pdftoppm: the booklets' pages and text
    openbox wmctrl xdotool  # a window manager's real close of the window under Xvfb
    at-spi2-core python3-pyatspi  # the accessibility bus, and a reader of it, for the screen-reader test
  )
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installation de : ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
