#!/usr/bin/env bash
# The tools that write a keeper's files, each killed (SIGKILL) at every call that changes a file of
# the folder it writes in, failed there with ENOSPC, and meeting a disk that stays full from there:
# the keeper's file is as it was or whole and new, a failure exits non-zero and says why, and after
# the tool's next run no file of its own is left there. A preloaded library numbers the calls.
# Each tool's sweep runs on its own, so that the sweeps run side by side as tests of their own.
#   tool_faults_test.sh BIN_DIR DATA_DIR SYSTEM_SETUP REZ FAULT_SHIM DISK_FAULTS_PRELOAD TOOL
#   TOOL: spawn-generation, spawn-copy, host-snapshot, host-picture or upgrade
set -uo pipefail
bin=$1 data=$2 setup=$3 rez=$4 shim=$5 preload=$6 tool=$7
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LUMARIND_SYSTEM_ROOT=$work/root
mkdir -p "$LUMARIND_SYSTEM_ROOT"
dir=
export bin data work dir  # for `op` in a shell of its own
failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

# The operation under test is the function `op`, writing in folder $dir; per tool: `prepare`
# puts the folder as it was before, `intact` checks the keeper's file after a fault, `reason`
# checks that a failure said why (its output is in $work/out), `clean` that no stray file is left.
# $disk names the environment of a full disk that a tool can see (the free space it reports).
disk=()

