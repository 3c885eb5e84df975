#!/usr/bin/env python3
"""Kills each writing operation of the engine at each of its file-changing calls, and fails each
such call as a full disk would; after every run the tank must open and list exactly as before the
operation or as after it, and every fish must be in exactly one place (the tank or a fish file).

The calls are numbered by a preloaded library (fault_shim) over the files of the run's folder: a
dry run counts and logs them, then one run per call kills the process there (SIGKILL, before the
call is made), one run fails it (ENOSPC) and one run fails every write from it on that would make
a file longer (a disk that stays full). An operation that tells its result must not say done when
its change was not stored. An operation with more than --bound calls has every call up to the
bound covered, and beyond it every call that is not a plain write (sync, rename, truncation,
removal), every write into a file's 256-byte resource header and the first and the last of each
run of writes to one file (a run ends at any other call: the records of a run are followed by the
map and then the header, each its own run or its last write). Kills are sampled that way from the
first call on; a kill right after a sync and a full disk from a call that makes no file longer are
left out, as they end like the kill before the sync and the full disk from the next growing write.
A hatching is compared by its clutches and their young (see hatch_problems). The state holds
the entries of both ledger files besides the tank and the fish files; each entry must agree with
where its fish is (see ledger_problems), the hatching's entries aside. The state is taken
once the tank has been opened and closed again, so it shows where a fish is after the opening has
finished or dropped a move between two files that a kill ended half-way.

The suite runs every operation with every fault; `--ops` and `--faults` choose some of them.
  fault_harness.py --driver D --shim S --bin BIN --data DATA --setup SETUP [--ops a,b] [--faults f,g] [--jobs N]
"""
import argparse
import collections
import concurrent.futures
import difflib
import io
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

OPERATIONS = ["new", "open-close", "write-back", "import-fish", "export-fish", "hatch",
              "import-gravel", "import-backdrop", "import-plant", "special-object",
              "clutch-pictures", "water-change"]
FAULTS = ("kill", "enospc", "full")
# The operations whose result tells whether their change was stored.
TOLD_RESULT = {"new", "import-fish", "export-fish", "import-gravel", "import-backdrop",
               "import-plant"}
# The operations whose change the state shows (the others may leave it as it was).
CHANGING = TOLD_RESULT | {"hatch", "special-object", "water-change"}
HEADER_BYTES = 256
WRITES = ("write", "pwrite", "writev", "pwritev", "copy_file_range", "fallocate")
SYNCS = ("fsync", "fdatasync")
TRUNCATIONS = ("ftruncate", "truncate")
OP_TIMEOUT = 120


