#!/usr/bin/env python3
"""Kills each writing operation of the engine at each of its file-changing calls, and fails each
such call as a full disk would; after every run the tank must open and list exactly as before the
operation or as after it, and every fish and clutch must be in exactly one place (the tank or a
fish file), told apart by species and own id.

The calls are numbered by a preloaded library (fault_shim) over the files of the run's folder:
writes, syncs, renames, truncations, removals, the creation of a file or of a second name for it
and changes of its mode or owner. A dry run counts and logs them; then, for every call, one run
kills the process there (SIGKILL, before the call is made) and one fails it (ENOSPC; EIO for a
removal or a change of mode); and one run fails every write from a call on that would make a
file longer (a disk that stays full), for every call that makes a file longer: a full disk from
a call that does not fails the same writes as one from the next call that does, and the run is
the same up to there. An operation that tells its result must not say done when its change was
not stored. A hatching is compared by its clutches and their young (see hatch_problems). The
state holds the entries of both ledger files besides the tank and the fish files; each entry must
agree with where its individual is (see ledger_problems), the hatching's entries aside. The state
is taken once the tank has been opened and closed again, so it shows where a fish is after the
opening has finished or dropped a move between two files that a kill ended half-way.

Each run has a folder of its own, copied from the operation's template (made once, or by
`--make-template` for several runs of the harness) with a copy of a system root set up once. The
runs are forked, one per command, from driver processes that loaded the engine once
(`fault_driver ENGINE serve`); a sync of a file under test returns at once, since a killed process
leaves what it wrote whether or not it was synced. Runs that leave the same files share one look
at their state (see Harness.state).

The suite runs every operation with every fault, in groups; `--ops` and `--faults` choose some.
  fault_harness.py --driver D --shim S --bin BIN --data DATA --setup SETUP [--ops a,b]
                   [--faults f,g] [--jobs N] [--template T] [--table FILE] [--keep] [--dry]
  fault_harness.py ... --make-template T [--ops all,of,them]
"""
import argparse
import collections
import concurrent.futures
import dataclasses
import difflib
import filecmp
import hashlib
import itertools
import os
import re
import resource
import shutil
import subprocess
import sys
import tempfile
import threading
import time


@dataclasses.dataclass(frozen=True)
class Operation:
    driver: str           # the driver's operation
    template: str = "tank"  # the folder it starts from (see make_template)
    tank: str = "tank.lmn"
    inputs: tuple = ()    # the files it reads besides the tank and the fish file
    told: bool = False    # its result tells whether its change was stored
    changing: bool = False  # the state shows its change (the others may leave it as it was)


OPERATIONS = {
    "new": Operation("new", tank="new.lmn", told=True, changing=True),
    "open-close": Operation("open-close"),
    "write-back": Operation("write-back"),
    "import-fish": Operation("import-fish", told=True, changing=True),
    "export-fish": Operation("export-fish", told=True, changing=True),
    "export-fish-existing": Operation("export-fish-existing", told=True, changing=True),
    "import-clutch": Operation("import-clutch", told=True, changing=True),
    "export-clutch": Operation("export-clutch", told=True, changing=True),
    "hatch": Operation("hatch", changing=True),
    "import-gravel": Operation("import-gravel", inputs=("gravel-b.grv",), told=True,
                               changing=True),
    "import-backdrop": Operation("import-backdrop", inputs=("backdrop-b.bmp",), told=True,
                                 changing=True),
    "import-plant": Operation("import-plant", inputs=("plant.plt",), told=True, changing=True),
    "special-object": Operation("special-object", changing=True),
    "clutch-pictures": Operation("clutch-pictures"),
    "water-change": Operation("water-change", changing=True),
    # The same on files in the oldest format, which the engine converts as it opens them.
    "open-old-tank": Operation("open-close", template="old-tank"),
    "import-old-fish": Operation("import-fish", template="old-fish", told=True, changing=True),
}
FAULTS = ("kill", "enospc", "full")
WRITES = ("write", "pwrite", "writev", "pwritev", "copy_file_range", "fallocate")
TRUNCATIONS = ("ftruncate", "truncate")
OP_TIMEOUT = 120


