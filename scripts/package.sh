#!/usr/bin/env bash
# Makes the Debian package: a Release build of only what is installed, in a build folder of its
# own, with Debian's hardening flags, packed by CPack. Prints the package's path.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${KESTRANE_PACKAGE_BUILD:-$top/build-package}
"$top/scripts/setup.sh" package
# Debian's flags with all its hardening, less -g: the package is stripped, so debug information
# would only cost build time.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all DEB_CFLAGS_MAINT_STRIP=-g DEB_CXXFLAGS_MAINT_STRIP=-g
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKESTRANE_INSTALLED_ONLY=ON \
  -DCMAKE_C_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CFLAGS)" \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build "$build"
rm -f "$build"/kestrane_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
ls "$build"/kestrane_*.deb
