#!/usr/bin/env python3
"""Measures qvrinfo against the reference program (bench/reference.c).

Both run inside an 80x25 pseudo-terminal. The driver plays the terminal: it
types keys one at a time, waits for what it sent to show, and answers nothing
else. The two programs are measured in one run, their samples interleaved,
and the table gives medians and the ratio of qvrinfo to the reference.

Standard library only. valgrind and strace are used when they are installed.
"""

import argparse
import codecs
import fcntl
import os
import pty
import re
import select
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import time

ROWS, COLS = 25, 80
TIMEOUT = 10.0          # seconds for one frame to arrive
SLOW_TIMEOUT = 120.0    # the same under valgrind
SETTLE = 0.25           # quiet time that ends a frame while targets are learned


class BenchError(Exception):
    pass


# --------------------------------------------------------------------------
# The terminal: just the controls the two programs send.

class Terminal:
    _token = re.compile(r'\x1b\[([0-9;]*)([@-~])|[^\x00-\x1f\x1b\x7f]+|[\x00-\x1f\x7f]|\x1b')
    _unfinished = re.compile(r'\x1b(\[[0-9;]*)?\Z')

    def __init__(self):
        self.cells = [[' '] * COLS for _ in range(ROWS)]
        self.row = self.col = 0
        self.wrap_next = False
        self.decoder = codecs.getincrementaldecoder('utf-8')('replace')
        self.held = ''
        self.unknown = set()

    def snapshot(self):
        return tuple(''.join(r) for r in self.cells), self.row, self.col

    def text(self, row):
        return ''.join(self.cells[row]).rstrip()

    def feed(self, data):
        text = self.held + self.decoder.decode(data)
        self.held = ''
        pos = 0
        while pos < len(text):
            if text[pos] == '\x1b' and self._unfinished.match(text, pos):
                self.held = text[pos:]
                return
            m = self._token.match(text, pos)
            pos = m.end()
            if m.group(2):
                self._control(m.group(1), m.group(2))
            elif m.group(0)[0] >= ' ' and m.group(0)[0] != '\x7f':
                self._put(m.group(0))
            else:
                self._byte(m.group(0))

    def _linefeed(self):
        if self.row == ROWS - 1:
            del self.cells[0]
            self.cells.append([' '] * COLS)
        else:
            self.row += 1

    def _put(self, chars):
        for ch in chars:
            if self.wrap_next:
                self.col = 0
                self._linefeed()
                self.wrap_next = False
            self.cells[self.row][self.col] = ch
            if self.col == COLS - 1:
                self.wrap_next = True
            else:
                self.col += 1

    def _byte(self, ch):
        self.wrap_next = False
        if ch == '\r':
            self.col = 0
        elif ch == '\n':
            self._linefeed()
        elif ch == '\b':
            self.col = max(0, self.col - 1)
        elif ch not in ('\x07', '\x00'):
            self.unknown.add(repr(ch))

    def _control(self, params, final):
        self.wrap_next = False
        args = [int(p) if p else 0 for p in params.split(';')] if params else []

        def arg(i, default):
            return args[i] if len(args) > i and args[i] else default

        if final in 'Hf':
            self.row = min(arg(0, 1), ROWS) - 1
            self.col = min(arg(1, 1), COLS) - 1
        elif final == 'J':
            mode = arg(0, 0)
            rows = range(ROWS) if mode == 2 else range(self.row + 1, ROWS) if mode == 0 else range(self.row)
            for r in rows:
                self.cells[r] = [' '] * COLS
            if mode == 0:
                self.cells[self.row][self.col:] = [' '] * (COLS - self.col)
        elif final == 'K':
            mode = arg(0, 0)
            line = self.cells[self.row]
            if mode == 0:
                line[self.col:] = [' '] * (COLS - self.col)
            elif mode == 2:
                line[:] = [' '] * COLS
        elif final == 'A':
            self.row = max(0, self.row - arg(0, 1))
        elif final == 'B':
            self.row = min(ROWS - 1, self.row + arg(0, 1))
        elif final == 'C':
            self.col = min(COLS - 1, self.col + arg(0, 1))
        elif final == 'D':
            self.col = max(0, self.col - arg(0, 1))
        elif final == 'G':
            self.col = min(arg(0, 1), COLS) - 1
        else:
            self.unknown.add('CSI ' + params + final)


def shows(snapshot):
    """The frame is complete when the terminal shows exactly this."""
    return lambda term: term.snapshot() == snapshot