class Server:
    """A driver process that forks one child per command (see fault_driver's `serve`)."""

    def __init__(self, args, engine):
        env = dict(os.environ, LD_PRELOAD=args.shim, DBUS_SESSION_BUS_ADDRESS="disabled:")
        for name in ("FAULT_DIR", "FAULT_MODE", "FAULT_AT", "FAULT_LOG"):
            env.pop(name, None)
        self.process = subprocess.Popen([args.driver, engine, "serve", str(OP_TIMEOUT)],
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE, env=env,
                                        text=True)

    def run(self, out, folder, command, mode="pass", at=-1, log=None):
        """Runs the command with its output in `out`, its errors in `out`.err, its system root in
        `folder`/root and the fault library armed over `folder`; the exit status, "killed" (by
        the fault library), None when it hung, or "signal N" for another signal that ended it."""
        fields = [out, out + ".err", os.path.join(folder, "root"), folder, mode, str(at),
                  log or "-"] + command
        self.process.stdin.write("\t".join(fields) + "\n")
        self.process.stdin.flush()
        answer = self.process.stdout.readline().split()
        if len(answer) != 2:
            raise RuntimeError("the driver's server ended")
        if answer[0] == "exit":
            return int(answer[1])
        return {9: "killed", 14: None}.get(int(answer[1]), "signal " + answer[1])

    def close(self):
        self.process.stdin.close()
        self.process.wait()


class Harness:
    def __init__(self, args, template, work):
        self.args = args
        self.work = work
        self.engine = os.path.join(template, "engine", "Lumarind.so")
        self.root = os.path.join(template, "root")
        self.templates = {name: os.path.join(template, "template-" + name)
                          for name in ("tank", "old-tank", "old-fish")}
        self.servers = []
        self.local = threading.local()
        self.lock = threading.Lock()
        self.numbers = itertools.count()
        self.states = {}
        self.states_reused = 0

    def server(self):
        if not hasattr(self.local, "server"):
            self.local.server = Server(self.args, self.engine)
            with self.lock:
                self.servers.append(self.local.server)
        return self.local.server

    def close(self):
        for server in self.servers:
            server.close()


    def copy(self, op):
        """A folder of its own holding the operation's files and a copy of the system root. The
        folders' paths are all of one length (see state)."""
        operation = OPERATIONS[op]
        template = self.templates[operation.template]
        folder = os.path.join(self.work, f"{next(self.numbers):07d}")
        os.makedirs(folder)
        for file in ("tank.lmn", "fish.fsh") + operation.inputs:
            shutil.copyfile(os.path.join(template, file), os.path.join(folder, file))
        shutil.copytree(self.root, os.path.join(folder, "root"))
        return folder

    def state(self, folder, tank):
        """The state of the tank and the fish files. Two folders whose files are the same byte
        for byte, apart from their own paths (which the engine writes into the system root and
        which are all of one length), give the same state: it is taken once."""
        key = folder_key(folder, tank)
        with self.lock:
            if key in self.states:
                self.states_reused += 1
                return self.states[key]
        out = folder + ".state"
        code = self.server().run(out, folder, ["state", folder, tank])
        state = read(out)
        if code is None or str(code).startswith("signal"):
            state += f"state check {'hung' if code is None else 'ended by ' + code}\n"
        with self.lock:
            self.states[key] = state
        return state

    def dry_run(self, op):
        """The calls of the operation, and the states it may leave: those before it (untouched,
        or only opened and closed) and the one after it."""
        operation = OPERATIONS[op]
        before = self.state(self.copy(op), operation.tank)
        befores = [before]
        if op != "new":
            folder = self.copy(op)
            code = self.server().run(folder + ".out", folder, ["op", "open-close", folder])
            if code != 0:
                return None, "the tank does not open and close: " + read(folder + ".out.err")
            befores.append(self.state(folder, operation.tank))
        folder = self.copy(op)
        log = folder + ".calls"
        code = self.server().run(folder + ".out", folder, ["op", operation.driver, folder],
                                 "count", -1, log)
        if code != 0:
            return None, "the operation failed without a fault: " + read(folder + ".out.err")
        calls = [parse_call(line, folder) for line in read(log).splitlines()]
        if not calls:
            return None, "no call changing a file was counted (is the shim preloaded?)"
        after = self.state(folder, operation.tank)
        if before == after and operation.changing:
            return None, "the operation changed nothing that the state shows"
        return (befores, after, calls), None

    @staticmethod
    def points(calls, fault):
        """The calls to fault: every one; for a full disk every one that makes a file longer."""
        return [call[0] for call in calls if fault != "full" or grows(call)]

    def fault_case(self, op, mode, at, befores, after):
        operation = OPERATIONS[op]
        folder = self.copy(op)
        hit = folder + ".hit"
        code = self.server().run(folder + ".out", folder, ["op", operation.driver, folder],
                                 mode, at, hit)
        lines = read(hit).splitlines() if os.path.exists(hit) else []
        call = parse_call(lines[0], folder) if lines else None  # the call was reached
        left = sorted(name for name in os.listdir(folder) if name != "root")
        state = self.state(folder, operation.tank)
        rest = without_ledgers(state)
        allowed = befores + [after]
        problems = []
        if code is None:
            problems.append("the operation hung")
        elif str(code).startswith("signal"):
            problems.append("the operation ended by " + code)
        if op == "hatch":
            problems += hatch_problems(state, befores, after, exact=mode == "kill")
        else:
            rests = [without_ledgers(a) for a in allowed]
            if rest not in rests:
                problems.append("neither the state before nor after: " +
                                difference(rests, rest))
            problems += ledger_problems(state, allowed)
        problems += misplaced(befores[0], after, state)
        if mode != "kill" and code == 0 and operation.told and rest != without_ledgers(after):
            problems.append("told done but not done")
        if problems:
            os.rename(folder, os.path.join(self.work, f"{op}-{mode}-{at}"))
        else:
            shutil.rmtree(folder, ignore_errors=True)
        return op, mode, at, problems, left, call

    def run(self, pairs):
        """Runs the faults of each (operation, fault) pair; the rows of the table and the pairs
        that did not hold."""
        ops = [op for op in OPERATIONS if any(p[0] == op for p in pairs)]
        failed = set()
        table = []
        details = []
        with concurrent.futures.ThreadPoolExecutor(self.args.jobs) as pool:
            dry = {op: pool.submit(self.dry_run, op) for op in ops}
            cases = {}
            counts = {}
            for op in ops:
                found, problem = dry[op].result()
                for fault in (f for f in FAULTS if (op, f) in pairs):
                    if problem:
                        table.append((op, fault, "-", "-", "FAILED: " + problem))
                        failed.add((op, fault))
                        continue
                    befores, after, calls = found
                    counts[op] = (len(calls), {c[0]: c for c in calls})
                    chosen = [] if self.args.dry else self.points(calls, fault)
                    cases[(op, fault)] = [
                        pool.submit(self.fault_case, op, fault, at, befores, after)
                        for at in chosen]
            for (op, fault), futures in cases.items():
                total, by_number = counts[op]
                results = [f.result() for f in futures]
                bad = [r for r in results if r[3]]
                table.append((op, fault, total, len(results),
                              "ok" if not bad else "FAILED at " + " ".join(str(r[2]) for r in bad)))
                if bad:
                    failed.add((op, fault))
                for _, _, at, problems, left, hit in bad:
                    number, call, offset, length, size, path = hit or by_number[at]
                    details.append(f"{op} {fault} at call {at} ({call} {path} offset {offset} "
                                   f"length {length}, file size {size}); files left: "
                                   f"{' '.join(left)}")
                    details += ["    " + problem[:300] for problem in problems]
        order = list(OPERATIONS)
        table.sort(key=lambda r: (order.index(r[0]), FAULTS.index(r[1])))
        return table, details, failed


