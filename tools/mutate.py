#!/usr/bin/env python3
"""Mutation runner: finds faults that the test suite does not notice.

Applies one small change at a time to the lines a change touched (the lines `git diff BASE`
shows as added in C++ sources outside tests/), rebuilds, runs the tests that cover the file, puts
the file back, and lists the changes the tests let through ("survivors") with their diffs.

A survivor is a missing test or a change that means the same thing; it is never a figure to
reach. Mutants that do not build are counted apart and not reported.

Operators (one change per mutant):
  flip      a comparison to its opposite:          a == b  ->  a != b,   a < b  ->  a >= b
  boundary  a comparison shifted by one:           a < b   ->  a <= b,   a >= 5 ->  a >= 6
  drop      a call statement left out:             Save(x);  ->  ;
  success   success returned in place of a code:   return e;  ->  return 0;
  swap      two simple arguments of a call:        f(a, b)  ->  f(b, a)

Examples:
  tools/mutate.py                       # the lines changed since main, tests of each folder
  tools/mutate.py --base HEAD~3 --operators flip,boundary
  tools/mutate.py --file presentation/name_labels.cpp --lines 90-130
  tools/mutate.py --ctest-regex 'NameLabels|NameBalloons'
  tools/mutate.py --list                # only show the mutants
  tools/mutate.py --file simulation/groups/broods.cpp --runner simulation_tests \
                  --runner tank_tests --sample 0/4 --results broods.json
                                        # every fourth mutant; tank_tests only where the first
                                        # runner lets the mutant through
  tools/mutate.py --rerun broods.json   # the survivors of that run again, after new tests

The file being mutated is always put back: on success, on failure, on Ctrl-C, and at the next
start when an earlier run was killed (its saved copy is found beside the build folder). Every
program the run built is built again from the restored file at the end, each --runner included;
after a killed run, the next start rebuilds the programs the killed run named.
"""

from __future__ import annotations

import argparse
import dataclasses
import difflib
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
SOURCE_SUFFIXES = (".cpp", ".h")
COMPARISONS = ["==", "!=", "<=", ">=", "<", ">"]
FLIP = {"==": "!=", "!=": "==", "<": ">=", ">=": "<", ">": "<=", "<=": ">"}
SHIFT = {"<": "<=", "<=": "<", ">": ">=", ">=": ">"}
# A binary comparison as clang-format writes it: spaces on both sides.
COMPARISON_RE = re.compile(r"(?<=[\w)\]'\"]) (==|!=|<=|>=|<|>) (?=[\w(!\-'\"*&])")
NUMBER_AFTER_COMPARISON_RE = re.compile(r" (==|!=|<=|>=|<|>) (-?\d+)\b(?![.\w])")
CALL_STATEMENT_RE = re.compile(r"^(\s*)((?:[A-Za-z_][\w:]*(?:\.|->))*[A-Za-z_][\w:]*)\((.*)\);\s*$")
RETURN_RE = re.compile(r"^(\s*)return (.+);\s*$")
TWO_ARGS_RE = re.compile(r"\b([A-Za-z_][\w:]*)\(([^(),]+), ([^(),]+)\)")
NOT_CALLS = {"return", "if", "while", "for", "switch", "sizeof", "static_assert", "delete",
             "throw", "case", "co_return", "assert"}
SUCCESS_VALUES = {"0", "true", "nullptr", "1", "{}", "std::nullopt", "kOk"}


@dataclasses.dataclass
class Mutant:
    path: Path  # relative to the repository
    line: int  # 1-based
    operator: str
    before: str
    after: str

    def label(self) -> str:
        return f"{self.path}:{self.line} [{self.operator}]"

    def diff(self) -> str:
        return "".join(difflib.unified_diff([self.before + "\n"], [self.after + "\n"],
                                            f"a/{self.path}:{self.line}",
                                            f"b/{self.path}:{self.line}", n=0))


def run(cmd: list[str], timeout: float | None = None, cwd: Path = ROOT) -> tuple[int, str]:
    """Runs a command; its exit status (124 on timeout) and its combined output. A command
    timed out or interrupted (Ctrl-C) is ended with everything it started before this returns."""
    with subprocess.Popen(cmd, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                          text=True, errors="replace", start_new_session=True) as process:
        try:
            out, _ = process.communicate(timeout=timeout)
            return process.returncode, out
        except subprocess.TimeoutExpired:
            end_group(process)
            return 124, process.communicate()[0]
        except BaseException:
            end_group(process)
            raise


