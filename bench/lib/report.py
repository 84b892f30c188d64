"""The tables every benchmark prints: one row a measure, and for a row
held to a goal of lib.goals, the goal and whether it is met."""

import statistics

from lib.goals import GOALS


def median(values):
    return statistics.median(values) if values else float('nan')


def ratio(a, b):
    return a / b if b else float('inf')


NOT_BUILT = 'not built'   # the figure of an option qvrinfo does not have yet


def seconds(value):
    """Seconds, in milliseconds below one; NOT_BUILT for None."""
    if value is None:
        return NOT_BUILT
    return f'{value * 1000:.1f} ms' if value < 1 else f'{value:.2f} s'


def us(ns):
    return f'{ns / 1000:.1f} us'


class Table:
    def __init__(self, *head):
        self.head = head + ('goal', 'met')
        self.rows = []

    def add(self, *cells, goal=None, value=None, scale=1.0, unit=None):
        """A row of cells; with goal (a key of GOALS), value is the figure
        held to it, scale and unit as Goal.text takes them."""
        if len(cells) != len(self.head) - 2:
            raise ValueError(f'{len(cells)} cells for {len(self.head) - 2} columns')
        if goal is None:
            self.rows.append(tuple(cells) + ('', ''))
            return
        held = GOALS[goal]
        met = held.met(value, scale)
        self.rows.append(tuple(cells) + (held.text(scale, unit), 'yes' if met else 'NO'))

    def print(self):
        widths = [max(len(str(row[i])) for row in self.rows + [self.head]) for i in range(len(self.head))]
        line = '| ' + ' | '.join(f'{{:{w}}}' for w in widths) + ' |'
        print(line.format(*self.head))
        print('|' + '|'.join('-' * (w + 2) for w in widths) + '|')
        for row in self.rows:
            print(line.format(*row), flush=True)
