#!/usr/bin/env bash
# A keeper who is not root, on an installation owned by root (as `sudo make install` leaves it):
# the first start gives them their own stock of the shipped items, a fish comes from that stock
# into their tank, and the installation stays byte for byte as installed. A fish cannot be taken
# from the installed file itself. The stock is made again on demand without replacing what the
# keeper holds, as their own files. Root's imports of the other kinds (as `make run`'s sample
# makes them from the installed files) change no installed file either.
# Needs root (to own the installation and to become another user through setpriv).
#   ordinary_user_test.sh BUILD_DIR
set -euo pipefail
build=$1
if [ "$(id -u)" != 0 ]; then
  echo "skipped: a root-owned installation and another user need root"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }
chmod 755 "$work"
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
chmod -R go-w "$prefix"
sums() { (cd "$prefix" && find . -type f -print0 | sort -z | xargs -0 sha256sum); }
installed=$(sums)
shared=$prefix/share/lumarind

# The keeper: uid and gid 65534, a home of their own, no system root, a umask of 022.
keeper=$work/home
mkdir -p "$keeper"
chown 65534:65534 "$keeper"
as_keeper() {
  (umask 022 && setpriv --reuid=65534 --regid=65534 --clear-groups \
    env -i HOME="$keeper" PATH="$prefix/bin:/usr/bin:/bin" "$@")
}
stock=$keeper/.local/share/lumarind/items
tank=$keeper/tank.lmn

# The first start sets the keeper up and makes the stock of both editions.
out=$(as_keeper lumarind-host new "$tank" 640 480 2>&1) || fail "the keeper's first start: $out"
[[ $out == *"copied into $stock, your own stock"* ]] || fail "no stock made at the first start: $out"
diff <(cd "$shared/items" && find . -type f | sort) <(cd "$stock" && find . -type f | sort) ||
  fail "the stock is not the shipped items"
diff <(cd "$shared/en/items" && find . -type f | sort) \
  <(cd "$keeper/.local/share/lumarind/en/items" && find . -type f | sort) ||
  fail "the English stock is not the shipped English items"
owners=$(find "$stock" "$keeper/.local/share/lumarind/en" -printf '%U:%G %m %y\n' | sort -u)
[ "$owners" = "$(printf '65534:65534 644 f\n65534:65534 755 d')" ] ||
  fail "the stock is not the keeper's own (owner, mode, type): $owners"

# A fish from the stock comes into the tank and leaves the keeper's file.
platy=fish/0400-platy.fsh
fish_in() { "$prefix/bin/lumarind-rez" list "$1" | awk '$1 == "FshI"' | wc -l; }
held=$(fish_in "$stock/$platy")
out=$(as_keeper lumarind-host import "$tank" "$stock/$platy" 2 0 2>&1) ||
  fail "the keeper's fish import: $out"
[ "$(fish_in "$stock/$platy")" = $((held - 1)) ] || fail "the fish did not leave the keeper's file"
[ "$(as_keeper lumarind-host list "$tank" 2 100 2>/dev/null | wc -l)" = 1 ] ||
  fail "the tank does not hold the fish"
# Taken from the installed file, it is refused, and that file stays whole.
out=$(as_keeper lumarind-host import "$tank" "$shared/items/$platy" 2 0 2>&1) &&
  fail "a fish was taken from the installed file: $out"
[ "$(sums)" = "$installed" ] || fail "the keeper's imports changed the installation"

# Made again on demand: a file the keeper removed comes back, their own; a file they hold,
# changed or not, is left as it is; a umask of 077 keeps the new copy to the keeper.
rm "$stock/foods/flakes.fd"
before=$(sha256sum "$stock/$platy")
out=$( (umask 077 && setpriv --reuid=65534 --regid=65534 --clear-groups \
  env -i HOME="$keeper" PATH="$prefix/bin:/usr/bin:/bin" lumarind-system-setup --restock) 2>&1) ||
  fail "--restock: $out"
[[ $out == *"1 shipped item file(s) copied into $stock"* ]] || fail "--restock said: $out"
cmp -s "$stock/foods/flakes.fd" "$shared/items/foods/flakes.fd" || fail "the food did not come back"
[ "$(stat -c '%u %a' "$stock/foods/flakes.fd")" = "65534 600" ] ||
  fail "the restocked file is not the keeper's: $(stat -c '%U %a' "$stock/foods/flakes.fd")"
[ "$(sha256sum "$stock/$platy")" = "$before" ] || fail "--restock replaced the keeper's fish file"
out=$(as_keeper lumarind-system-setup --restock 2>&1) || fail "a second --restock: $out"
[[ $out == *"$stock holds every shipped item file already"* ]] || fail "a second --restock: $out"
# The edition chosen is said.
out=$(as_keeper lumarind-system-setup --edition en 2>&1) || fail "--edition en: $out"
[[ $out == *"edition set to en"*English* ]] || fail "--edition en said: $out"

# Root imports every other kind from the installed files, as the sample of `make run` does (and
# a backdrop, which comes from there): no installed file changes.
export LUMARIND_SYSTEM_ROOT=$work/root
mkdir -p "$LUMARIND_SYSTEM_ROOT"
host=$prefix/bin/lumarind-host
"$host" new "$work/root.lmn" 640 480 >/dev/null 2>&1 || fail "root's new tank"
for item in "items/gravel/river-sand.grv 16" "items/plants/cabomba.plt 5" \
            "items/accessories/rock.acc 7" "items/foods/flakes.fd 9" \
            "items/medicines/conditioner.med 10" "backdrops/rocky.bmp 17"; do
  read -r file kind <<<"$item"
  out=$("$host" import "$work/root.lmn" "$shared/$file" "$kind" 0 2>&1) ||
    fail "root's import of $file: $out"
done
[ "$(sums)" = "$installed" ] ||
  fail "an import changed the installation: $(diff <(echo "$installed") <(sums))"
echo "ordinary user: ok"
