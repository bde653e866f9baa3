#!/usr/bin/env bash
# Fails, naming the files, when a widget, form, dialog or program window includes the door to the
# window verbs by handle (platform/ui/by_handle.h); the message hook holds only handles and may.
set -euo pipefail
cd "$1"
found=$(grep -rlF --include='*.h' --include='*.cpp' '"platform/ui/by_handle.h"' widgets platform/forms dialog app |
  grep -v '^widgets/hook/' || true)
if [[ -n $found ]]; then
  echo "these include platform/ui/by_handle.h; call the verbs on the window (ui::Window) instead:"
  echo "$found"
  exit 1
fi
