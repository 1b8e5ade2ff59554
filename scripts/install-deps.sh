#!/usr/bin/env bash
# Installs the Debian packages the project needs, in two sets:
#   scripts/install-deps.sh play   what building and playing the game need (scripts/play.sh)
#   scripts/install-deps.sh test   the play set and what the tests, benchmarks and checks add
#                                  (scripts/test.sh, .ci/run; the default)
# Idempotent: when every package is present it only checks and returns.
set -euo pipefail

# Building the game and its content pack, and playing it in a window or headless.
PLAY_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libpng-dev libjpeg62-turbo-dev zlib1g-dev libfreetype-dev
  libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
  libsdl2-dev libsdl2-mixer-dev
  libcairo2-dev libmp3lame-dev
  nlohmann-json3-dev
  fonts-dejavu-core
)

# The test suites, benchmarks, formatting, the JVM side's tests, the display tests, the
# installed tree's and the Debian package's checks.
TEST_PACKAGES=(
  git
  clang-format
  libgtest-dev libgmock-dev libbenchmark-dev
  openjdk-17-jdk-headless
  xvfb xauth
  desktop-file-utils appstream
  dpkg-dev lintian
  hyperfine
  # The ARM Linux builds (cmake/toolchains): cross compilers and the emulator their tests run
  # under; the phone compiler's check: clang with libc++ and the Android log's headers.
  qemu-user-static crossbuild-essential-arm64 crossbuild-essential-armhf
  clang libc++-14-dev libc++abi-14-dev android-liblog-dev
)

# The libraries the ARM Linux builds link, for each of those targets: the game's, the tests',
# Mesa's drivers for the headless context, UBSan's runtime and the target's JDK (jni.h and libjvm
# for the JNI suite). SDL2_mixer's -dev package needs JACK's on these architectures.
CROSS_ARCHES=(arm64 armhf)
CROSS_PACKAGES=(
  libpng-dev libjpeg62-turbo-dev zlib1g-dev libfreetype-dev
  libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
  libsdl2-dev libsdl2-mixer-dev libjack-dev
  libcairo2-dev libmp3lame-dev
  libgtest-dev libgmock-dev libubsan1
  openjdk-17-jdk-headless
)

set_name=${1:-test}
case "$set_name" in
  play) PACKAGES=("${PLAY_PACKAGES[@]}") ;;
  test)
    PACKAGES=("${PLAY_PACKAGES[@]}" "${TEST_PACKAGES[@]}")
    for arch in "${CROSS_ARCHES[@]}"; do
      for p in "${CROSS_PACKAGES[@]}"; do PACKAGES+=("$p:$arch"); done
    done
    ;;
  *)
    echo "usage: $0 [play|test]" >&2
    exit 2
    ;;
esac

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
if [ "$set_name" = test ]; then
  for arch in "${CROSS_ARCHES[@]}"; do
    if ! dpkg --print-foreign-architectures | grep -qx "$arch"; then
      $SUDO dpkg --add-architecture "$arch"
    fi
  done
fi
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
