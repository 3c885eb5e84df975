#!/usr/bin/env bash
# `make run`: until the program exists, the engine library runs under lumarind-host, a headless
# stand-in for the program: a sample aquarium is made on first use, runs for a while (the engine's
# messages are shown on standard error) and its tank records are printed.
set -euo pipefail
build=${1:-build/release}
bin="$build/bin"
sample="$build/sample/sample.lmn"
seconds=${LUMARIND_RUN_SECONDS:-10}
# Settings, locks and the global data file stay inside the build unless a root is given.
export LUMARIND_SYSTEM_ROOT=${LUMARIND_SYSTEM_ROOT:-$(realpath -m "$build/system-root")}
mkdir -p "$LUMARIND_SYSTEM_ROOT" "$(dirname "$sample")"
"$build/tools/system_setup/lumarind-system-setup" "$(realpath "$bin")"
if [ ! -f "$sample" ]; then
  "$bin/lumarind-host" new "$sample" 640 480
fi
"$bin/lumarind-host" run "$sample" "$seconds"
"$bin/lumarind-host" info "$sample"