def echoed(term, ch):
    """The key ch has shown at the cursor, and the cursor has moved on."""
    row, col = term.row, term.col
    return lambda t: t.row == row and t.col == col + 1 and t.cells[row][col] == ch


# --------------------------------------------------------------------------
# One program running in its own pseudo-terminal.

class Session:
    def __init__(self, argv, timeout=TIMEOUT):
        self.timeout = timeout
        self.master, slave = pty.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack('HHHH', ROWS, COLS, 0, 0))
        self.term = Terminal()
        self.started = time.perf_counter_ns()
        self.proc = subprocess.Popen(argv, stdin=slave, stdout=slave, stderr=slave,
                                     start_new_session=True, close_fds=True)
        os.close(slave)
        self.sent_at = self.started

    def _read(self, wait):
        ready, _, _ = select.select([self.master], [], [], wait)
        if not ready:
            return None
        try:
            data = os.read(self.master, 65536)
        except OSError:
            data = b''
        if not data:
            raise BenchError('the program ended unexpectedly')
        return data

    def expect(self, done):
        """Reads until done(terminal) holds. Returns (nanoseconds from the
        last send to the read that completed the frame, bytes, reads)."""
        deadline = time.monotonic() + self.timeout
        nbytes = reads = 0
        arrived = self.sent_at
        while not done(self.term):
            left = deadline - time.monotonic()
            if left <= 0:
                raise BenchError('no expected frame; the screen shows:\n' +
                                 '\n'.join(self.term.text(r) for r in range(ROWS)))
            data = self._read(left)
            if data is None:
                continue
            arrived = time.perf_counter_ns()
            nbytes += len(data)
            reads += 1
            self.term.feed(data)
        return arrived - self.sent_at, nbytes, reads

    def settle(self):
        """Reads until the program has been quiet for a while."""
        while True:
            data = self._read(SETTLE)
            if data is None:
                return self.term.snapshot()
            self.term.feed(data)

    def send(self, data):
        self.sent_at = time.perf_counter_ns()
        os.write(self.master, data)

    def key(self, ch):
        """Types one key and waits for its echo."""
        done = echoed(self.term, ch)
        self.send(ch.encode())
        return self.expect(done)

    def line(self, text, target):
        """Types a line key by key, each echoed, then Enter; returns the
        round trip of the Enter to the target frame."""
        for ch in text:
            self.key(ch)
        done = shows(target)
        if done(self.term):
            raise BenchError('the target frame already shows before Enter')
        self.send(b'\r')
        return self.expect(done)

    def whole_line(self, text, target):
        """Sends a line at once, as a paste would; waits for the target."""
        self.send(text.encode() + b'\r')
        return self.expect(shows(target))

    def peak_memory_kb(self):
        with open(f'/proc/{self.proc.pid}/status') as status:
            for entry in status:
                if entry.startswith('VmHWM:'):
                    return int(entry.split()[1])
        raise BenchError('no VmHWM')

    def finish(self, exit_line='6'):
        """Ends the program the ordinary way and checks its status."""
        for ch in exit_line:
            self.key(ch)
        self.send(b'\r')
        try:
            while True:
                self._read(self.timeout)
        except BenchError:
            pass
        status = self.proc.wait(timeout=self.timeout)
        os.close(self.master)
        if status != 0:
            raise BenchError(f'exit status {status}')

    def kill(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        try:
            os.close(self.master)
        except OSError:
            pass


# --------------------------------------------------------------------------
# The screens the driver waits for, learned once from the programs.

class Targets:
    def __init__(self, qvrinfo, reference):
        self.menu = {}
        for name, argv in (('qvrinfo', [qvrinfo]), ('reference', [reference])):
            s = Session(argv)
            self.menu[name] = s.settle()
            s.finish()
        if self.menu['qvrinfo'] != self.menu['reference']:
            raise BenchError('the reference does not draw the same main screen as qvrinfo')
        menu = self.menu['qvrinfo']
        if menu[0][15] != 'Option: '.ljust(COLS) or menu[1:] != (15, 8):
            raise BenchError('the main screen does not end in "Option: "')
        self.main = menu

        s = Session([qvrinfo])
        s.expect(shows(menu))
        self.search = self._learn(s, '2')
        self.number = self._learn(s, 'n')
        self.card = self._learn(s, '586')
        self.another = self._learn(s, '')
        if self._learn(s, 'y') != self.search:
            raise BenchError('a repeated search does not start like the first')
        self._learn(s, 'n')
        self._learn(s, '586')
        self._learn(s, '')
        if self._learn(s, 'n') != menu:
            raise BenchError('declining another search does not bring the menu back')
        s.finish()
        if not any('Resident Evil 2 [PAL]' in row for row in self.card[0]):
            raise BenchError('release 586 shows no card')
        # What the card shows: its text, blanks inside lines counted.
        self.card_text = sum(len(row.rstrip()) for row in self.card[0])

    @staticmethod
    def _learn(s, text):
        for ch in text:
            s.key(ch)
        s.send(b'\r')
        return s.settle()


# --------------------------------------------------------------------------
# The measurements.

def median(values):
    return statistics.median(values) if values else float('nan')


def both_orders(i, pair):
    return pair if i % 2 == 0 else pair[::-1]


def measure_startup(progs, targets, runs):
    out = {name: {'time': [], 'bytes': [], 'memory': []} for name in progs}
    for i in range(runs):
        for name in both_orders(i, list(progs)):
            s = Session([progs[name]])
            try:
                took, nbytes, _ = s.expect(shows(targets.main))
                out[name]['memory'].append(s.peak_memory_kb())
                s.finish()
            finally:
                s.kill()
            out[name]['time'].append(took)
            out[name]['bytes'].append(nbytes)
    return out


class Searcher:
    """qvrinfo inside its number search, one card per sample."""

    def __init__(self, session, targets):
        self.s, self.t = session, targets
        self.s.line('2', targets.search)

    def card(self):
        self.s.line('n', self.t.number)
        result = self.s.line('586', self.t.card)
        self.s.line('', self.t.another)
        self.s.line('y', self.t.search)
        return result


def measure_round_trips(progs, targets, samples, echo_line=50):
    rt = {name: {k: [] for k in ('invalid', 'card', 'echo')} for name in progs}
    by = {name: {k: [] for k in ('invalid', 'card', 'echo')} for name in progs}
    reads = {name: {k: [] for k in ('invalid', 'card', 'echo')} for name in progs}

    def record(name, kind, result):
        rt[name][kind].append(result[0])
        by[name][kind].append(result[1])
        reads[name][kind].append(result[2])

    sessions = {name: Session([argv]) for name, argv in progs.items()}
    try:
        for s in sessions.values():
            s.expect(shows(targets.main))
        for i in range(samples):
            for name in both_orders(i, list(progs)):
                record(name, 'invalid', sessions[name].line('7', targets.main))
        for i in range(samples):
            for name in both_orders(i, list(progs)):
                s = sessions[name]
                record(name, 'echo', s.key('x'))
                if i % echo_line == echo_line - 1 or i == samples - 1:
                    s.line('', targets.main)
        # The reference has no search: its answer to the same line is the
        # least a program can do for a line, one whole frame.
        searcher = Searcher(sessions['qvrinfo'], targets)
        for i in range(samples):
            for name in both_orders(i, list(progs)):
                if name == 'qvrinfo':
                    record(name, 'card', searcher.card())
                else:
                    record(name, 'card', sessions[name].line('586', targets.main))
        sessions['qvrinfo'].line('n', targets.number)
        sessions['qvrinfo'].line('586', targets.card)
        sessions['qvrinfo'].line('', targets.another)
        sessions['qvrinfo'].line('n', targets.main)
        for s in sessions.values():
            s.finish()
    finally:
        for s in sessions.values():
            s.kill()
    return rt, by, reads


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


def measure_long_run(qvrinfo, targets, searches, window=200):
    """Searches in a row in one process. At the start of the run and at its
    end, a window of card round trips interleaved with those of a process
    that has just started, so that both see the same machine."""

    def enter(s):
        s.expect(shows(targets.main))
        s.whole_line('2', targets.search)

    def search(s):
        s.whole_line('n', targets.number)
        took = s.whole_line('586', targets.card)[0]
        s.whole_line('', targets.another)
        s.whole_line('y', targets.search)
        return took

    def leave(s):
        s.whole_line('n', targets.number)
        s.whole_line('586', targets.card)
        s.whole_line('', targets.another)
        s.whole_line('n', targets.main)
        s.finish()

    def side_by_side(long_run):
        fresh = Session([qvrinfo])
        try:
            enter(fresh)
            times = {'long': [], 'fresh': []}
            for i in range(window):
                for name in both_orders(i, ['long', 'fresh']):
                    times[name].append(search(long_run if name == 'long' else fresh))
            leave(fresh)
        finally:
            fresh.kill()
        return median(times['long']), median(times['fresh'])

    s = Session([qvrinfo])
    try:
        enter(s)
        start = side_by_side(s)
        memory_start = s.peak_memory_kb()
        for _ in range(searches - 2 * window):
            search(s)
        end = side_by_side(s)
        memory_end = s.peak_memory_kb()
        leave(s)
    finally:
        s.kill()
    return start, end, memory_start, memory_end


# --------------------------------------------------------------------------
# The table.

def us(ns):
    return f'{ns / 1000:.1f} us'


def ratio(a, b):
    return a / b if b else float('inf')


class Table:
    def __init__(self):
        self.rows = []

    def add(self, what, q, r, rat, goal, met):
        self.rows.append((what, q, r, rat, goal, {True: 'yes', False: 'NO', None: ''}[met]))

    def print(self):
        head = ('measure', 'qvrinfo', 'reference', 'ratio', 'goal', 'met')
        widths = [max(len(str(row[i])) for row in self.rows + [head]) for i in range(6)]
        line = '| ' + ' | '.join(f'{{:{w}}}' for w in widths) + ' |'
        print(line.format(*head))
        print('|' + '|'.join('-' * (w + 2) for w in widths) + '|')
        for row in self.rows:
            print(line.format(*row))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--qvrinfo', default=os.path.join(here, '..', 'build', 'qvrinfo'))
    parser.add_argument('--reference', default=os.path.join(here, '..', 'build', 'bench-reference'))
    parser.add_argument('--startups', type=int, default=50)
    parser.add_argument('--samples', type=int, default=1000)
    parser.add_argument('--searches', type=int, default=100000,
                        help='searches in a row for the long run (0 skips it)')
    args = parser.parse_args()
    progs = {'qvrinfo': os.path.abspath(args.qvrinfo), 'reference': os.path.abspath(args.reference)}
    for path in progs.values():
        if not os.access(path, os.X_OK):
            sys.exit(f'{path}: not built')

    def note(text):
        print(text, file=sys.stderr, flush=True)

    note('learning the screens')
    targets = Targets(progs['qvrinfo'], progs['reference'])
    note(f'start-up, {args.startups} runs each')
    start = measure_startup(progs, targets, args.startups)
    note(f'round trips, {args.samples} each')
    rt, by, reads = measure_round_trips(progs, targets, args.samples)

    table = Table()
    tq, tr = median(start['qvrinfo']['time']), median(start['reference']['time'])
    table.add('start-up to "Option: "', us(tq), us(tr), f'{ratio(tq, tr):.2f}', '<= 1.10', ratio(tq, tr) <= 1.1)
    for kind, what in (('invalid', 'round trip, invalid option'), ('card', 'round trip, number search card'),
                       ('echo', 'round trip, echoed key')):
        q, r = median(rt['qvrinfo'][kind]), median(rt['reference'][kind])
        table.add(what, us(q), us(r), f'{ratio(q, r):.2f}', '<= 1.10', ratio(q, r) <= 1.1)
    bq, br = median(start['qvrinfo']['bytes']), median(start['reference']['bytes'])
    table.add('bytes, first frame', f'{bq:.0f}', f'{br:.0f}', f'{ratio(bq, br):.2f}', '', None)
    b = {n: {k: median(v) for k, v in by[n].items()} for n in progs}
    table.add('bytes, invalid option (menu again)', f"{b['qvrinfo']['invalid']:.0f}",
              f"{b['reference']['invalid']:.0f}", f"{ratio(b['qvrinfo']['invalid'], b['reference']['invalid']):.2f}",
              '<= 24', b['qvrinfo']['invalid'] <= 24)
    card_limit = targets.card_text * 1.1
    table.add(f'bytes, card ({targets.card_text} of text)', f"{b['qvrinfo']['card']:.0f}",
              f"{b['reference']['card']:.0f}", f"{ratio(b['qvrinfo']['card'], b['reference']['card']):.2f}",
              f'<= {card_limit:.0f}', b['qvrinfo']['card'] <= card_limit)
    table.add('bytes, echoed key', f"{b['qvrinfo']['echo']:.0f}", f"{b['reference']['echo']:.0f}",
              f"{ratio(b['qvrinfo']['echo'], b['reference']['echo']):.2f}", '1', b['qvrinfo']['echo'] == 1)
    for kind, what in (('invalid', 'invalid option'), ('card', 'card'), ('echo', 'echoed key')):
        q, r = median(reads['qvrinfo'][kind]), median(reads['reference'][kind])
        table.add(f'pty reads per frame, {what}', f'{q:.2f}', f'{r:.2f}', '', '1', q == 1)

    with tempfile.TemporaryDirectory(prefix='qvr-bench-') as workdir:
        if shutil.which('strace'):
            note('write calls under strace -c')
            w = measure_writes(progs, targets, workdir)
            for kind, what in (('invalid', 'invalid option'), ('card', 'search, each frame'),
                               ('echo', 'echoed key')):
                q, r = w['qvrinfo'][kind], w['reference'][kind]
                table.add(f'write calls per frame, {what}', f'{q:.2f}', f'{r:.2f}', '', '1', q == 1)
        else:
            note('strace is not installed: no write-call counts')
        if shutil.which('valgrind'):
            note('instructions under callgrind')
            ins = measure_instructions(progs, targets, workdir)
            q, r = ins['qvrinfo']['start'], ins['reference']['start']
            table.add('instructions, start-up (reference shared)', f'{q:,}', f'{r:,}', f'{ratio(q, r):.2f}', '', None)
            static = static_reference(os.path.join(here, 'reference.c'), workdir)
            if static is not None:
                rs = callgrind_parts([static], targets, [], workdir, 'read')[1]
                table.add('instructions, start-up (both static)', f'{q:,}', f'{rs:,}', f'{ratio(q, rs):.2f}',
                          '<= 1.20', ratio(q, rs) <= 1.2)
            else:
                note('no static C library: no static reference')
            limits = (('invalid', 'instructions, invalid option (echo + Enter)', 2000),
                      ('invalid_enter', 'instructions, invalid option Enter alone', None),
                      ('card', "instructions, card's own frame", 8000),
                      ('echo', 'instructions, echoed key', 500))
            for kind, what, limit in limits:
                q, r = ins['qvrinfo'][kind], ins['reference'][kind]
                table.add(what, f'{q:,.0f}', f'{r:,.0f}', f'+{q - r:,.0f}', f'<= {limit:,}' if limit else '',
                          q <= limit if limit else None)
            q = ins['qvrinfo']['search']
            table.add('instructions, whole number search (y, n, 586, Enter)', f'{q:,.0f}', '', '', '<= 16,000',
                      q <= 16000)
            q = pipe_instructions(progs['qvrinfo'], workdir)
            table.add('instructions, whole search through a pipe', f'{q:,.0f}', '', '', '<= 5,000', q <= 5000)
            note('instructions per search, searches in a row')
            marginal = measure_flatness(progs['qvrinfo'], targets, workdir, [1, 11, 101, 1001])
            first = marginal[0][2]
            for a, b_, per in marginal:
                table.add(f'instructions per search, searches {a + 1}-{b_}', f'{per:,.0f}', '',
                          f'{ratio(per, first):.3f}', 'flat', abs(per - first) <= 0.01 * first)
        else:
            note('valgrind is not installed: no instruction counts')

    mq, mr = median(start['qvrinfo']['memory']), median(start['reference']['memory'])
    table.add('peak memory at the prompt (VmHWM)', f'{mq:.0f} kB', f'{mr:.0f} kB', f'{ratio(mq, mr):.2f}',
              '<= 1.20', ratio(mq, mr) <= 1.2)
    sq, sr = os.path.getsize(progs['qvrinfo']), os.path.getsize(progs['reference'])
    table.add('binary size', f'{sq:,} B', f'{sr:,} B', f'{ratio(sq, sr):.1f}', '', None)

    if args.searches > 0:
        window = min(200, max(1, args.searches // 2))
        note(f'{args.searches} searches in a row')
        start, end, m1, m2 = measure_long_run(progs['qvrinfo'], targets, args.searches, window)
        for (long_, fresh), where in ((start, f'1-{window}'), (end, f'{args.searches - window + 1}-{args.searches}')):
            table.add(f'card round trip, searches {where} (against a new process)', us(long_), us(fresh),
                      f'{ratio(long_, fresh):.2f}', '<= 1.10', ratio(long_, fresh) <= 1.1)
        table.add(f'peak memory after {window} / {args.searches} searches', f'{m1} kB / {m2} kB', '',
                  f'{ratio(m2, m1):.2f}', 'flat', m2 == m1)
    table.print()


if __name__ == '__main__':
    try:
        main()
    except BenchError as error:
        sys.exit(f'bench: {error}')
