#!/bin/sh
# A user with no home folder (no HOME, no entry in the password database): the settings are not
# kept in a shared folder such as /tmp; a write is refused with its reason. Needs root to become
# such a user; skips (77) otherwise.
#   no_home.sh KESTRANE_SETTINGS
set -u
tool=$1
[ "$(id -u)" -eq 0 ] || { echo "skipped: needs root to run as a user without a home"; exit 77; }
command -v setpriv > /dev/null || { echo "skipped: missing setpriv"; exit 77; }
uid=54321
while getent passwd "$uid" > /dev/null; do uid=$((uid + 1)); done
before=$(ls -a /tmp/.config 2> /dev/null)
status=0
err=$(env -i PATH="$PATH" setpriv --reuid="$uid" --regid="$uid" --clear-groups "$tool" set GongZi ShouRu 7000 2>&1) ||
    status=$?
failed=0
if [ "$status" -ne 1 ] || ! printf '%s\n' "$err" | grep -q 'no home folder'; then
    echo "a write without a home: status $status: $err" >&2
    failed=1
fi
if [ "$(ls -a /tmp/.config 2> /dev/null)" != "$before" ] || [ -e /.config/Ravelo ]; then
    echo "settings were kept in a shared folder" >&2
    failed=1
fi
exit $failed
