#!/bin/sh
# The program's translation sources are whole: refreshed from the code (as `make translations`
# does), each is unchanged, so no text of the code is missing from it and none is left over, and
# lrelease finds no unfinished translation in it.
# Arguments: the source tree, lupdate, lrelease, the translation sources.
set -eu
source_dir=$1 lupdate=$2 lrelease=$3
shift 3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for ts in "$@"; do
  name=$(basename "$ts")
  cp "$ts" "$work/$name"
  (cd "$source_dir" && tools/update_translations.sh "$lupdate" "$work/$name")
  if ! cmp -s "$ts" "$work/$name"; then
    echo "FAILED: $name is not refreshed from the code (run make translations):"
    diff -u "$ts" "$work/$name" | head -40
    status=1
  fi
  report=$("$lrelease" "$work/$name" -qm "$work/${name%.ts}.qm")
  case $report in
    *" 0 unfinished"*) ;;
    *) echo "FAILED: $name has texts without a translation: $report"
       grep -B2 'type="unfinished"' "$work/$name" | grep '<source>' | head -40
       status=1 ;;
  esac
done
[ $status = 0 ] && echo "translations: ok"
exit $status
