#!/usr/bin/env bash
# Installs whatever the build and the headless tests need and is not there yet (Debian 12).
set -euo pipefail

packages=(
    cmake g++ make pkg-config
    qt6-base-dev qt6-multimedia-dev qt6-svg-dev libsndfile1-dev libbenchmark-dev
    xvfb xauth xdotool wmctrl x11-utils imagemagick openbox
    pulseaudio pulseaudio-utils
    cups cups-client cups-bsd printer-driver-cups-pdf poppler-utils
    fonts-dejavu-core fonts-symbola
    desktop-file-utils appstream
    dpkg-dev file lintian
    clang libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update
$sudo apt-get install -y --no-install-recommends -o DPkg::Lock::Timeout=600 "${missing[@]}"
