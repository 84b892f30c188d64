#!/usr/bin/env python3
"""Measures qvrinfo's identify and the dialogue's start-up.

1. Zipped images of 32, 128 and 512 Mbit: instructions (callgrind) and time
   of `qvrinfo identify` on each. Only the checked megabyte is inflated, so
   the three should cost the same.
2. `qvrinfo identify` of 1,000 zipped images in one call against
   bench/reference_identify.c over the same files, side by side,
   interleaved; the ratio of the medians. Once with images like a game's
   (qvr_make_image), once with the scan benchmark's 32-Mbit images, whose
   data deflates about 70 to 1, so that the checksum is most of the time.
3. The dialogue's start-up (through a pipe: start, main screen, option 6)
   against a build of an earlier commit given with --before, in
   instructions and time.

Images are made with qvr_make_image and the zip command in a temporary
folder, removed at the end. Standard library only; valgrind is used when
installed.
"""

import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

import scan
from lib.report import Table
from lib.runs import has_options


def run_quiet(argv, stdin=None):
    subprocess.run(argv, stdin=stdin, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)


def wall(argv, stdin_bytes=None):
    start = time.perf_counter()
    subprocess.run(argv, input=stdin_bytes, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    return time.perf_counter() - start


def instructions(argv, stdin_bytes=None):
    if shutil.which("valgrind") is None:
        return None
    result = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null"] + argv,
                            input=stdin_bytes, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, check=False)
    found = re.search(rb"Collected : (\d+)", result.stderr)
    return int(found.group(1)) if found else None


def make_zip(tools, folder, name, mbit, seed):
    image = os.path.join(folder, f"{name}.z64")
    subprocess.run([tools.make_image, image, "big-endian", "6102", str(mbit * 131072), "intact", str(seed)],
                   check=True)
    archive = os.path.join(folder, f"{name}.zip")
    subprocess.run(["zip", "-q", "-j", archive, image], check=True)
    os.unlink(image)
    return archive


def fmt_ms(seconds):
    return f"{seconds * 1000:.1f} ms"


def identify_command(tools):
    """qvrinfo identify reading every file: the reading is measured here,
    so no run is answered from the cache."""
    reading = ["--no-cache"] if has_options(tools.qvrinfo, "identify", "--no-cache") else []
    return [tools.qvrinfo, "identify"] + reading


def sizes(table, tools, work, runs):
    archives = {mbit: make_zip(tools, work, f"size{mbit}", mbit, mbit) for mbit in (32, 128, 512)}
    times = {mbit: [] for mbit in archives}
    identify = identify_command(tools)
    for _ in range(runs):
        for mbit, archive in archives.items():
            times[mbit].append(wall(identify + [archive]))
    base_time = statistics.median(times[32])
    base_ir = instructions(identify + [archives[32]])
    for mbit, archive in archives.items():
        ir = instructions(identify + [archive])
        if ir is not None and base_ir:
            table.add(f"instructions, identify a zipped {mbit} Mbit image", f"{ir:,}", "", f"{ir / base_ir:.3f}",
                      goal="identify_size_instructions", value=ir / base_ir)
        t = statistics.median(times[mbit])
        table.add(f"time, identify a zipped {mbit} Mbit image", fmt_ms(t), "", f"{t / base_time:.2f}",
                  goal="identify_size_time", value=t / base_time)


def thousand(table, tools, work, runs, count):
    distinct = [make_zip(tools, work, f"img{i}", 16, 100 + i) for i in range(10)]
    files = []
    for i in range(count):
        copy = os.path.join(work, f"copy{i:04}.zip")
        shutil.copyfile(distinct[i % len(distinct)], copy)
        files.append(copy)
    ours, theirs = [], []
    identify = identify_command(tools)
    run_quiet(identify + files)  # page cache warm
    run_quiet([tools.reference] + files)
    for i in range(runs):
        pair = [(ours, identify + files), (theirs, [tools.reference] + files)]
        for samples, argv in (pair if i % 2 == 0 else reversed(pair)):
            samples.append(wall(argv))
    q, r = statistics.median(ours), statistics.median(theirs)
    table.add(f"time, identify {count:,} zipped 16 Mbit images", fmt_ms(q), fmt_ms(r), f"{q / r:.2f}",
              goal="identify_many", value=q / r)


def compressible(table, tools, work, runs, count):
    folder = os.path.join(work, "compressible")
    os.makedirs(folder)
    relative, _ = scan.make_collection(folder, count)
    files = [os.path.join(folder, name) for name in relative]
    ours, theirs = [], []
    run_quiet([tools.qvrinfo, "identify"] + files)  # page cache warm
    run_quiet([tools.reference] + files)
    for i in range(runs):
        pair = [(ours, [tools.qvrinfo, "identify"] + files), (theirs, [tools.reference] + files)]
        for samples, argv in (pair if i % 2 == 0 else reversed(pair)):
            samples.append(wall(argv))
    q, r = statistics.median(ours), statistics.median(theirs)
    table.add(f"time, identify {count:,} zipped 32 Mbit images deflating well", fmt_ms(q), fmt_ms(r),
              f"{q / r:.2f}", goal="identify_compressible", value=q / r)


def startup(table, tools, runs):
    exit_line = b"6\n"
    if not tools.before:
        return
    ours, theirs = [], []
    for i in range(runs):
        pair = [(ours, tools.qvrinfo), (theirs, tools.before)]
        for samples, binary in (pair if i % 2 == 0 else reversed(pair)):
            samples.append(wall([binary], exit_line))
    q, b = statistics.median(ours), statistics.median(theirs)
    table.add("time, dialogue start-up to Exit (pipe) vs before", f"{q * 1e6:.0f} us", f"{b * 1e6:.0f} us",
              f"{q / b:.2f}", goal="startup_before", value=q / b)
    qi, bi = instructions([tools.qvrinfo], exit_line), instructions([tools.before], exit_line)
    if qi and bi:
        table.add("instructions, dialogue start-up to Exit vs before", f"{qi:,}", f"{bi:,}", f"{qi / bi:.3f}",
                  goal="startup_before", value=qi / bi)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--qvrinfo", required=True)
    parser.add_argument("--make-image", dest="make_image", required=True)
    parser.add_argument("--reference", required=True, help="bench/reference_identify.c, built")
    parser.add_argument("--before", help="a qvrinfo built from an earlier commit, for the start-up row")
    parser.add_argument("--runs", type=int, default=11)
    parser.add_argument("--count", type=int, default=1000)
    tools = parser.parse_args()
    if shutil.which("zip") is None:
        sys.exit("bench/identify.py needs the zip command")
    table = Table("measure", "qvrinfo", "reference", "ratio")
    with tempfile.TemporaryDirectory(prefix="qvr-bench-") as work:
        sizes(table, tools, work, tools.runs)
        thousand(table, tools, work, tools.runs, tools.count)
        compressible(table, tools, work, tools.runs, tools.count)
    startup(table, tools, max(tools.runs * 30, 301))
    table.print()


if __name__ == "__main__":
    main()