def end_group(process: subprocess.Popen) -> None:
    """Ends a command's process group and waits till it is gone. The build tool, told to stop,
    stops the compilers and linkers it runs and waits for them: a build left running would go on
    writing programs from a mutant after the file is put back."""
    for sig in (signal.SIGTERM, signal.SIGKILL):
        try:
            os.killpg(process.pid, sig)
        except ProcessLookupError:
            return
        process.wait()
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            try:
                os.killpg(process.pid, 0)
            except ProcessLookupError:
                return
            time.sleep(0.1)


# --- which lines ---------------------------------------------------------------------------

def changed_lines(base: str) -> dict[Path, set[int]]:
    """The lines of C++ sources outside tests/ that `git diff base` shows as added."""
    status, out = run(["git", "diff", "--unified=0", "--no-color", base, "--", "*.cpp", "*.h"])
    if status != 0:
        sys.exit(f"git diff {base} failed:\n{out}")
    lines: dict[Path, set[int]] = {}
    current: Path | None = None
    for text in out.splitlines():
        if text.startswith("+++ "):
            name = text[4:].strip()
            current = None
            if name != "/dev/null" and name.startswith("b/"):
                path = Path(name[2:])
                if path.suffix in SOURCE_SUFFIXES and path.parts[0] not in ("tests", "fuzz"):
                    current = path
        elif text.startswith("@@") and current is not None:
            match = re.search(r"\+(\d+)(?:,(\d+))?", text)
            start, count = int(match.group(1)), int(match.group(2) or "1")
            lines.setdefault(current, set()).update(range(start, start + count))
    return {p: s for p, s in lines.items() if s}


def parse_range(text: str) -> set[int]:
    out: set[int] = set()
    for part in text.split(","):
        a, _, b = part.partition("-")
        out.update(range(int(a), int(b or a) + 1))
    return out


# --- the operators -------------------------------------------------------------------------

def code_part(line: str) -> str:
    """The line without a trailing // comment (strings are left alone; good enough here)."""
    at = line.find("//")
    return line if at < 0 else line[:at]


def skip_line(line: str) -> bool:
    stripped = line.strip()
    return (not stripped or stripped.startswith(("//", "#", "*", "/*")) or
            "template" in stripped or stripped.startswith(("using ", "static_assert")))


def flips(line: str) -> list[tuple[str, str]]:
    code = code_part(line)
    out = []
    for m in COMPARISON_RE.finditer(code):
        op = m.group(1)
        out.append(("flip", line[:m.start(1)] + FLIP[op] + line[m.end(1):]))
    return out


def boundaries(line: str) -> list[tuple[str, str]]:
    code = code_part(line)
    out = []
    for m in COMPARISON_RE.finditer(code):
        op = m.group(1)
        if op in SHIFT:
            out.append(("boundary", line[:m.start(1)] + SHIFT[op] + line[m.end(1):]))
    for m in NUMBER_AFTER_COMPARISON_RE.finditer(code):
        number = int(m.group(2))
        for shifted in (number - 1, number + 1):
            out.append(("boundary", line[:m.start(2)] + str(shifted) + line[m.end(2):]))
    return out


def drops(line: str) -> list[tuple[str, str]]:
    m = CALL_STATEMENT_RE.match(line)
    if not m or m.group(2).split("::")[-1] in NOT_CALLS or m.group(2) in NOT_CALLS:
        return []
    if m.group(3).count("(") != m.group(3).count(")"):
        return []
    return [("drop", f"{m.group(1)};  // mutant: call left out")]


def successes(line: str) -> list[tuple[str, str]]:
    m = RETURN_RE.match(code_part(line))
    if not m or m.group(2).strip() in SUCCESS_VALUES:
        return []
    return [("success", f"{m.group(1)}return 0;")]


def swaps(line: str) -> list[tuple[str, str]]:
    code = code_part(line)
    out = []
    for m in TWO_ARGS_RE.finditer(code):
        if m.group(1) in NOT_CALLS:
            continue
        a, b = m.group(2).strip(), m.group(3).strip()
        if a == b:
            continue
        out.append(("swap", line[:m.start(2)] + b + ", " + a + line[m.end(3):]))
    return out


OPERATORS = {"flip": flips, "boundary": boundaries, "drop": drops, "success": successes,
             "swap": swaps}


