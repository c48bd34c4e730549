#!/usr/bin/env bash
# Fails when a file under one source folder includes a header of another:
#   check-folder-includes.sh <src> <folder> <forbidden folder>
# The tasks see only their task context (no engine header); the simulated
# game keeps its own layout (no task header).
set -u
src=${1:?source folder}
from=${2:?folder}
to=${3:?forbidden folder}
hits=$(grep -rnE "#\s*include\s*\"$to/" "$src/$from" 2>/dev/null)
if [ -n "$hits" ]; then
  echo "files under $from/ include headers of $to/:"
  echo "$hits"
  exit 1
fi
echo "nothing under $from/ includes a header of $to/"