class Harness:
    def __init__(self, args, work):
        self.args = args
        self.work = work
        self.engine = os.path.join(work, "engine", "Lumarind.so")
        self.template = os.path.join(work, "template")

    def env(self, folder, mode=None, at=None, log=None):
        env = dict(os.environ)
        env["LUMARIND_SYSTEM_ROOT"] = os.path.join(folder, "root")
        env["DBUS_SESSION_BUS_ADDRESS"] = "disabled:"
        if mode:
            env["LD_PRELOAD"] = self.args.shim
            env["FAULT_DIR"] = folder
            env["FAULT_MODE"] = mode
            if at is not None:
                env["FAULT_AT"] = str(at)
            if log:
                env["FAULT_LOG"] = log
        return env

    def driver(self, argv, env, timeout=OP_TIMEOUT):
        try:
            done = subprocess.run([self.args.driver, self.engine] + argv, env=env,
                                  capture_output=True, text=True, errors="replace",
                                  timeout=timeout)
            return done.returncode, done.stdout, done.stderr
        except subprocess.TimeoutExpired:
            return None, "", "timed out"

    def set_up(self):
        engine_dir = os.path.join(self.work, "engine")
        os.makedirs(engine_dir)
        for name in os.listdir(self.args.bin):
            if name == "Lumarind.so" or (name.endswith(".rez") and
                                         (name in ("lumarind.rez", "kf.rez") or
                                          name.startswith("GP"))):
                shutil.copy(os.path.join(self.args.bin, name), engine_dir)
        os.makedirs(os.path.join(self.template, "root"))
        subprocess.run([self.args.setup, engine_dir], env=self.env(self.template), check=True,
                       capture_output=True)
        gravels = sorted(os.listdir(os.path.join(self.args.data, "items", "gravel")))
        backdrops = sorted(os.listdir(os.path.join(self.args.data, "backdrops")))
        plants = sorted(os.listdir(os.path.join(self.args.data, "items", "plants")))
        for name, source in (("gravel-a.grv", ("items", "gravel", gravels[0])),
                             ("gravel-b.grv", ("items", "gravel", gravels[1])),
                             ("backdrop-a.bmp", ("backdrops", backdrops[0])),
                             ("backdrop-b.bmp", ("backdrops", backdrops[1])),
                             ("plant.plt", ("items", "plants", plants[0]))):
            shutil.copy(os.path.join(self.args.data, *source), os.path.join(self.template, name))
        code, out, err = self.driver(["fixture", self.template], self.env(self.template))
        if code != 0:
            sys.exit(f"FAILED: the fixture was not made: {err}{out}")

    def copy(self, name):
        """A folder of its own holding the template's files and a system root set up anew: the
        engine records the ledger's absolute path in the global data file, so a copied root
        would send each run's ledger writes into the template's."""
        folder = os.path.join(self.work, name)
        shutil.copytree(self.template, folder, symlinks=True,
                        ignore=lambda where, names: ["root"] if where == self.template else [])
        os.makedirs(os.path.join(folder, "root"))
        subprocess.run([self.args.setup, os.path.dirname(self.engine)], env=self.env(folder),
                       check=True, capture_output=True)
        return folder

    def state(self, folder, tank):
        code, out, err = self.driver(["state", folder, tank], self.env(folder))
        if code is None:
            return "state check hung\n"
        return out

    def opened(self):
        """The tank's state once opened and closed: what the load adds (it records what it
        derived) is no change of an operation's own, so a run may leave it or not."""
        folder = self.copy("opened")
        code, out, err = self.driver(["op", "open-close", folder], self.env(folder))
        if code != 0:
            sys.exit(f"FAILED: the tank does not open and close: {err}")
        return self.state(folder, "tank.lmn")

    def dry_run(self, op, opened):
        """The calls of the operation, and the states it may leave: those before it (untouched
        or only opened) and the one after it."""
        tank = "new.lmn" if op == "new" else "tank.lmn"
        before = self.state(self.copy(f"{op}-before"), tank)
        folder = self.copy(f"{op}-dry")
        log = os.path.join(self.work, f"{op}.calls")
        code, out, err = self.driver(["op", op, folder], self.env(folder, "count", log=log))
        if code != 0:
            return None, f"the operation failed without a fault: {err.strip()}"
        calls = []
        if os.path.exists(log):
            with open(log) as lines:
                for line in lines:
                    number, call, offset, length, size, path = line.rstrip("\n").split(" ", 5)
                    calls.append((int(number), call, int(offset), int(length), int(size),
                                  os.path.relpath(path, folder)))
        if not calls:
            return None, "no call changing a file was counted (is the shim preloaded?)"
        after = self.state(folder, tank)
        if before == after and op in CHANGING:
            return None, "the operation changed nothing that the state shows"
        befores = [before] if op == "new" else [before, opened]
        return (tank, befores, after, calls), None

    def points(self, calls, fault):
        """The calls to fault: all up to the bound, and the telling ones beyond it; for a kill
        the telling ones only, from the first call on. Then those whose fault ends like a
        neighbour's are left out, so that every outcome is still tried once: a kill right after
        a sync (a sync changes nothing that a killed process leaves behind, so it ends like the
        kill before the sync), and a full disk from a call that makes no file longer (it fails
        the same writes as a full disk from the next call that does)."""
        bound = 0 if fault == "kill" else self.args.bound
        chosen = {c[0] for c in calls[:bound]}
        for i, (number, call, offset, length, size, path) in enumerate(calls):
            if call not in WRITES or 0 <= offset < HEADER_BYTES:
                chosen.add(number)
                continue
            neighbours = (calls[i - 1] if i > 0 else None,
                          calls[i + 1] if i + 1 < len(calls) else None)
            if any(n is None or n[1] not in WRITES or n[5] != path for n in neighbours):
                chosen.add(number)  # the first or the last write of a run
        by_number = {c[0]: c for c in calls}
        if fault == "kill":
            chosen = {n for n in chosen if n - 1 not in by_number or
                      by_number[n - 1][1] not in SYNCS}
        elif fault == "full":
            chosen = {n for n in chosen if grows(by_number[n])}
        return sorted(chosen)

    def fault_case(self, op, mode, at, tank, befores, after):
        folder = self.copy(f"{op}-{mode}-{at}")
        hit = os.path.join(self.work, f"{op}-{mode}-{at}.hit")
        code, out, err = self.driver(["op", op, folder], self.env(folder, mode, at, hit))
        call = None
        with open(hit) if os.path.exists(hit) else io.StringIO() as lines:
            fields = lines.read().split(" ", 5)
        if len(fields) == 6:  # the call was reached
            call = (int(fields[0]), fields[1], int(fields[2]), int(fields[3]), int(fields[4]),
                    os.path.relpath(fields[5].strip(), folder))
        left = sorted(name for name in os.listdir(folder) if name != "root")
        state = self.state(folder, tank)
        rest = without_ledgers(state)
        allowed = befores + [after]
        problems = []
        if code is None:
            problems.append("the operation hung")
        if op == "hatch":
            problems += hatch_problems(state, befores, after, exact=mode == "kill")
        else:
            rests = [without_ledgers(a) for a in allowed]
            if rest not in rests:
                problems.append("neither the state before nor after: " +
                                difference(rests, rest))
            problems += ledger_problems(state, allowed)
        problems += misplaced_fish(befores[0], after, state)
        if (mode != "kill" and code == 0 and op in TOLD_RESULT and
                rest != without_ledgers(after)):
            problems.append("told done but not done")
        if not problems:
            shutil.rmtree(folder, ignore_errors=True)
        return op, mode, at, problems, left, call

    def run(self, pairs):
        """Runs the faults of each (operation, fault) pair; the pairs that did not hold."""
        ops = [op for op in OPERATIONS if any(p[0] == op for p in pairs)]
        failed = set()
        table = []
        details = []
        with concurrent.futures.ThreadPoolExecutor(self.args.jobs) as pool:
            opened = self.opened()
            dry = {op: pool.submit(self.dry_run, op, opened) for op in ops}
            cases = collections.defaultdict(list)
            counts = {}
            for op in ops:
                found, problem = dry[op].result()
                if not problem:
                    tank, befores, after, calls = found
                    counts[op] = (len(calls), {c[0]: c for c in calls})
                for fault in (f for f in FAULTS if (op, f) in pairs):
                    if problem:
                        table.append((op, fault, "-", "-", "FAILED: " + problem))
                        failed.add((op, fault))
                    else:
                        chosen = [] if self.args.dry else self.points(calls, fault)
                        cases[(op, fault)] = [
                            pool.submit(self.fault_case, op, fault, at, tank, befores, after)
                            for at in chosen]
            for (op, fault), futures in cases.items():
                total, by_number = counts[op]
                tried = len(futures)
                bad = [f.result() for f in futures if f.result()[3]]
                table.append((op, fault, total, tried,
                              "ok" if not bad else "FAILED at " + " ".join(str(r[2]) for r in bad)))
                if bad:
                    failed.add((op, fault))
                for _, _, at, problems, left, hit in bad:
                    number, call, offset, length, size, path = hit or by_number[at]
                    details.append(f"{op} {fault} at call {at} ({call} {path} offset {offset} "
                                   f"length {length}, file size {size}); files left: "
                                   f"{' '.join(left)}")
                    details += ["    " + problem[:300] for problem in problems]
        print("\n".join(details))
        print(f"\n{'operation':16} {'fault':7} {'calls':>6} {'tried':>6}  result")
        order = {op: i for i, op in enumerate(OPERATIONS)}
        for row in sorted(table, key=lambda r: (order[r[0]], r[1])):
            print(f"{row[0]:16} {row[1]:7} {row[2]:>6} {row[3]:>6}  {row[4]}")
        return failed