def mutants_of(path: Path, lines: set[int], operators: list[str]) -> list[Mutant]:
    text = (ROOT / path).read_text(encoding="utf-8", errors="surrogateescape").split("\n")
    out = []
    for number in sorted(lines):
        if number < 1 or number > len(text) or skip_line(text[number - 1]):
            continue
        before = text[number - 1]
        seen = set()
        for name in operators:
            for operator, after in OPERATORS[name](before):
                if after != before and after not in seen:
                    seen.add(after)
                    out.append(Mutant(path, number, operator, before, after))
    return out


def sample(mutants: list[Mutant], text: str) -> list[Mutant]:
    """`I/K`: of each file's mutants in order, those whose index is I modulo K."""
    index, _, every = text.partition("/")
    index, every = int(index), int(every)
    if every < 1 or not 0 <= index < every:
        sys.exit(f"--sample {text}: want I/K with 0 <= I < K")
    out, seen = [], {}
    for m in mutants:
        n = seen.get(m.path, 0)
        seen[m.path] = n + 1
        if n % every == index:
            out.append(m)
    return out


def load_mutants(results: Path) -> list[Mutant]:
    """The survivors a --results file lists, found again in the sources as they are now: the
    same line text near the recorded line (other lines may have moved it)."""
    out = []
    for record in json.loads(results.read_text())["survivors"]:
        path = Path(record["path"])
        text = (ROOT / path).read_text(encoding="utf-8", errors="surrogateescape").split("\n")
        matches = [i + 1 for i, line in enumerate(text) if line == record["before"]]
        if not matches:
            print(f"{path}:{record['line']}: the line is gone; not run again")
            continue
        line = min(matches, key=lambda n: abs(n - record["line"]))
        out.append(Mutant(path, line, record["operator"], record["before"], record["after"]))
    return out


def write_results(results: Path, counts: dict[str, int], survivors: list[Mutant]) -> None:
    results.write_text(json.dumps({
        "counts": counts,
        "survivors": [{"path": str(m.path), "line": m.line, "operator": m.operator,
                       "before": m.before, "after": m.after} for m in survivors]}, indent=1))


# --- applying, always reverting ------------------------------------------------------------

class Workspace:
    """Writes one mutant at a time and always puts the original back. The saved copy also names
    the targets the run builds (empty: all), so that a later start can rebuild them."""

    def __init__(self, build_dir: Path, targets: list[str]):
        self.saved = build_dir / "mutate-saved.json"
        self.targets = targets
        self.active: tuple[Path, bytes] | None = None

    def restore_leftover(self) -> list[str] | None:
        """Puts back the file of an earlier run that was killed; the targets that run may have
        built with its mutant (empty: all), or None when there was nothing to put back."""
        if not self.saved.exists():
            return None
        record = json.loads(self.saved.read_text())
        path = ROOT / record["path"]
        path.write_bytes(bytes.fromhex(record["original"]))
        self.saved.unlink()
        print(f"put back {record['path']} from an earlier run that was stopped")
        return record.get("targets", [])

    def apply(self, mutant: Mutant) -> None:
        path = ROOT / mutant.path
        original = path.read_bytes()
        self.saved.parent.mkdir(parents=True, exist_ok=True)
        self.saved.write_text(json.dumps({"path": str(mutant.path), "original": original.hex(),
                                          "targets": self.targets}))
        self.active = (path, original)
        lines = original.decode("utf-8", errors="surrogateescape").split("\n")
        if lines[mutant.line - 1] != mutant.before:
            self.revert()
            raise RuntimeError(f"{mutant.label()}: the line changed under the run")
        lines[mutant.line - 1] = mutant.after
        path.write_bytes("\n".join(lines).encode("utf-8", errors="surrogateescape"))

    def revert(self) -> None:
        if self.active is None:
            return
        path, original = self.active
        path.write_bytes(original)
        # The build tool must see the file as changed again even within the same second.
        now = time.time()
        os.utime(path, (now, now))
        self.active = None
        if self.saved.exists():
            self.saved.unlink()


# --- building and testing ------------------------------------------------------------------

def find_runner(build_dir: Path, name: str) -> Path:
    found = sorted(p for p in build_dir.rglob(name) if p.is_file() and os.access(p, os.X_OK))
    if not found:
        sys.exit(f"no test program {name} in {build_dir}")
    return found[0]


def runner_names(args) -> list[str]:
    return [runner.partition("=")[0] for runner in args.runner]


