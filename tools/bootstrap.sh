#!/usr/bin/env bash
# Installs every Debian package the build and the tests need. Idempotent: when
# everything is present it prints nothing and touches nothing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev libglm-dev zlib1g-dev libgc-dev liblz4-dev liblzma-dev nettle-dev
  libxxhash-dev libegl-dev libgles-dev libgl1-mesa-dri libastcenc-dev
  libmimalloc-dev libtbb-dev libstb-dev libbullet-dev patch libsparsehash-dev rapidjson-dev mold
  libbox2d-dev libsdl2-dev libpng-dev libjpeg62-turbo-dev libtinyexr-dev libglu1-mesa-dev
  libcurl4-openssl-dev ca-certificates libssl-dev openssl tzdata libenet-dev
  libfreetype-dev libfontconfig-dev fonts-liberation2 fonts-dejavu-core
  libavformat-dev libavcodec-dev libavutil-dev libswscale-dev libswresample-dev
  libvorbis-dev libmpg123-dev libmp3lame-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "bootstrap: installing ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