def grows(call):
    """Whether a logged call made its file longer (what a full disk refuses)."""
    number, name, offset, length, size, path = call
    if name in WRITES:
        return offset < 0 or offset + length > size
    return name in TRUNCATIONS and offset > size


def difference(allowed, state):
    """How `state` differs from the nearest allowed state: its first lines that it holds more
    (+), then those it lacks (-)."""
    lines = state.splitlines()
    nearest = min((a.splitlines() for a in allowed),
                  key=lambda a: len(set(a).symmetric_difference(lines)))
    changed = [line for line in difflib.unified_diff(nearest, lines, lineterm="", n=0)
               if line[:1] in "+-" and line[:3] not in ("+++", "---")]
    changed.sort(key=lambda line: line[0] != "+")
    return "; ".join(changed[:6])


# The hatch's clutches (see the driver's fixture) by id, with the name their young are given: the
# carried brood's "-", the laid clutch's its header's name.
HATCH_BROODS = {"600": "-", "601": "Lia"}
# What a hatching changes: the fish and clutch lists, the counts and the records of fish and
# clutches, and the ledgers' entries (the young get names drawn at random); and the water, which
# a day of the tank's life changes by how many fish lived in it for how long (young born later
# after a failure, a fish the user let the opening leave out).
HATCHED = re.compile(r"^(tank [24] |fish \d+, clutches \d+$|water |  |lumarind\.(ljn|bin) |"
                     r"tank\.lmn (FsI3|FshH|FshI|EGPP|EggH|EggI)( |$))")
