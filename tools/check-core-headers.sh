#!/usr/bin/env bash
# Fails when a file of the portable core includes a platform header.
set -u
src=${1:?source folder}
hits=$(grep -rnE '#\s*include\s*[<"](windows|winuser|wingdi|windef|winbase|shellapi|shlobj|objbase|ole2|oleauto|exdisp|mshtml|commctrl|wincrypt|dpapi|unistd|pthread|sys/[a-z_]+|X11/[A-Za-z]+)\.h[>"]' \
  "$src/surface" "$src/recognition" "$src/engine" "$src/tasks" "$src/settings" 2>/dev/null)
if [ -n "$hits" ]; then
  echo "platform headers in the portable core:"
  echo "$hits"
  exit 1
fi
echo "portable core is free of platform headers"