def run_targets(args) -> list[str]:
    """Every target a mutant may be built into: --target and each --runner (empty: all)."""
    if not args.target and not args.runner:
        return []
    return list(dict.fromkeys(args.target + runner_names(args)))


def runners_pass(args, build_dir: Path, built: set[str]) -> tuple[bool | None, str]:
    """--runner: each program is built and run only when the ones before it passed, so that the
    costly programs see only the mutants the cheap ones let through. False on the first that fails
    or does not build (a mutant that builds for one program builds for all). Each program whose
    build was started is added to `built`."""
    for runner in args.runner:
        name, _, only = runner.partition("=")
        built.add(name)
        status, out = run(["cmake", "--build", str(build_dir), "-j", str(args.jobs), "--target",
                           name], timeout=args.build_timeout)
        if status != 0:
            return None, out
        program = find_runner(build_dir, name)
        status, out = run([str(program), "--gtest_brief=1"] +
                          ([f"--gtest_filter={only}"] if only else []),
                          timeout=args.test_timeout, cwd=program.parent)
        if status != 0:
            return False, out
    return True, ""


def test_command(args, mutant: Mutant, build_dir: Path) -> list[list[str]]:
    cmd = ["ctest", "--test-dir", str(build_dir), "-j", str(args.jobs),
           "--stop-on-failure", "--timeout", str(args.test_timeout)]
    if args.ctest_regex or args.ctest_label:
        if args.ctest_regex:
            cmd += ["-R", args.ctest_regex]
        if args.ctest_label:
            cmd += ["-L", args.ctest_label]
        return [cmd]
    # Every test of tests/<the file's top folder>/, which CTest labels with the folder's name:
    # its GoogleTest programs, Qt Test programs and shell tests alike.
    folder = mutant.path.parts[0]
    if not (build_dir / "tests" / folder / "CTestTestfile.cmake").is_file():
        return []
    return [cmd + ["-L", f"^{folder}$"]]


def build(args, build_dir: Path, targets: list[str] | None = None) -> tuple[bool, str]:
    """Builds `targets` (--target by default; empty: all)."""
    cmd = ["cmake", "--build", str(build_dir), "-j", str(args.jobs)]
    for target in args.target if targets is None else targets:
        cmd += ["--target", target]
    status, out = run(cmd, timeout=args.build_timeout)
    return status == 0, out


