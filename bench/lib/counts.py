"""The dialogue's counts: write calls under strace and instructions under
callgrind, over scripted runs of keys."""

import os
import shutil
import subprocess

from lib.report import median
from lib.session import SLOW_TIMEOUT, TIMEOUT, BenchError, Session
from lib.terminal import shows


# Scripts for the runs under strace and valgrind: (label, keys, target) per
# step, each key typed and echoed before the Enter.
def script_invalid(targets, n):
    return [('invalid', '7', targets.main)] * n


def script_echo(targets, lines, keys):
    return [('echo', 'x' * keys, targets.main)] * lines


def script_search(targets, n, name):
    if name == 'reference':
        return [('card', '586', targets.main)] * n
    steps = [('search', '2', targets.search)]
    for i in range(n):
        steps += [('search', 'n', targets.number), ('card', '586', targets.card),
                  ('search', '', targets.another),
                  ('search', 'y' if i < n - 1 else 'n', targets.search if i < n - 1 else targets.main)]
    return steps


def run_script(argv, targets, steps, timeout=TIMEOUT, whole_lines=False):
    """Runs steps from the main screen, then option 6. Returns the labels of
    the waits in order: 'start', then one per key sent."""
    waits = ['start']
    s = Session(argv, timeout)
    try:
        s.expect(shows(targets.main))
        for label, text, target in steps:
            if whole_lines:
                s.whole_line(text, target)
                waits.append(label + ':enter')
                continue
            for ch in text:
                s.key(ch)
                waits.append('echo' if label == 'echo' else label + ':key')
            s.line('', target)
            waits.append(label + ':enter')
        s.finish()
        waits += ['exit:key', 'exit:enter']
    finally:
        s.kill()
    return waits


def strace_writes(argv, targets, steps, workdir):
    out = os.path.join(workdir, 'strace.txt')
    run_script(['strace', '-c', '-e', 'trace=write', '-o', out, '--'] + argv, targets, steps,
               timeout=SLOW_TIMEOUT)
    with open(out) as summary:
        for entry in summary:
            fields = entry.split()
            if fields and fields[-1] == 'write':
                return int(fields[3])
    return 0


def measure_writes(progs, targets, workdir, n=20):
    """Write calls per frame: the difference between a run with n more
    frames of a kind and a run without them, over those frames."""
    result = {}
    for name, argv in progs.items():
        base = strace_writes([argv], targets, [], workdir)
        invalid = strace_writes([argv], targets, script_invalid(targets, n), workdir)
        short = strace_writes([argv], targets, script_echo(targets, n, 1), workdir)
        long_ = strace_writes([argv], targets, script_echo(targets, n, 11), workdir)
        one = strace_writes([argv], targets, script_search(targets, 1, name), workdir)
        more = strace_writes([argv], targets, script_search(targets, n + 1, name), workdir)
        frames_per_search = 9 if name == 'qvrinfo' else 4
        result[name] = {
            'start': base,  # start-up frame and the two of option 6
            'invalid': (invalid - base) / (2 * n),
            'echo': (long_ - short) / (10 * n),
            'card': (more - one) / (frames_per_search * n),
        }
    return result


def callgrind_parts(argv, targets, steps, workdir, blocking_call, whole_lines=False, dumps=True):
    """Instructions between one wait for input and the next, one entry per
    wait, or the total when dumps is False."""
    for f in os.listdir(workdir):
        if f.startswith('cg.out'):
            os.unlink(os.path.join(workdir, f))
    out = os.path.join(workdir, 'cg.out')
    cmd = ['valgrind', '--tool=callgrind', '-q', '--log-file=' + os.path.join(workdir, 'vg.log'),
           '--callgrind-out-file=' + out]
    if dumps:
        cmd.append('--dump-before=' + blocking_call)
    waits = run_script(cmd + argv, targets, steps, SLOW_TIMEOUT, whole_lines)
    parts = {}
    for f in os.listdir(workdir):
        if f.startswith('cg.out'):
            with open(os.path.join(workdir, f)) as data:
                part = summary = None
                for entry in data:
                    if entry.startswith('part:'):
                        part = int(entry.split()[1])
                    elif entry.startswith('summary:'):
                        summary = int(entry.split()[1])
                parts[part or 1] = summary
    counts = [parts[k] for k in sorted(parts)]
    if not dumps:
        return sum(counts)
    # The first part runs to the first wait; each later one is the work on
    # one key, the last one up to the end of the program.
    if len(counts) != len(waits):
        raise BenchError(f'{len(counts)} callgrind parts for {len(waits)} waits')
    return list(zip(waits[1:], counts[1:])), counts[0]


