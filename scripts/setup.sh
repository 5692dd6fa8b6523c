#!/usr/bin/env bash
# Installs what is missing (Debian 12): `setup.sh run` what building and running the program
# needs, `setup.sh test` (or no argument) that and what the headless tests need besides.
set -euo pipefail

packages=(
    cmake g++ make pkg-config
    qt6-base-dev qt6-multimedia-dev qt6-svg-dev libsndfile1-dev
    fonts-dejavu-core fonts-symbola
)
test_packages=(
    libbenchmark-dev libxtst-dev
    xvfb xauth xdotool wmctrl x11-utils imagemagick openbox dbus-daemon
    at-spi2-core python3-pyatspi
    weston xwayland qt6-wayland
    pulseaudio pulseaudio-utils
    cups cups-client cups-bsd printer-driver-cups-pdf poppler-utils
    desktop-file-utils appstream
    dpkg-dev file lintian
    clang libclang-rt-14-dev clang-format
)
case "${1:-test}" in
run) ;;
test) packages+=("${test_packages[@]}") ;;
*) echo "usage: $0 [run | test]" >&2; exit 2 ;;
esac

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