def set_up_root(args, root, engine_dir):
    os.makedirs(root)
    subprocess.run([args.setup, engine_dir], check=True, capture_output=True,
                   env=dict(os.environ, LUMARIND_SYSTEM_ROOT=root))


def make_template(args, template):
    """The folder the runs start from: the engine's files; a system root set up once, which every
    run copies (the set-up writes nothing that depends on the root's own folder: two roots set up
    apart must be byte for byte the same); the fixture, made in a folder of its own; and the
    templates of the operations: "tank" the fixture's tank and fish file with the decor, "old-tank"
    and "old-fish" the same with the tank or the fish file rewritten in the oldest format."""
    engine_dir = os.path.join(template, "engine")
    os.makedirs(engine_dir)
    for name in os.listdir(args.bin):
        if name == "Lumarind.so" or (name.endswith(".rez") and
                                     (name in ("lumarind.rez", "kf.rez") or
                                      name.startswith("GP"))):
            shutil.copy(os.path.join(args.bin, name), engine_dir)
    root = os.path.join(template, "root")
    set_up_root(args, root, engine_dir)
    other = os.path.join(template, "root-check")
    set_up_root(args, other, engine_dir)
    if not same_tree(root, other):
        sys.exit("FAILED: two system roots set up apart differ; a copied root would not do")
    shutil.rmtree(other)
    fixture = os.path.join(template, "fixture")
    shutil.copytree(root, os.path.join(fixture, "root"))
    gravels = sorted(os.listdir(os.path.join(args.data, "items", "gravel")))
    backdrops = sorted(os.listdir(os.path.join(args.data, "backdrops")))
    plants = sorted(os.listdir(os.path.join(args.data, "items", "plants")))
    for name, source in (("gravel-a.grv", ("items", "gravel", gravels[0])),
                         ("gravel-b.grv", ("items", "gravel", gravels[1])),
                         ("backdrop-a.bmp", ("backdrops", backdrops[0])),
                         ("backdrop-b.bmp", ("backdrops", backdrops[1])),
                         ("plant.plt", ("items", "plants", plants[0]))):
        shutil.copy(os.path.join(args.data, *source), os.path.join(fixture, name))
    engine = os.path.join(engine_dir, "Lumarind.so")
    done = subprocess.run([args.driver, engine, "fixture", fixture], capture_output=True,
                          text=True, env=dict(os.environ, DBUS_SESSION_BUS_ADDRESS="disabled:",
                                              LUMARIND_SYSTEM_ROOT=os.path.join(fixture, "root")))
    if done.returncode != 0:
        sys.exit("FAILED: the fixture was not made: " + done.stderr)
    for name, old in (("tank", None), ("old-tank", "tank.lmn"), ("old-fish", "fish.fsh")):
        folder = os.path.join(template, "template-" + name)
        os.makedirs(folder)
        for file in os.listdir(fixture):
            if file != "root":
                shutil.copyfile(os.path.join(fixture, file), os.path.join(folder, file))
        if old:
            done = subprocess.run([args.driver, engine, "downgrade", os.path.join(folder, old)],
                                  capture_output=True, text=True)
            if done.returncode != 0:
                sys.exit(f"FAILED: {old} was not rewritten: {done.stderr}")
    shutil.rmtree(fixture)


