"""The screens the driver waits for, learned once from the programs."""

from lib.session import BenchError, Session
from lib.terminal import COLS, shows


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

