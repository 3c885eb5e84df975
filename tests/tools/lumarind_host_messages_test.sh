#!/usr/bin/env bash
# Each message a keeper gets names what is true of the file: a fish file or tank that may not be
# written (its permission bits, a read-only file system, other names by hard links, a full disk,
# a folder that may not be written) is told as such, never as damaged or as no LUMARIND file; a
# symbolic-link loop is told as a loop; a file that is no tank is not told to be read-only.
# Run as a keeper who is not root; needs root to mount a read-only file system and to become
# that keeper through setpriv.
#   lumarind_host_messages_test.sh BIN_DIR DATA_DIR SYSTEM_SETUP DISK_FAULTS_PRELOAD
set -uo pipefail
bin=$1 data=$2 setup=$3 preload=$4
if [ "$(id -u)" != 0 ]; then
  echo "skipped: a read-only mount and another user need root"
  exit 77
fi
work=$(mktemp -d)
trap 'umount "$work/ro" 2>/dev/null; rm -rf "$work"' EXIT
chmod 755 "$work"
mkdir -p "$work/engine" "$work/k/root" "$work/ro"
cp "$bin/Lumarind.so" "$bin/lumarind.rez" "$work/engine/"
chown -R 65534:65534 "$work/k"
# The keeper: uid and gid 65534, a home and a system root of their own.
as_keeper() {
  (umask 022 && setpriv --reuid=65534 --regid=65534 --clear-groups \
    env -i HOME="$work/k" LUMARIND_SYSTEM_ROOT="$work/k/root" PATH=/usr/bin:/bin "$@")
}
host=("$bin/lumarind-host" --engine "$work/engine/Lumarind.so")
as_keeper "$setup" "$work/engine" >/dev/null || { echo "FAILED: set-up"; exit 1; }
source "$(dirname "$0")/expect_output.sh"

# A tank with three neon tetras, and fish files to export into.
k=$work/k
as_keeper cp "$data/items/fish/0200-neon-tetra.fsh" "$k/neon.fsh"
expect 0 "New done" as_keeper "${host[@]}" new "$k/t.lmn" 640 480
for _ in 1 2 3; do
  expect 0 "import done" as_keeper "${host[@]}" import "$k/t.lmn" "$k/neon.fsh" 2 0
done
for name in read-only hard-linked; do as_keeper cp "$data/items/fish/0200-neon-tetra.fsh" "$k/$name.fsh"; done
chmod 444 "$k/read-only.fsh"
as_keeper ln "$k/hard-linked.fsh" "$k/hard-linked-2.fsh"
as_keeper cp "$k/t.lmn" "$k/hard-linked.lmn"
as_keeper ln "$k/hard-linked.lmn" "$k/hard-linked-2.lmn"
as_keeper mkdir "$k/shut"
as_keeper cp "$k/t.lmn" "$k/shut/t.lmn"
chmod 555 "$k/shut"
as_keeper ln -s loop-b "$k/loop-a"
as_keeper ln -s loop-a "$k/loop-b"
printf '\x89PNG\r\n\x1a\n\0\0\0\rIHDR' >"$k/picture.png"
chown 65534:65534 "$k/picture.png"
mount -t tmpfs -o size=8m tmpfs "$work/ro" || { echo "FAILED: no tmpfs to mount"; exit 1; }
chmod 777 "$work/ro"
as_keeper cp "$data/items/fish/0200-neon-tetra.fsh" "$k/t.lmn" "$work/ro/"
mount -o remount,ro "$work/ro"
full=(env LD_PRELOAD="$preload" LUMARIND_TEST_FREE_SPACE=0)

# Columns: what is tried | the command's arguments | what must be said | what must not be said.
cases=(
  "export into a read-only fish file|export $k/t.lmn 2 0 $k/read-only.fsh|ファイルに書き込む権限がありません。  書き出し先のファイルを開けないか、書き込めませんでした。|LUMARINDのファイルではありません"
  "export into a hard-linked fish file|export $k/t.lmn 2 0 $k/hard-linked.fsh|ほかの名前（ハードリンク）があるため、置き換えられません。コピーして一つだけの名前のファイルにしてください。  書き出し先のファイル|LUMARINDのファイルではありません"
  "export onto a read-only file system|export $k/t.lmn 2 0 $work/ro/0200-neon-tetra.fsh|ディスクが書き込み禁止になっています。  書き出し先のファイル|LUMARINDのファイルではありません"
  "a tank on a read-only file system|run $work/ro/t.lmn 0|ディスクが書き込み禁止になっています。  水槽ファイルに書き込めないため、水槽を開きませんでした。|壊れている"
  "a hard-linked tank|run $k/hard-linked.lmn 0|ほかの名前（ハードリンク）があるため、置き換えられません。コピーして一つだけの名前のファイルにしてください。  水槽ファイルに書き込めないため|壊れている"
  "a tank opened at 0 bytes free|run $k/t.lmn 0|ディスクの空きを確かめてください。  水槽ファイルに書き込めないため|壊れている"
  "a tank in a folder that may not be written|run $k/shut/t.lmn 0|ファイルのあるフォルダーに書き込む権限がありません。  水槽を保存できませんでした。|ファイルに書き込む権限がありません"
  "new over a symbolic-link loop|--replace new $k/loop-a 640 480|ファイルのシンボリックリンクが循環しています。  新しい水槽を作れませんでした。|New refused (the engine gave no reason)"
  "a picture given as a tank|run $k/picture.png 0|LUMARINDの水槽ファイルではないか、水槽ファイルとして読めません。  水槽ファイルを開けませんでした。|読み取り専用"
)
for case in "${cases[@]}"; do
  IFS='|' read -r what arguments said unsaid <<<"$case"
  runner=(as_keeper)
  [[ $what == *"0 bytes free"* ]] && runner=(as_keeper "${full[@]}")
  # shellcheck disable=SC2086
  expect 1 "$said" "${runner[@]}" "${host[@]}" $arguments
  if [[ $last == *"$unsaid"* ]]; then
    echo "FAILED: $what: \"$unsaid\" was said:"
    echo "$last" | sed 's/^/    /'
    failures=$((failures + 1))
  fi
done
# Nothing was exported: the tank keeps its three fish.
fish=$(as_keeper "${host[@]}" info "$k/t.lmn" | sed -n 's/^fish \([0-9]*\),.*/\1/p')
[ "$fish" = 3 ] || { echo "FAILED: the tank holds $fish fish, not 3"; failures=$((failures + 1)); }

[ "$failures" = 0 ] && echo "lumarind-host messages: ok"
exit "$((failures > 0))"
