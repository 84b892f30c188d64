#!/usr/bin/env python3
"""Soak run: many release-number searches in a row through a pipe, each
answered "y" for another, to show that the time per search and the memory
stay flat however long a session runs.

    make build && python3 bench/soak.py [path/to/qvrinfo]

For 100, 10,000 and 100,000 searches it starts the program on a pipe, types
option 2 and then, per search, "n" (no list), 586, Enter at the card and "y"
(the last search answers "n"), and reads the transcript from a pipe. When
the menu is back it reads the program's peak resident set (VmHWM in
/proc/PID/status), then types 6. The program runs under /usr/bin/time
-f %M, which gives the same peak once more as the program ends. It reports:
  - wall time per search: (run time - run time of a session with no
    search) / searches, the best of three runs;
  - CPU time per search (user + system, from wait4), counted the same way;
  - peak RSS: VmHWM, and /usr/bin/time's %M.
This is a benchmark, not a test: it prints its figures and whether they
stayed flat, and fails only when the program does not do the searches.
"""
import os
import shutil
import subprocess
import tempfile
import sys
import threading
import time

from lib.report import Table

SIZES = (100, 10_000, 100_000)
REPEATS = 3
CARD = b"Release #: 586"
MENU_PROMPT = b"Option: "


def session_input(searches):
    if searches == 0:
        return b""
    one = b"n\n586\n\n"
    return b"2\n" + (one + b"y\n") * (searches - 1) + one + b"n\n"


class Counter:
    """Counts a pattern in a stream that arrives in pieces."""

    def __init__(self, pattern):
        self.pattern = pattern
        self.count = 0
        self.tail = b""

    def feed(self, chunk):
        data = self.tail + chunk
        self.count += data.count(self.pattern)
        # Keep what could be the start of a pattern cut by the piece's end;
        # it is too short to hold a whole one, so nothing counts twice.
        self.tail = data[-(len(self.pattern) - 1):]


def vm_hwm_kb(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def program_pid(pid, binary):
    """The program's pid: pid itself, or its child when pid is /usr/bin/time."""
    if os.path.realpath(f"/proc/{pid}/exe") == binary:
        return pid
    with open(f"/proc/{pid}/task/{pid}/children") as children:
        return int(children.read().split()[0])


def run(binary, searches):
    """One session; returns (seconds, cpu seconds, VmHWM KB, time's %M KB)."""
    data = session_input(searches)
    timer = shutil.which("time", path="/usr/bin")
    with tempfile.NamedTemporaryFile("r") as peak_file:
        command = [timer, "-f", "%M", "-o", peak_file.name, binary] if timer else [binary]
        start = time.perf_counter()
        child = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        writer = threading.Thread(target=lambda: (child.stdin.write(data), child.stdin.flush()))
        writer.start()
        cards = Counter(CARD)
        prompts = Counter(MENU_PROMPT)
        # The menu comes once at the start and once more after the last search.
        menus_expected = 1 if searches == 0 else 2
        fd = child.stdout.fileno()
        while prompts.count < menus_expected:
            chunk = os.read(fd, 1 << 20)
            if not chunk:
                break
            cards.feed(chunk)
            prompts.feed(chunk)
        writer.join()
        hwm = vm_hwm_kb(program_pid(child.pid, binary))
        child.stdin.write(b"6\n")
        child.stdin.close()
        while os.read(fd, 1 << 20):
            pass
        _, status, usage = os.wait4(child.pid, 0)
        seconds = time.perf_counter() - start
        peak = int(peak_file.read().split()[-1]) if timer else 0
    code = os.waitstatus_to_exitcode(status)
    child.returncode = code
    if code != 0 or cards.count != searches:
        sys.exit(f"soak: {searches} searches gave {cards.count} cards and exit status {code}")
    return seconds, usage.ru_utime + usage.ru_stime, hwm, peak


def main():
    binary = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "build", "qvrinfo")
    binary = os.path.abspath(binary)
    if not os.access(binary, os.X_OK):
        sys.exit(f"soak: no program at {binary} (build it with: make build)")

    base_runs = [run(binary, 0) for _ in range(REPEATS)]
    base_wall = min(r[0] for r in base_runs)
    base_cpu = min(r[1] for r in base_runs)
    print(f"program: {binary}")
    print(f"a session with no search: {base_wall * 1e3:.2f} ms, {base_cpu * 1e3:.2f} ms CPU")
    print(f"{'searches':>9}  {'wall/search':>12}  {'cpu/search':>11}  {'VmHWM':>9}  {'time %M':>9}")
    rows = []
    for n in SIZES:
        runs = [run(binary, n) for _ in range(REPEATS)]
        per_wall = max(min(r[0] for r in runs) - base_wall, 0.0) / n
        per_cpu = max(min(r[1] for r in runs) - base_cpu, 0.0) / n
        hwm = max(r[2] for r in runs)
        peak = max(r[3] for r in runs)
        rows.append((n, per_wall, per_cpu, hwm, peak))
        print(f"{n:>9}  {per_wall * 1e6:>9.2f} us  {per_cpu * 1e6:>8.2f} us  {hwm:>6} KB  {peak:>6} KB")

    # Flat: the long runs cost no more per search than the middle one, give
    # or take noise, and the peak memory grows by less than a quarter.
    _, wall_mid, cpu_mid, _, _ = rows[1]
    _, wall_long, cpu_long, hwm_long, _ = rows[-1]
    hwm_short = rows[0][3]
    table = Table("measure", "figure")
    for what, long_, mid in (("wall", wall_long, wall_mid), ("CPU", cpu_long, cpu_mid)):
        share = long_ / mid if mid else float("inf")
        table.add(f"{what} time per search, {SIZES[-1]:,} / {SIZES[1]:,} searches", f"{share:.2f}", goal="soak_time",
                  value=share)
    growth = hwm_long / hwm_short if hwm_short else float("inf")
    table.add(f"peak memory, {SIZES[-1]:,} / {SIZES[0]:,} searches", f"{growth:.2f}", goal="soak_memory",
              value=growth)
    table.print()


if __name__ == "__main__":
    main()
