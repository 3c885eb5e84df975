# Sourced by the shell tests that drive lumarind-host on a copy of the built engine, so that the
# build's own files are never touched.
#   stage_engine BIN SETUP [FILE...]
# makes `work` (removed at exit) with the engine folder work/engine (the engine, its data file and
# each FILE) set up for the system root work/root, exports LUMARIND_SYSTEM_ROOT, and sets `host` to
# run lumarind-host on that engine.
stage_engine() {
  local bin=$1 setup=$2
  shift 2
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  mkdir -p "$work/engine" "$work/root"
  cp "$bin/Lumarind.so" "$bin/lumarind.rez" "$@" "$work/engine/"
  export LUMARIND_SYSTEM_ROOT=$work/root
  "$setup" "$work/engine" || { echo "FAILED: set-up"; exit 1; }
  host=("$bin/lumarind-host" --engine "$work/engine/Lumarind.so")
}
