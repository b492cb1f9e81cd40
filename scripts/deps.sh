#!/usr/bin/env bash
# The one list of Debian packages the project needs; run.sh and test.sh both source this.
# apt-get update runs only when something is missing, so a ready machine builds at once.
set -euo pipefail

QC_PACKAGES=(
  build-essential cmake pkg-config clang clang-format
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
  libbox2d-dev nlohmann-json3-dev libsqlite3-dev libtweeny-dev libspdlog-dev
  libcairo2-dev libfontconfig-dev
  fonts-wqy-microhei fonts-dejavu-core
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth
  openjdk-17-jdk-headless
)

qc_install_deps() {
  local missing=()
  local p
  for p in "${QC_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -eq 0 ]; then
    return 0
  fi
  echo "Installing missing packages: ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
}