LISTED_NAME = re.compile(r"^tank 2 \d+ 100 (.*)$")


def hatch_view(state):
    """The state apart from what a hatching changes; the clutches the tank holds; how many of its
    fish bear each name."""
    lines = state.splitlines()
    rest = [line for line in lines if not HATCHED.match(line)]
    clutches = set()
    names = collections.Counter()
    for line in lines:
        if line.startswith("tank.lmn EggI "):
            clutches = set(line.split()[2:])
        match = LISTED_NAME.match(line)
        if match:
            names[match.group(1)] += 1
    return rest, clutches, names


def hatch_problems(state, befores, after, exact):
    """A hatching or birth retried after a failure draws new sexes and names, so its state is
    compared by what must hold: the rest as before or after, and each clutch either still there
    with none of its young or gone with its young (as many as after the hatch when `exact`, that
    is when no hatching could be tried again). A clutch hatched beside young of its own would
    hatch again; one gone without young lost them."""
    rest, clutches, names = hatch_view(state)
    rests = [hatch_view(allowed)[0] for allowed in befores + [after]]
    if rest not in rests:
        return ["neither the state before nor after, apart from the fish and clutches: " +
                difference(["\n".join(r) for r in rests], "\n".join(rest))]
    _, clutches_before, names_before = hatch_view(befores[0])
    _, _, names_after = hatch_view(after)
    problems = []
    if clutches - set(HATCH_BROODS) != clutches_before - set(HATCH_BROODS):
        problems.append(f"other clutches changed: {' '.join(sorted(clutches))}")
    for name in names_before:
        if name not in HATCH_BROODS.values() and names[name] != names_before[name]:
            problems.append(f"{names[name]} fish named {name}, {names_before[name]} before")
    for clutch, name in HATCH_BROODS.items():
        young = names[name] - names_before[name]
        hatched = names_after[name] - names_before[name]
        if clutch in clutches and young != 0:
            problems.append(f"clutch {clutch} is there beside {young} of its young")
        elif clutch not in clutches and (young < 1 or (exact and young != hatched)):
            problems.append(f"clutch {clutch} is gone, {young} of its {hatched} young are there")
    return problems


