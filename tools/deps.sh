#!/usr/bin/env bash
# Installs the Debian packages that the build and the tests need, when they are missing.
set -eu
packages=(cmake g++ clang libgtest-dev zlib1g-dev libdeflate-dev libzint-dev libzbar-dev libdmtx-dev zbar-tools zint dmtx-utils unifont tmux cups cups-client dpkg-dev groff-base nodejs util-linux passwd chromium libcpp-httplib-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
