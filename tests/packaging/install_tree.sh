# Shared by the packaging tests: installs a build folder as a person would, with cmake --install
# under DESTDIR, and checks the tree holds exactly the files of installed_files.txt. Source it.

# install_tree BUILD ROOT PREFIX: installs BUILD into ROOT/PREFIX.
install_tree() {
  local build=$1 root=$2 prefix=$3 here
  here=$(dirname "${BASH_SOURCE[0]}")
  rm -rf "$root"
  DESTDIR=$root cmake --install "$build" --prefix "$prefix" >"$root.log" 2>&1 ||
    { cat "$root.log"; echo "cmake --install failed"; return 1; }
  diff -u "$here/installed_files.txt" <(cd "$root$prefix" && find . -type f -printf '%P\n' | LC_ALL=C sort) ||
    { echo "the installed tree differs from installed_files.txt (- missing, + unexpected)"; return 1; }
  [[ -z $(find "$root" -type f ! -path "$root$prefix/*") ]] || { echo "files outside the prefix:"; find "$root" -type f ! -path "$root$prefix/*"; return 1; }
}
