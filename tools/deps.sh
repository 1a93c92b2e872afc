#!/usr/bin/env bash
# The Debian packages the build, the run and the tests need; installs what is missing.
# Sourced by run.sh and test.sh.
KEMRA_PACKAGES=(
  build-essential cmake pkg-config git
  libgtest-dev googletest
  libsdl2-dev
  libfltk1.3-dev libfreetype-dev libpng-dev libjpeg-dev zlib1g-dev libgif-dev
  xvfb xauth xdotool x11-apps x11-xkb-utils imagemagick xfonts-base fonts-dejavu-core
  xfonts-terminus-dos hershey-fonts-data
  faketime openbox
  pciutils pci.ids
  python3
)

kemra_install_deps() {
  local missing=()
  for p in "${KEMRA_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing Debian packages. Run as root:" >&2
    echo "  apt-get update && apt-get install -y ${missing[*]}" >&2
    return 1
  fi
  echo "Installing: ${missing[*]}"
  apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
}
