#!/usr/bin/env bash
# The Debian package as scripts/package.sh makes it: its Release build prints no warning;
# lintian finds no error; its name, version, description and dependencies (the libraries found,
# the two font packages named); and it holds exactly the installed tree under /usr.
# usage: package_test.sh WORKDIR
set -euo pipefail
trap 'echo "failed at line $LINENO: $BASH_COMMAND"' ERR
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
work=$1
for tool in lintian dpkg-deb dpkg-buildflags cpack; do
  command -v "$tool" >/dev/null || { echo "skipped: missing $tool (scripts/setup.sh installs it)"; exit 77; }
done
mkdir -p "$work"
# The package's own Release build, kept between runs so a second run only relinks.
KESTRANE_PACKAGE_BUILD=$work/build bash "$top/scripts/package.sh" >"$work/package.log" 2>&1 ||
  { cat "$work/package.log"; echo "scripts/package.sh failed"; exit 1; }
deb=$(tail -1 "$work/package.log")
# The Release build a user makes prints no warning (the compiler's flags there are not -Werror,
# so a newer compiler's new warning never stops a user's build; it stops this check).
if grep -iE '\bwarning\b' "$work/package.log"; then
  # From scratch next time: a file that is not compiled again would not warn again.
  rm -rf "$work/build"
  echo "the Release build printed warnings"
  exit 1
fi
[[ $(basename "$deb") == kestrane_5.0.914_amd64.deb ]] || { echo "the package is $deb"; exit 1; }

# Root is how lintian runs here; it says so, and that is not about the package.
lintian --display-info "$deb" 2>&1 | { grep -v 'running with root privileges' || true; } | tee "$work/lintian.txt"
! grep -q '^E:' "$work/lintian.txt" || { echo "lintian reports errors"; exit 1; }

field() { dpkg-deb --field "$deb" "$1"; }
[[ $(field Package) == kestrane && $(field Version) == 5.0.914 ]] || { echo "wrong name or version"; exit 1; }
depends=$(field Depends)
for needed in fonts-arphic-uming fonts-dejavu-core libsdl2-2.0-0 libfreetype6 libfontconfig1 libglib2.0-0 libpng16-16; do
  [[ ", $depends," == *", $needed"[\ ,]* ]] || { echo "Depends lacks $needed: $depends"; exit 1; }
done
[[ $(field Description | wc -l) -ge 5 ]] || { echo "the long description is missing"; exit 1; }
diff -u <(sed 's:^:usr/:' "$top/tests/packaging/installed_files.txt") \
  <(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's:^\./::' | LC_ALL=C sort) ||
  { echo "the package's files differ from installed_files.txt under /usr"; exit 1; }
echo "ok"
