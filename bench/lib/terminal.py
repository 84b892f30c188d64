"""A model of the terminal the benchmarked programs draw on: just the
controls they send, on a screen of 80x25."""

import codecs
import re

ROWS, COLS = 25, 80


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