def tests_pass(args, mutant: Mutant, build_dir: Path,
               built: set[str]) -> tuple[bool | None, str]:
    """True: every test passed; False: one failed; None: there was nothing to run."""
    if args.runner:
        return runners_pass(args, build_dir, built)
    commands = test_command(args, mutant, build_dir)
    if not commands:
        return None, "no tests found for " + str(mutant.path.parts[0])
    for cmd in commands:
        status, out = run(cmd, timeout=args.test_timeout,
                          cwd=Path(cmd[0]).parent if not cmd[0] == "ctest" else ROOT)
        if status != 0:
            return False, out
    return True, ""


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--base", default="main", help="the lines changed since this (main)")
    parser.add_argument("--file", type=Path, help="mutate this file instead of the diff")
    parser.add_argument("--lines", help="with --file: lines such as 40-80,95 (all by default)")
    parser.add_argument("--operators", default=",".join(OPERATORS),
                        help="comma-separated, from " + ", ".join(OPERATORS))
    parser.add_argument("--build-dir", type=Path, default=ROOT / "build" / "release")
    parser.add_argument("--target", action="append", default=[],
                        help="build only these targets (repeatable); all by default")
    parser.add_argument("--ctest-regex", help="run ctest -R REGEX instead of the folder's tests")
    parser.add_argument("--ctest-label", help="run ctest -L LABEL instead of the folder's tests")
    parser.add_argument("--runner", action="append", default=[],
                        help="run this test program instead of the folder's tests (repeatable, "
                             "cheapest first: each is built and run only if the ones before "
                             "it passed); NAME=FILTER runs only the tests the GoogleTest filter "
                             "names")
    parser.add_argument("--sample", help="I/K: only every K-th mutant of each file, from the I-th")
    parser.add_argument("--results", type=Path, help="write the counts and survivors here (JSON)")
    parser.add_argument("--rerun", type=Path,
                        help="run the survivors a --results file lists instead of new mutants")
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--build-timeout", type=float, default=1800)
    parser.add_argument("--test-timeout", type=float, default=900)
    parser.add_argument("--max", type=int, default=0, help="stop after this many mutants")
    parser.add_argument("--list", action="store_true", help="list the mutants, run nothing")
    args = parser.parse_args()

    operators = [o.strip() for o in args.operators.split(",") if o.strip()]
    unknown = [o for o in operators if o not in OPERATORS]
    if unknown:
        parser.error("unknown operators: " + ", ".join(unknown))
    build_dir = args.build_dir.resolve()

    if args.runner and (args.ctest_regex or args.ctest_label):
        parser.error("--runner and --ctest-regex/--ctest-label exclude each other")
    if args.runner and not args.target:
        args.target = [args.runner[0].partition("=")[0]]
    workspace = Workspace(build_dir, run_targets(args))
    leftover = workspace.restore_leftover()
    if leftover is not None:
        # The killed run's programs may still hold its mutant.
        ok, out = build(args, build_dir, leftover)
        if not ok:
            sys.exit("the tree does not build after putting the file back:\n" + out[-3000:])

    if args.rerun:
        targets = {}
    elif args.file:
        path = args.file if not args.file.is_absolute() else args.file.relative_to(ROOT)
        count = len((ROOT / path).read_text(errors="replace").split("\n"))
        targets = {path: parse_range(args.lines) if args.lines else set(range(1, count + 1))}
    else:
        targets = changed_lines(args.base)
    mutants = [m for path, lines in sorted(targets.items())
               for m in mutants_of(path, lines, operators)]
    if args.rerun:
        mutants = load_mutants(args.rerun)
    if args.sample:
        mutants = sample(mutants, args.sample)
    if args.max:
        mutants = mutants[:args.max]
    if args.list or not mutants:
        for m in mutants:
            print(m.label())
            print(m.diff())
        print(f"{len(mutants)} mutants")
        return 0

    def stop(signum, frame):  # noqa: ARG001
        workspace.revert()
        sys.exit(f"stopped by signal {signum}; the file is back as it was")

    signal.signal(signal.SIGINT, stop)
    signal.signal(signal.SIGTERM, stop)

    ok, out = build(args, build_dir)
    if not ok:
        sys.exit("the tree does not build before mutating:\n" + out[-3000:])

    # The runners built with a mutant in them, to build again from the restored file at the end.
    runners_built: set[str] = set()
    # The tests must pass on the tree as it is: a test already failing would count every mutant as
    # caught. Each folder's tests once; --runner and ctest run the same tests for every mutant.
    for folder in dict.fromkeys(m.path.parts[0] for m in mutants):
        mutant = next(m for m in mutants if m.path.parts[0] == folder)
        passed, out = tests_pass(args, mutant, build_dir, runners_built)
        if passed is False:
            sys.exit("the tests fail without a mutant, so every mutant would count as caught:\n" +
                     out[-3000:])
        if args.runner or args.ctest_regex or args.ctest_label:
            break
    survivors, killed, unbuilt, untested = [], 0, 0, 0
    try:
        for index, mutant in enumerate(mutants, 1):
            print(f"[{index}/{len(mutants)}] {mutant.label()} ", end="", flush=True)
            started = time.monotonic()
            workspace.apply(mutant)
            try:
                built, _ = build(args, build_dir)
                if not built:
                    unbuilt += 1
                    print("does not build")
                    continue
                passed, _ = tests_pass(args, mutant, build_dir, runners_built)
            finally:
                workspace.revert()
            print(f"({time.monotonic() - started:.0f} s) ", end="")
            if passed is None and args.runner:
                unbuilt += 1
                print("does not build")
            elif passed is None:
                untested += 1
                print("no tests")
            elif passed:
                survivors.append(mutant)
                print("SURVIVED")
            else:
                killed += 1
                print("killed")
    finally:
        workspace.revert()
        # Leave every program built in the run matching the sources again, each runner included.
        build(args, build_dir, [] if not args.target else list(
            dict.fromkeys(args.target + sorted(runners_built))))
        if args.results:
            write_results(args.results, {"killed": killed, "survived": len(survivors),
                                         "not_built": unbuilt, "untested": untested},
                          survivors)

    print(f"\n{killed} killed, {len(survivors)} survived, {unbuilt} did not build, "
          f"{untested} without tests")
    for m in survivors:
        print("\n" + m.label())
        print(m.diff(), end="")
    return 1 if survivors else 0


if __name__ == "__main__":
    sys.exit(main())