FISH_NAME = re.compile(r"^(tank|fish\.fsh|out\.fsh) 2 \d+ 100 (.*)$")


def fish_places(state):
    places = collections.defaultdict(list)
    for line in state.splitlines():
        match = FISH_NAME.match(line)
        if match:
            places[match.group(2)].append(match.group(1))
    return places


def misplaced_fish(before, after, state):
    """A fish that is in one place before and after (by its name: newborns may share one) and
    now in no place or in two; nothing when the tank did not list."""
    if not re.search(r"^tank 2 count", state, re.MULTILINE):
        return []
    places = [fish_places(s) for s in (before, after, state)]
    return [f"fish {name} is in {len(places[2].get(name, []))} places: "
            f"{' '.join(places[2].get(name, []))}"
            for name, where in places[0].items()
            if len(where) == 1 and len(places[1].get(name, [])) == 1 and
            len(places[2].get(name, [])) != 1]


LEDGER_ENTRY = re.compile(r"^(lumarind\.(?:ljn|bin)) (fish|eggs) (.*) (\d+) exported \d+ place .*$")


def ledger_entries(state):
    """The state's ledger lines by file, kind, name and own id."""
    entries = collections.defaultdict(set)
    for line in state.splitlines():
        match = LEDGER_ENTRY.match(line)
        if match:
            entries[match.groups()].add(line)
    return entries


def without_ledgers(state):
    return "".join(line + "\n" for line in state.splitlines() if not LEDGER_ENTRY.match(line))


def ledger_problems(state, allowed):
    """Each file's entry of an individual as an allowed state has it, the fish then where it is
    now: a fish in a fish file that a ledger says lives in the tank would be refused, one in the
    tank that a ledger says was exported could come back from a copy. The engine writes the
    ledgers apart from the tank (at a move and when it unregisters), so a ledger file may be as
    any allowed state has it; an individual without an entry gets one at the tank's next
    opening."""
    entries = ledger_entries(state)
    places = fish_places(state)
    views = [(ledger_entries(a), fish_places(a)) for a in allowed]
    problems = []
    for key, lines in sorted(entries.items()):
        name = key[2]
        if not any(view.get(key) == lines and
                   (key[1] != "fish" or where.get(name) == places.get(name))
                   for view, where in views):
            problems.append(f"{' '.join(sorted(lines))}, the fish in: "
                            f"{' '.join(places.get(name, [])) or 'no place'}")
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--driver", required=True)
    parser.add_argument("--shim", required=True)
    parser.add_argument("--bin", required=True)
    parser.add_argument("--data", required=True)
    parser.add_argument("--setup", required=True)
    parser.add_argument("--ops", help="comma-separated operations (default: all)")
    parser.add_argument("--faults", default=",".join(FAULTS),
                        help="comma-separated faults (default: all)")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 4)
    parser.add_argument("--bound", type=int, default=60)
    parser.add_argument("--keep", action="store_true", help="keep the work folder")
    parser.add_argument("--dry", action="store_true", help="only count the calls")
    args = parser.parse_args()
    ops = args.ops.split(",") if args.ops else OPERATIONS
    unknown = [op for op in ops if op not in OPERATIONS]
    if unknown:
        sys.exit(f"unknown operation(s): {' '.join(unknown)}")
    pairs = {(op, fault) for op in ops for fault in args.faults.split(",")}
    work = tempfile.mkdtemp(prefix="lumarind-faults-")
    started = time.monotonic()
    try:
        harness = Harness(args, work)
        harness.set_up()
        failed = harness.run(pairs)
    finally:
        if args.keep:
            print(f"work folder kept: {work}")
        else:
            shutil.rmtree(work, ignore_errors=True)
    print(f"{time.monotonic() - started:.0f} s")
    if failed:
        print("FAILED: " + ", ".join(f"{op} {fault}" for op, fault in sorted(failed)))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
