#!/usr/bin/env bash
# Runs a test run with TMPDIR in a folder of its own on a memory file system (/dev/shm) when there
# is one with room, and removes the folder afterwards. The tests make their files under TMPDIR,
# where the syncs of the write-fault sweeps, thousands of them, return at once instead of waiting
# for the disk: that wait was most of their time. Writes, syncs and renames happen as before. On a
# machine without such room the command runs with TMPDIR as it is.
# Usage: tools/on_memory_fs.sh COMMAND ...
set -uo pipefail
shm=/dev/shm
need_kb=$((1024 * 1024))
if [ -d "$shm" ] && [ -w "$shm" ] && [ "$(stat -f -c %T "$shm")" = tmpfs ] &&
   [ "$(df -Pk "$shm" | awk 'NR == 2 { print $4 }')" -ge "$need_kb" ]; then
  folder=$(mktemp -d "$shm/lumarind-tests.XXXXXX")
  # Open to every user as /tmp is: a test that runs a program as another user makes its files
  # there too.
  chmod 1777 "$folder"
  trap 'rm -rf "$folder"' EXIT
  export TMPDIR=$folder
fi
"$@"