def measure_instructions(progs, targets, workdir, n=20):
    result = {}
    for name, argv in progs.items():
        call = 'poll' if name == 'qvrinfo' else 'read'
        steps = script_invalid(targets, n) + script_echo(targets, 2, n) + script_search(targets, n, name)
        parts, startup = callgrind_parts([argv], targets, steps, workdir, call)
        per = {}
        for label, count in parts:
            per.setdefault(label, []).append(count)
        # An invalid option whole: the key's echo, then Enter and the menu.
        invalid = [k + e for (lk, k), (le, e) in zip(parts, parts[1:])
                   if lk == 'invalid:key' and le == 'invalid:enter']
        result[name] = {
            'start': startup,
            'invalid': median(invalid),
            'invalid_enter': median(per['invalid:enter']),
            'card': median(per['card:enter']),
            'echo': median(per['echo']),
            'search': median(whole_searches(parts)) if name == 'qvrinfo' else None,
        }
    return result


def whole_searches(parts):
    """The work of each search inside a running number search: from the "y"
    that asks for another (its echo and Enter) through "n", the number and
    the Enter at the card. The first search, entered from the menu, and the
    last, answered "n", are left out."""
    labels = [label for label, _ in parts]
    cycle = ['search:key', 'search:enter', 'search:key', 'search:enter', 'card:key', 'card:key', 'card:key',
             'card:enter', 'search:enter']
    totals = []
    i = 0
    while i + len(cycle) <= len(parts):
        if labels[i:i + len(cycle)] == cycle and i > 0 and labels[i - 1] == 'search:enter':
            totals.append(sum(count for _, count in parts[i:i + len(cycle)]))
            i += len(cycle)
        else:
            i += 1
    return totals


def pipe_instructions(qvrinfo, workdir, counts=(1, 101)):
    """Instructions per search through pipes (the plain transcript): the
    difference between two runs of more and fewer searches, over the extra
    searches."""
    totals = {}
    for n in counts:
        keys = '2\n' + 'n\n586\n\ny\n' * (n - 1) + 'n\n586\n\nn\n6\n'
        out = os.path.join(workdir, 'cg.pipe')
        subprocess.run(['valgrind', '--tool=callgrind', '-q', '--log-file=' + os.path.join(workdir, 'vg.log'),
                        '--callgrind-out-file=' + out, qvrinfo], input=keys.encode(), stdout=subprocess.PIPE,
                       check=True, timeout=SLOW_TIMEOUT)
        with open(out) as data:
            totals[n] = next(int(e.split()[1]) for e in data if e.startswith('summary:'))
    a, b = counts
    return (totals[b] - totals[a]) / (b - a)


def static_reference(source, workdir):
    """The reference linked statically, as qvrinfo is: start-up compared
    without the dynamic loader's work on one side only."""
    out = os.path.join(workdir, 'reference-static')
    cc = shutil.which('cc') or shutil.which('gcc')
    if cc is None or subprocess.run([cc, '-O2', '-static', '-o', out, source]).returncode != 0:
        return None
    return out


def measure_flatness(qvrinfo, targets, workdir, counts):
    """Instructions per search over runs of more and more searches in a row."""
    totals = {}
    for n in counts:
        totals[n] = callgrind_parts([qvrinfo], targets, script_search(targets, n, 'qvrinfo'),
                                    workdir, None, whole_lines=True, dumps=False)
    marginal = []
    for a, b in zip(counts, counts[1:]):
        marginal.append((a, b, (totals[b] - totals[a]) / (b - a)))
    return marginal

