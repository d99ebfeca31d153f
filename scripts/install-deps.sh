#!/usr/bin/env bash
# Installs, with apt-get, the Debian packages that are missing for building (and, with
# "test", for testing) Tavelo. Run as root on Debian 12.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  qt6-base-dev          # the window (Widgets), its offscreen and xcb platforms, JPEG plugin
  libcurl4-openssl-dev  # grid download over HTTP, through a proxy if need be
  libjpeg62-turbo-dev   # the window's JPEG pictures
  fonts-liberation fonts-dejavu-core
  xdg-utils             # xdg-open for the guide and the links
)
if [[ "${1:-}" == "test" ]]; then
  packages+=(
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth            # a real X server for the window tests
    tinyproxy             # a real proxy for the download tests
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
