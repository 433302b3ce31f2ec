#!/usr/bin/env bash
# Installs what building, running and testing the program need on Debian 12.
# Safe to run again: it installs only what is missing, then brings the image
# decoding libraries up to the newest version the package source offers.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-l10n-tools qt6-translations-l10n
  qt6-image-formats-plugins libqt6svg6
  fonts-liberation2 fonts-dejavu-core
  libbenchmark-dev
  xvfb xauth xdotool imagemagick
  poppler-utils
  desktop-file-utils appstream
  man-db dpkg-dev bash-completion
  fp-utils
  libpotrace-dev
)
# The picture decoders: security fixes arrive as package updates.
IMAGE_LIBS=(libpng16-16 libjpeg62-turbo)
# With --bench-peers: the other image library the benchmarks compare against
# (optional; vormica_bench skips its rows without it).
if [ "${1:-}" = "--bench-peers" ]; then
  PACKAGES+=(libvips-dev)
fi

if [ "$(id -u)" -eq 0 ]; then SUDO=(); else SUDO=(sudo); fi
export DEBIAN_FRONTEND=noninteractive

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

# A fresh list is needed both for missing packages and for the upgrade check.
if ! "${SUDO[@]}" apt-get update -qq; then
  if [ ${#missing[@]} -gt 0 ]; then
    echo "install-deps: apt-get update failed and packages are missing: ${missing[*]}" >&2
    exit 1
  fi
  echo "install-deps: apt-get update failed; using the packages already installed" >&2
fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "install-deps: installing ${missing[*]}"
  "${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
"${SUDO[@]}" apt-get install -y -qq --only-upgrade "${IMAGE_LIBS[@]}" >/dev/null || {
  echo "install-deps: could not upgrade ${IMAGE_LIBS[*]}" >&2
}