def read(path):
    with open(path, errors="replace") as file:
        return file.read()


def folder_key(folder, tank):
    """What the state of a folder depends on: the name, mode and bytes of each of its files, its
    own path in them replaced by a mark of the same length."""
    path = folder.encode()
    mark = b"\0" * len(path)
    digest = hashlib.sha256(tank.encode())
    files = sorted(os.path.join(where, name) for where, _, names in os.walk(folder)
                   for name in names)
    for full in files:
        digest.update(f"\0{os.path.relpath(full, folder)}\0{os.lstat(full).st_mode}\0".encode())
        with open(full, "rb") as file:
            digest.update(file.read().replace(path, mark))
    return digest.hexdigest()


def same_tree(a, b):
    compared = filecmp.dircmp(a, b)
    return (not compared.left_only and not compared.right_only and
            not filecmp.cmpfiles(a, b, compared.common_files, shallow=False)[1] and
            all(same_tree(os.path.join(a, d), os.path.join(b, d)) for d in compared.common_dirs))


def parse_call(line, folder):
    number, call, offset, length, size, path = line.rstrip("\n").split(" ", 5)
    return int(number), call, int(offset), int(length), int(size), os.path.relpath(path, folder)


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
                     r"tank\.lmn (FsI3|FshH|FshI|EGPP|EggH|EggI|fish|clutch)( |$))")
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


# A fish or clutch record of a file: the individual is its kind, species and own id.
INDIVIDUAL = re.compile(r"^(?!lumarind\.)(\S+) (fish|clutch) own (\d+) species (.*?) name (.*)$")


def places(state):
    """The files that hold each individual, by (kind, species, own id)."""
    found = collections.defaultdict(list)
    for line in state.splitlines():
        match = INDIVIDUAL.match(line)
        if match:
            found[(match.group(2), match.group(4), match.group(3))].append(match.group(1))
    return found


def misplaced(before, after, state):
    """An individual that is in one place before and after and now in no place or in two;
    nothing when the tank did not list."""
    if not re.search(r"^tank 2 count", state, re.MULTILINE):
        return []
    where = [places(s) for s in (before, after, state)]
    return [f"{' '.join(key)} is in {len(where[2].get(key, []))} places: "
            f"{' '.join(where[2].get(key, []))}"
            for key in where[0]
            if len(where[0][key]) == 1 and len(where[1].get(key, [])) == 1 and
            len(where[2].get(key, [])) != 1]


LEDGER_ENTRY = re.compile(r"^(lumarind\.(?:ljn|bin)) (fish|eggs) own (\d+) species (.*?) "
                          r"name .* exported \d+ place .*$")


def ledger_entries(state):
    """The state's ledger lines by file and individual (kind, species, own id)."""
    entries = collections.defaultdict(set)
    for line in state.splitlines():
        match = LEDGER_ENTRY.match(line)
        if match:
            file, kind, own, species = match.groups()
            entries[(file, ("fish" if kind == "fish" else "clutch", species, own))].add(line)
    return entries


