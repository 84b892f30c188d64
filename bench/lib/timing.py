"""The dialogue's timings: start-up and round trips of qvrinfo and the
reference, their samples interleaved, and one long run of searches."""

from lib.report import median
from lib.session import Session
from lib.terminal import shows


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

