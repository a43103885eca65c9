#!/usr/bin/env bash
# Installs every Debian 12 package that building, running and testing the project needs.
# Safe to run again: apt-get skips what is already installed.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config git
  clang libclang-rt-14-dev lld
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libbotan-2-dev
  libykpiv-dev libpcsclite-dev libssl-dev
  libusb-dev
  libzip-dev
  libcsv-dev
  libqrcodegencpp-dev
  libmodbus-dev
  qtkeychain-qt6-dev libsecret-tools gnome-keyring dbus
  libhowardhinnant-date-dev
  unicode-data libicu-dev python3
  openssl socat lrzsz xvfb xauth zbar-tools poppler-utils oathtool jq faketime
  groff
  fonts-noto-core fonts-noto-mono fonts-dejavu libgl1-mesa-dri
  qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-declarative-dev-tools
  qt6-serialport-dev qt6-connectivity-dev qt6-charts-dev qt6-pdf-dev
  qt6-multimedia-dev qt6-svg-dev qt6-5compat-dev qt6-tools-dev qt6-tools-dev-tools
  qt6-l10n-tools qt6-translations-l10n libgl-dev
  qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-layouts
  qml6-module-qtquick-dialogs qml6-module-qtquick-shapes qml6-module-qtquick-window
  qml6-module-qtquick-templates qml6-module-qtqml-workerscript qml6-module-qtqml-models
  qml6-module-qtquick-pdf qml6-module-qtcharts qml6-module-qtmultimedia
  qml6-module-qtcore qml6-module-qt-labs-settings qml6-module-qt5compat-graphicaleffects
  qml6-module-qtquick-virtualkeyboard qml6-module-qttest qml6-module-qtquick-nativestyle
  qml6-module-qt-labs-folderlistmodel
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if ((${#missing[@]})); then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
