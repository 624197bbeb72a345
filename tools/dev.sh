#!/usr/bin/env bash
# Sets up a Debian 12 machine for Zilumo and then runs the program or the tests.
#
#   tools/dev.sh run    install what is missing, build, create the default
#                       library beside the program and start it
#   tools/dev.sh test   install what is missing, build with sanitizers, run
#                       every test (the package test builds the Debian
#                       package), then run each fuzz target for a few
#                       seconds (tools/fuzz.sh, a clang build of its own)
#   tools/dev.sh package
#                       install what is missing, build a release and the
#                       Debian package build-release/zilumo_*.deb
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
mode=${1:-}
jobs=$(nproc 2>/dev/null || echo 2)

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-multimedia-dev qt6-l10n-tools qt6-translations-l10n libgl-dev
  libsqlcipher-dev sqlcipher
  libespeak-ng-dev espeak-ng-data espeak-ng libsoxr-dev
  pulseaudio pulseaudio-utils
  fonts-arphic-gkai00mp fonts-arphic-gbsn00lp fonts-noto-cjk fonts-sil-andika
  libbenchmark-dev
  clang libclang-rt-14-dev
  desktop-file-utils appstream librsvg2-bin
  poppler-utils
  xvfb xdotool
)

install_packages() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [[ ${#missing[@]} -eq 0 ]] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [[ $(id -u) -eq 0 ]] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
}

# A compiler cache, when the machine has one, keeps rebuilds short.
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)

case "$mode" in
  run)
    install_packages
    cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZILUMO_BUILD_TESTS=OFF -DZILUMO_BUILD_BENCH=OFF "${launcher[@]}"
    cmake --build "$here/build" -j "$jobs" --target zilumo
    exec "$here/build/zilumo"
    ;;
  test)
    install_packages
    cmake -S "$here" -B "$here/build-test" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZILUMO_SANITIZE=ON "${launcher[@]}"
    cmake --build "$here/build-test" -j "$jobs"
    export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    # The tests that play sound start a private PulseAudio server with a null
    # sink each (tools/with-sound-server.sh); the others run without sound.
    ctest --test-dir "$here/build-test" --output-on-failure -j "$jobs" --timeout 600
    # A fuzz target that no longer builds or crashes on its seeds fails here.
    "$here/tools/fuzz.sh" "${ZILUMO_FUZZ_SECONDS:-5}"
    ;;
  package)
    install_packages
    cmake -S "$here" -B "$here/build-release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZILUMO_BUILD_TESTS=OFF -DZILUMO_BUILD_BENCH=OFF
    cmake --build "$here/build-release" -j "$jobs"
    (cd "$here/build-release" && cpack -G DEB)
    ls "$here"/build-release/zilumo_*.deb
    ;;
  *)
    echo "usage: tools/dev.sh run|test|package" >&2
    exit 2
    ;;
esac
