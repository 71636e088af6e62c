#!/usr/bin/env bash
# Installs what linpersp needs to build, run and test on Debian 12, and only
# what is missing. Safe to run again.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev libpng-dev libgif-dev
  qt6-base-dev libgl-dev libfreetype-dev fonts-dejavu-core fonts-liberation
  xvfb xauth xdotool xclip x11-utils imagemagick
  locales clang-format clang-tidy libxml2-utils
  clang libclang-rt-14-dev
  dpkg-dev fakeroot file lintian appstream desktop-file-utils shared-mime-info
  mandoc groff-base bash-completion libglib2.0-bin
  admesh python3-meshio python3-matplotlib
  librsvg2-bin libcairo2-dev poppler-utils ghostscript
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed"; then
    missing+=("$p")
  fi
done

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  as_root apt-get update
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
fi

# A locale with a decimal comma, for the test that number reading ignores the locale.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  as_root sed -i 's/^# *de_DE.UTF-8 UTF-8/de_DE.UTF-8 UTF-8/' /etc/locale.gen
  grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | as_root tee -a /etc/locale.gen >/dev/null
  as_root locale-gen
fi