def without_ledgers(state):
    return "".join(line + "\n" for line in state.splitlines() if not LEDGER_ENTRY.match(line))


def ledger_problems(state, allowed):
    """Each file's entry of an individual as an allowed state has it, the individual then where
    it is now: a fish in a fish file that a ledger says lives in the tank would be refused, one
    in the tank that a ledger says was exported could come back from a copy. The engine writes
    the ledgers apart from the tank (at a move and when it unregisters), so a ledger file may be
    as any allowed state has it; an individual without an entry gets one at the tank's next
    opening."""
    entries = ledger_entries(state)
    now = places(state)
    views = [(ledger_entries(a), places(a)) for a in allowed]
    problems = []
    for (file, individual), lines in sorted(entries.items()):
        if not any(view.get((file, individual)) == lines and
                   where.get(individual) == now.get(individual) for view, where in views):
            problems.append(f"{' '.join(sorted(lines))}, the {individual[0]} in: "
                            f"{' '.join(now.get(individual, [])) or 'no place'}")
    return problems


def format_table(table, markdown):
    if markdown:
        rows = ["| operation | fault | calls tried of made | result |", "|---|---|---|---|"]
        rows += [f"| {op} | {fault} | {tried} of {calls} | {result} |"
                 for op, fault, calls, tried, result in table]
        return "\n".join(rows) + "\n"
    rows = [f"{'operation':21} {'fault':7} {'tried':>6} {'calls':>6}  result"]
    rows += [f"{op:21} {fault:7} {tried:>6} {calls:>6}  {result}"
             for op, fault, calls, tried, result in table]
    return "\n".join(rows) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--driver", required=True)
    parser.add_argument("--shim", required=True)
    parser.add_argument("--bin", required=True)
    parser.add_argument("--data", required=True)
    parser.add_argument("--setup", required=True)
    parser.add_argument("--ops", help="comma-separated operations (default: all; with "
                        "--make-template, the list that must be all)")
    parser.add_argument("--faults", default=",".join(FAULTS),
                        help="comma-separated faults (default: all)")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 4,
                        help="runs at once (default: one per core)")
    parser.add_argument("--table", help="also writes the table to this file, in Markdown")
    parser.add_argument("--template", help="a template made by --make-template (default: one "
                        "is made for this run)")
    parser.add_argument("--make-template", metavar="FOLDER",
                        help="only makes the template in FOLDER (replacing one made there "
                        "before)")
    parser.add_argument("--keep", action="store_true",
                        help="keep the work folder, with the folders of the failed runs")
    parser.add_argument("--dry", action="store_true", help="only count the calls")
    args = parser.parse_args()
    if args.make_template:
        if args.ops and sorted(args.ops.split(",")) != sorted(OPERATIONS):
            sys.exit("FAILED: the operations given are not the harness's: " +
                     " ".join(sorted(set(OPERATIONS) ^ set(args.ops.split(",")))))
        if os.path.isdir(os.path.join(args.make_template, "template-tank")):
            shutil.rmtree(args.make_template)  # one made before, by this option
        make_template(args, args.make_template)
        return 0
    ops = args.ops.split(",") if args.ops else list(OPERATIONS)
    unknown = [op for op in ops if op not in OPERATIONS]
    if unknown:
        sys.exit(f"unknown operation(s): {' '.join(unknown)}")
    pairs = {(op, fault) for op in ops for fault in args.faults.split(",")}
    work = tempfile.mkdtemp(prefix="lumarind-faults-")
    started = time.monotonic()
    template = args.template
    if not template:
        template = os.path.join(work, "template")
        make_template(args, template)
    harness = Harness(args, template, work)
    try:
        table, details, failed = harness.run(pairs)
    finally:
        harness.close()
        if args.keep:
            print(f"work folder kept: {work}")
        else:
            shutil.rmtree(work, ignore_errors=True)
    print("\n".join(details))
    print("\n" + format_table(table, False))
    if args.table:
        with open(args.table, "w") as file:
            file.write(format_table(table, True))
    used = resource.getrusage(resource.RUSAGE_SELF)
    children = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = used.ru_utime + used.ru_stime + children.ru_utime + children.ru_stime
    print(f"{time.monotonic() - started:.0f} s, {cpu:.0f} s of processor time; "
          f"{harness.states_reused} states taken from a run whose files were the same")
    if failed:
        print("FAILED: " + ", ".join(f"{op} {fault}" for op, fault in sorted(failed)))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
