#!/bin/sh
# update_translations.sh LUPDATE TS...: refreshes the program's translation sources from the code
# (ui/): new texts come in unfinished, the translations of texts
# that stayed are kept, and those of texts gone from the code are dropped. No source locations are
# written, so that a moved line changes nothing. Run from the source tree (`make translations`).
set -eu
lupdate=$1
shift
for ts in "$@"; do
  "$lupdate" -silent -no-obsolete -locations none -source-language ja_JP \
             -extensions cpp,h -I . ui -ts "$ts"
done
