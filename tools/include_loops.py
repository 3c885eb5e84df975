#!/usr/bin/env python3
"""Lists the loops in the include graph: groups of files that include each other, directly or
through others.

A node is a file's stem (foo.h and foo.cpp together); an edge runs from a stem to every project
header its .h or .cpp includes. Prints each loop (strongly connected component of more than one
stem), largest first, then the count of loops, of files in them and the largest. Exits 1 when
there is any loop, so that a test can keep the graph free of them.

Usage: tools/include_loops.py [ROOT [FOLDER...]]   (default: the engine's and the small
libraries' folders; name `ui` to look at the program)"""
import os, re, sys
from collections import defaultdict

root = sys.argv[1] if len(sys.argv) > 1 else "."
folders = sys.argv[2:] or ["platform", "toolbox", "model", "simulation", "presentation", "genetics",
                          "tank", "host", "engine", "sound", "fishgen", "updater", "upgrade"]
inc = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
edges = defaultdict(set)
nodes = set()
for folder in folders:
    for dirpath, _, files in os.walk(os.path.join(root, folder)):
        for f in files:
            if not f.endswith((".h", ".cpp", ".hpp", ".inc")):
                continue
            path = os.path.relpath(os.path.join(dirpath, f), root)
            stem = os.path.splitext(path)[0]
            nodes.add(stem)
            for line in open(os.path.join(root, path), errors="replace"):
                m = inc.match(line)
                if not m:
                    continue
                target = m.group(1)
                for cand in (target, os.path.normpath(os.path.join(os.path.dirname(path), target))):
                    if os.path.exists(os.path.join(root, cand)):
                        t = os.path.splitext(cand)[0]
                        if t != stem:
                            edges[stem].add(t)
                        break

# Tarjan's strongly connected components, iteratively.
index, low, onstack, stack, comps, counter = {}, {}, set(), [], [], [0]
for start in sorted(nodes):
    if start in index:
        continue
    work = [(start, iter(sorted(edges[start])))]
    index[start] = low[start] = counter[0]; counter[0] += 1
    stack.append(start); onstack.add(start)
    while work:
        v, it = work[-1]
        advanced = False
        for w in it:
            if w not in index:
                index[w] = low[w] = counter[0]; counter[0] += 1
                stack.append(w); onstack.add(w)
                work.append((w, iter(sorted(edges[w]))))
                advanced = True
                break
            elif w in onstack:
                low[v] = min(low[v], index[w])
        if advanced:
            continue
        work.pop()
        if work:
            low[work[-1][0]] = min(low[work[-1][0]], low[v])
        if low[v] == index[v]:
            comp = []
            while True:
                w = stack.pop(); onstack.discard(w); comp.append(w)
                if w == v:
                    break
            if len(comp) > 1:
                comps.append(sorted(comp))
comps.sort(key=len, reverse=True)
for c in comps:
    print(f"{len(c):3d}: " + " ".join(c))
print(f"loops {len(comps)}, files in loops {sum(map(len, comps))}, largest {max(map(len, comps), default=0)}")
sys.exit(1 if comps else 0)