# sweep WHAT: counts the calls of `op`, then runs it once for each chosen call and fault, checks,
# runs `next_run` (the next run, which must succeed; `op` again unless a tool says otherwise) and
# checks the folder is clean. Of more than forty calls forty are chosen, spread over them, and the
# last three; a full disk only from a write (from any other call it is the full disk from the next
# write).
sweep() {
  local what=$1 mode at status calls
  prepare
  rm -f "$work/log"
  LD_PRELOAD=$shim FAULT_DIR=$dir FAULT_MODE=count FAULT_LOG=$work/log op >/dev/null 2>&1 ||
    fail "$what: the counting run failed"
  [ -s "$work/log" ] || { fail "$what: no calls counted"; return; }
  local n; n=$(wc -l < "$work/log")
  for mode in kill enospc full; do
    calls=$(awk -v full=$([ $mode = full ] && echo 1 || echo 0) '
      { number[NR] = $1; write[NR] = $2 ~ /write/ }
      END {
        step = int((NR + 39) / 40)
        for (i = 1; i <= NR; i++)
          if ((i % step == 1 || step == 1 || i > NR - 3) && (write[i] || !full)) print number[i]
      }' "$work/log")
    for at in $calls; do
      prepare
      env LD_PRELOAD="$shim $preload" "${disk[@]}" FAULT_DIR="$dir" FAULT_MODE=$mode FAULT_AT=$at \
        bash -c "$(declare -f op); op" >"$work/out" 2>&1
      status=$?
      intact || fail "$what: $mode at call $at: the file is torn: $(cat "$work/out")"
      if [ "$status" != 0 ] && [ "$mode" != kill ]; then
        reason || fail "$what: $mode at call $at: exit $status without the reason: $(cat "$work/out")"
      fi
      next_run >"$work/out" 2>&1 ||
        fail "$what: the run after $mode at call $at failed: $(cat "$work/out")"
      clean || fail "$what: after $mode at call $at and the next run, left: $(ls -A "$dir" | tr '\n' ' ')"
    done
  done
  echo "$what: $n calls; killed, failed and full at the chosen ones"
}
next_run() { op; }

# The only file of folder $dir is $1.
only() { [ "$(ls -A "$dir")" = "$1" ]; }
# The PNG picture $1 is whole: its last chunk is there.
whole_png() { tail -c 12 "$1" | grep -q IEND; }

# --- lumarind-spawn: a fish file generated over an existing one ---
# The keeper's fish file that both spawn sweeps write over, in $work/old.fsh, and the full disk
# that the tool sees and tells.
spawn_old_fish() {
  "$bin/lumarind-spawn" "$data/fish-types/0200-neon-tetra.fty" 3 "$work" >/dev/null ||
    fail "no fish file to start from"
  cp "$work/0200-neon-tetra.fsh" "$work/old.fsh"
  disk=(LUMARIND_TEST_FREE_SPACE=1000)
  reason() { grep -q "the disk is full" "$work/out"; }
}
sweep_spawn_generation() {
  spawn_old_fish
  dir=$work/spawn
  mkdir -p "$dir"
  fish=$dir/0200-neon-tetra.fsh
  prepare() { rm -rf "$dir"/* "$dir"/.[!.]*; cp "$work/old.fsh" "$fish"; }
  op() { "$bin/lumarind-spawn" --replace "$data/fish-types/0200-neon-tetra.fty" 4 "$dir"; }
  intact() {
    cmp -s "$fish" "$work/old.fsh" ||
      [ "$("$rez" list "$fish" 2>/dev/null | grep -c '^FshI ')" = 4 ]
  }
  clean() { only 0200-neon-tetra.fsh; }
  sweep "lumarind-spawn, generation"
}

# --- lumarind-spawn copy: an item file copied over an existing one ---
sweep_spawn_copy() {
  spawn_old_fish
  dir=$work/copy
  mkdir -p "$dir"
  cp "$data/items/fish/0400-platy.fsh" "$work/source.fsh"
  prepare() { rm -rf "$dir"/* "$dir"/.[!.]*; cp "$work/old.fsh" "$dir/copy.fsh"; }
  op() { "$bin/lumarind-spawn" --replace copy "$work/source.fsh" "$dir/copy.fsh"; }
  intact() { cmp -s "$dir/copy.fsh" "$work/old.fsh" || cmp -s "$dir/copy.fsh" "$work/source.fsh"; }
  clean() { only copy.fsh; }
  sweep "lumarind-spawn, copy"
}

# --- lumarind-host snapshot and picture: a picture written over an existing one ---
# The engine, a tank and the keeper's picture that both host sweeps write over.
host_picture_folder() {
  mkdir -p "$work/engine" "$work/tanks" "$work/snap"
  cp "$bin/Lumarind.so" "$bin/lumarind.rez" "$work/engine/"
  "$setup" "$work/engine" || fail "set-up for lumarind-host"
  "$bin/lumarind-host" --engine "$work/engine/Lumarind.so" new "$work/tanks/t.lmn" 320 250 \
    >/dev/null 2>&1 || fail "no tank for the snapshot"
  dir=$work/snap
  echo "the keeper's picture" > "$work/old.png"
  prepare() { rm -rf "$dir"/* "$dir"/.[!.]*; cp "$work/old.png" "$dir/t.png"; }
  intact() { cmp -s "$dir/t.png" "$work/old.png" || whole_png "$dir/t.png"; }
  disk=()  # the engine would refuse to save the tank on a full disk: only the picture's writes fail
  reason() { grep -q "NOT written: the disk" "$work/out"; }
  clean() { only t.png; }
}
sweep_host_snapshot() {
  host_picture_folder
  op() { "$bin/lumarind-host" --engine "$work/engine/Lumarind.so" snapshot "$work/tanks/t.lmn" "$dir/t.png" 0; }
  sweep "lumarind-host, snapshot"
}

# --- lumarind-host picture: an item's picture written over an existing one ---
sweep_host_picture() {
  host_picture_folder
  op() { "$bin/lumarind-host" --engine "$work/engine/Lumarind.so" picture "$work/tanks/t.lmn" 1 0 "$dir/t.png" 32 32; }
  sweep "lumarind-host, picture"
}

# --- lumarind-upgrade: an installation laid out as `make install` makes it ---
sweep_upgrade() {
  export LUMARIND_SYSTEM_ROOT=$work/upgrade-root
  mkdir -p "$LUMARIND_SYSTEM_ROOT" "$work/inst.orig/lib/lumarind" "$work/inst.orig/bin" "$work/release" \
    "$work/partial"
  names=(LMDSOUND.so Lumarind.so lumarind.rez updater.so GP15000.rez GP17000.rez GP19000.rez
         GP21000.rez GP23000.rez aw1.rez aw2.rez aw3a.rez aw3b.rez aw3c.rez aw3d.rez aw4aa.rez
         aw4ab.rez aw4ac.rez aw4ad.rez aw4ba.rez aw4bb.rez aw4bc.rez aw4bd.rez kf.rez lumarind-update)
  for f in "${names[@]}"; do
    echo "old $f" > "$work/inst.orig/lib/lumarind/$f"
    echo "new $f" > "$work/release/$f"
  done
  echo "old lumarind" > "$work/inst.orig/bin/lumarind"
  echo "new lumarind" > "$work/release/lumarind"
  ln -s ../lib/lumarind/lumarind-update "$work/inst.orig/bin/lumarind-update"
  cp -a "$work/release/." "$work/partial/"
  rm "$work/partial/aw1.rez"
  dir=$work/inst
  cp -a "$work/inst.orig" "$dir"
  "$setup" "$dir/lib/lumarind" || fail "set-up of the installation"
  # The installation's files as old or new, one word a file. The shell reads them itself: a process
  # started for each file made this most of the sweep's time.
  versions() {
    local f word
    for f in "${names[@]/#/lib/lumarind/}" bin/lumarind; do
      word=
      IFS= read -r -n 3 word <"$dir/$f" || true
      echo "$word"
    done
  }
  disk=()
  prepare() { rm -rf "$dir"; cp -a "$work/inst.orig" "$dir"; }
  op() { "$bin/lumarind-upgrade" "$work/release"; }
  intact() {
    [ -L "$dir/bin/lumarind-update" ] || return 1
    ! versions | grep -qv '^\(old\|new\)$'
  }
  reason() { grep -q "lumarind-upgrade: result [0-9]*: ." "$work/out"; }
  # The next run after a fault cannot finish (the release lacks a file): it puts right what the fault
  # left, fails and puts everything back. An upgrade that ended after all was in stays in: the
  # installation is all old or all new, never mixed, and nothing of an upgrade is left beside it.
  # What the fault left is told, with the word of what became of it: finished (all new) or undone.
  next_run() {
    local left out status=0
    left=$(find "$dir" -name '*.upgrade.*' -o -name '*.replaced.*')
    out=$("$bin/lumarind-upgrade" "$work/partial" 2>&1) || status=$?
    echo "$out"
    [ "$status" != 0 ] || return 1
    local told=none
    [[ $out != *"stopped half-way earlier was undone: its files are as they were before it"* ]] || told=old
    [[ $out != *"stopped half-way earlier was finished: all its files were in"* ]] || told=new
    if [ -z "$left" ]; then
      [ "$told" = none ]
    else
      [ "$told" = "$(versions | sort -u)" ]
    fi
  }
  clean() {
    [ -z "$(find "$dir" -name '*.upgrade.*' -o -name '*.replaced.*')" ] &&
      [ "$(versions | sort -u | wc -l)" = 1 ] && [ -L "$dir/bin/lumarind-update" ]
  }
  sweep "lumarind-upgrade"
}

case $tool in
  spawn-generation | spawn-copy | host-snapshot | host-picture | upgrade) "sweep_${tool//-/_}" ;;
  *) echo "unknown tool: $tool" >&2; exit 2 ;;
esac
[ "$failures" = 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "tool faults: ok"
