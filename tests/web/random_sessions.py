"""Random whole sessions as key scripts, from a seeded generator: the
start-up questions, every wave's four questions, "Hit any key" and menu
commands, with numbers written every way a reply takes them, editing keys,
faults and breaks. The same seed gives the same sessions."""

import random


class SessionWriter:
    def __init__(self, rng):
        self.rng = rng
        self.parts = []

    def number(self, low, high, whole=False):
        r = self.rng
        value = r.uniform(low, high)
        if whole or r.random() < 0.4:
            text = str(int(round(value)))
        else:
            style = r.random()
            if style < 0.6:
                text = "%.*f" % (r.randint(1, 4), value)
            elif style < 0.8:
                text = "%.3E" % value
            else:
                text = ("%.2e" % value).replace("e", "D")
            if text.startswith("0.") and r.random() < 0.5:
                text = text[1:]
        if r.random() < 0.05 and not text.startswith("-"):
            text = "+" + text
        return text

    def typed(self, text):
        """The reply typed, now and then with editing keys that leave it as it was."""
        r = self.rng
        if len(text) >= 2 and r.random() < 0.15:
            cut = r.randint(1, len(text) - 1)
            how = r.randrange(4)
            if how == 0:  # the end first, then Home and the start inserted
                self.parts.append(text[cut:] + "{Home}{Ins}" + text[:cut])
            elif how == 1:  # a wrong character taken back
                self.parts.append(text[:cut] + "x{Backspace}" + text[cut:])
            elif how == 2:  # a character deleted under the cursor
                self.parts.append(text[:cut] + "9{Left}{Del}" + text[cut:])
            else:  # typed over after Esc
                self.parts.append("77{Esc}" + text)
        else:
            self.parts.append(text)

    def reply(self, text):
        self.typed(text)
        self.parts.append("\n")

    def any_key(self):
        self.parts.append(self.rng.choice([" ", "a", "\n", "{F1}", "{Esc}", "{Left}", "q", "{Tab}"]))

    def wave(self):
        r = self.rng
        self.reply(r.choice(["", self.number(1, 12, True), self.number(0.1, 40),
                             self.number(-9, 9), self.number(1, 3000, True)]))
        self.reply(r.choice(["", self.number(-360, 360), self.number(-20000, 20000),
                             self.number(0, 90, True)]))
        if r.random() < 0.35:
            self.reply(r.choice(["M", "m"]))
            self.reply(r.choice(["", self.number(-3, 3), self.number(0, 1000), self.number(0, 0.01)]))
        else:
            self.reply(r.choice(["", "A", "X"]))
        self.reply(r.choice(["", "S", "C", "c", "s", "Z"]))

    def menu(self):
        r = self.rng
        command = r.choice("ADMRCLX")
        if command == "A":
            self.reply(r.choice(["A", "a"]))
            self.wave()
        elif command == "D":
            self.reply("D")
            self.reply(self.number(0, 11, True))
        elif command == "M":
            self.reply("M")
            self.reply(self.number(0, 10, True))
            self.wave()
        elif command == "R":
            self.reply("R")
            self.reply(r.choice([self.number(1, 600, True), self.number(1, 600), "700", "0"]))
        elif command == "C":
            self.reply("C")
            self.reply(r.choice(["", self.number(0.1, 10), self.number(-4, 4), self.number(10, 500)]))
        elif command == "L":
            self.reply("L")
            self.reply(r.choice(["H", "C", "A", "", "h"]))
        else:
            self.reply(r.choice(["", "X", "redraw"]))


def make_session(seed):
    """One session's key script."""
    rng = random.Random(seed)
    w = SessionWriter(rng)
    records = rng.choice(["", str(rng.randint(1, 600)), "600", "1", "2", "50", "101", "29"])
    w.reply(records)
    waves = rng.randint(1, 10)
    w.reply(rng.choice(["", str(waves)]) if waves == 3 else str(waves))
    w.reply(rng.choice(["", w.number(0.2, 8), str(rng.randint(1, 40)), w.number(-5, 5),
                        w.number(100, 1e6)]))
    for _ in range(waves):
        w.wave()
    for _ in range(rng.randint(0, 8)):
        w.any_key()
        w.menu()
    w.any_key()
    ending = rng.random()
    if ending < 0.7:
        w.reply("Q")
    elif ending < 0.8:
        w.parts.append("12{Ctrl+C}")
    elif ending < 0.85:
        w.parts.append("{Ctrl+Break}")
    elif ending < 0.9:
        w.reply("C")
        w.reply("1E39")  # beyond the single range: the fault report
        w.parts.append(" ")
    return "".join(w.parts)


def sessions(count, seed):
    master = random.Random(seed)
    return [make_session(master.getrandbits(32)) for _ in range(count)]


if __name__ == "__main__":
    import sys
    for text in sessions(int(sys.argv[1]) if len(sys.argv) > 1 else 3, 1):
        print(repr(text))
