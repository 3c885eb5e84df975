#!/usr/bin/env python3
"""Checks the census of recurring added sets of the colour remap family, and the budgets that a
rework of the remap data must keep while it moves those sets, against the wanted figures.

A relation is a (table, base) of two ids where the table holds every pair of the base and one to
six pairs more, its added set; a base whose table another id carries too counts once per id. The
script generates the tables from genetics/remap/data with remapgen, prints each recurring set with
its wanted and given count and carriers, the budgets of the last quarter, and, for the ids 300-383
(each of which is the table a hundred up plus its pairs for the odd indices 7 9 15 17 23 51 57 59
95 99), which set each id adds: every id there with such pairs is already one relation, so a
relation that is still missing must be carried by a table outside 300-383. Exits 1 when a wanted
figure does not hold, so that it can serve as the objective of a search over the data.

Usage: tools/remap_census.py [BUILD_DIR]   (default build/release; needs its tools/remapgen)"""
import glob, os, re, subprocess, sys, tempfile
from collections import defaultdict

ROWS = [  # added set, wanted count
    ("15>16 17>22", 39), ("9>7 15>10 51>52", 33), ("9>44 15>7 17>50 51>87 93>128", 29),
    ("7>8 9>15 51>52", 18), ("51>14 87>50", 15), ("7>9 9>16 15>22 57>59 59>95", 12),
    ("7>44 17>11 95>89 99>101", 12), ("9>7 15>50 23>58 51>87 57>93", 11),
    ("137>135 173>207 217>170 219>171 221>143", 10), ("15>50", 10),
    ("9>10 15>16 17>16 51>52", 10), ("1>2 7>9 9>16 15>22 57>59 59>95", 6)]
RELATIONS, ODD_ONLY = 219, 211
LAST_QUARTER = [(30, 39), (90, 109), (150, 159), (180, 188), (310, 319), (340, 349), (370, 379),
                (430, 439), (500, 509), (550, 569), (580, 589), (610, 629), (740, 749), (770, 779),
                (800, 809), (830, 839), (950, 969), (1020, 1029), (2010, 2019), (2070, 2079),
                (2530, 2549), (2600, 2601), (3060, 3068), (3520, 3529)]
# The last quarter: pairs, pairs with an even source, most tables listing one odd source other
# than black, pairs whose target is a source of the same table, tables holding such a pair.
QUARTER_FIGURES = {"pairs": 19425, "even pairs": 17831, "most tables listing one odd source": 73,
                   "pairs whose target is a source": 4369, "tables with such a pair": 262}
SET_18_ODD = {7, 9, 15, 17, 23, 51, 57, 59, 95, 99}


def parse_set(text):
    return tuple(sorted(tuple(int(x) for x in p.split(">")) for p in text.split()))


def show(pairs):
    return " ".join(f"{s}>{t}" for s, t in pairs)


def load_tables(build_dir):
    data = sorted(glob.glob("genetics/remap/data/*.remap"))
    with tempfile.TemporaryDirectory() as out:
        subprocess.run([os.path.join(build_dir, "tools/remapgen/remapgen"), out] + data, check=True)
        tables, current = {}, None
        for path in glob.glob(os.path.join(out, "genetics/remap/remap_block_*.cpp")):
            for line in open(path):
                if m := re.match(r"u8 Remap_Variant_(\d+)\(", line):
                    current = tables[int(m.group(1))] = {}
                elif m := re.match(r"\s+case (\d+): return (\d+);", line):
                    current[int(m.group(1))] = int(m.group(2))
    return tables


def relations(tables):
    items = {i: frozenset(t.items()) for i, t in tables.items()}
    out = []
    for a, ta in items.items():
        for b, tb in items.items():
            if len(tb) < len(ta) <= len(tb) + 6 and tb <= ta:
                out.append((a, b, tuple(sorted(ta - tb))))
    return out


def main():
    build_dir = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/release")
    os.chdir(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    tables = load_tables(build_dir)
    rels = relations(tables)
    carriers = defaultdict(list)
    for a, b, added in rels:
        carriers[added].append(f"{a}/{b}")
    ok = True

    def check(name, wanted, given, detail=""):
        nonlocal ok
        ok &= wanted == given
        print(f"{'ok  ' if wanted == given else 'FAIL'} {name}: wanted {wanted}, given {given}"
              + (f"  [{detail}]" if detail else ""))

    print("Recurring added sets (carrier/base):")
    for text, wanted in ROWS:
        added = parse_set(text)
        check(text, wanted, len(carriers[added]), " ".join(sorted(carriers[added])))
    rows = {parse_set(t) for t, _ in ROWS}
    for added, c in carriers.items():
        if len(c) >= 6 and added not in rows:
            check(f"a set added {len(c)} times that is no row: {show(added)}", 0, len(c))
    check("relations", RELATIONS, len(rels))
    check("relations with odd sources only", ODD_ONLY,
          sum(all(s % 2 for s, _ in added) for _, _, added in rels))

    print("Budgets of the last quarter:")
    quarter = [v for lo, hi in LAST_QUARTER for v in range(lo, hi + 1)]
    odd_use = defaultdict(int)
    for v in quarter:
        for s in tables[v]:
            odd_use[s] += s % 2 == 1 and s != 255
    busiest = max(odd_use, key=odd_use.get)
    to_source = [sum(t in tables[v] for t in tables[v].values()) for v in quarter]
    given = {"pairs": sum(len(tables[v]) for v in quarter),
             "even pairs": sum(s % 2 == 0 for v in quarter for s in tables[v]),
             "most tables listing one odd source": odd_use[busiest],
             "pairs whose target is a source": sum(to_source),
             "tables with such a pair": sum(n > 0 for n in to_source)}
    for name, wanted in QUARTER_FIGURES.items():
        if name.startswith("most"):
            ok &= given[name] <= wanted
            print(f"{'ok  ' if given[name] <= wanted else 'FAIL'} {name}: at most {wanted}, "
                  f"given {given[name]} (index {busiest})")
        else:
            check(name, wanted, given[name])

    print("300-383, each id's pairs beyond the table a hundred up:")
    inside = 0
    for v in range(300, 384):
        up = tables[v + 100]
        extra = tuple(sorted((s, t) for s, t in tables[v].items() if up.get(s) != t))
        if not extra:
            continue
        inside += 1 <= len(extra) <= 6
        name = next((t for t, _ in ROWS if parse_set(t) == extra), "rarer set")
        print(f"  {v}: {show(extra)}  ({name})")
    print(f"relations carried inside 300-383: {inside}; the wanted {RELATIONS} leave "
          f"{RELATIONS - inside} for tables outside, which carry {len(rels) - inside} today")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
