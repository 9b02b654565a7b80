#!/usr/bin/env python3
"""Expands a compact arrangement (chords, a melody and per-bar rhythms) into a tunec score.

    tools/tunec/arrange.py data/shelf/NAME.arr data/shelf/NAME.txt

The arrangement is written bar by bar; the score has the nine channels of the built-in tune:
lead, counter, pluck, three pad voices, bass, drums and hat. The whole piece is one stream of
lines cut into 64-line patterns, so a bar may run across a pattern's end; patterns that come out
alike are stored once. See tools/tunec/README.md for the statements of an arrangement.
"""

import copy
import sys

NAMES = ["C-", "C#", "D-", "D#", "E-", "F-", "F#", "G-", "G#", "A-", "A#", "B-"]
STEPS = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
QUALITIES = {"": (0, 4, 7), "m": (0, 3, 7), "7": (0, 4, 7, 10), "m7": (0, 3, 7, 10),
             "maj7": (0, 4, 7, 11), "sus4": (0, 5, 7), "dim": (0, 3, 6), "6": (0, 4, 7, 9)}
PATTERN_LINES = 64
CHANNELS = 9
LOWEST, HIGHEST = 13, 108  # C#0 and C-8, as the compiler takes them


class ArrangeError(Exception):
    pass


def pitch_class(text):
    if not text or text[0] not in STEPS:
        raise ArrangeError(f"'{text}' does not start with a note name")
    pc, rest = STEPS[text[0]], text[1:]
    if rest.startswith("#"):
        pc, rest = pc + 1, rest[1:]
    elif rest.startswith("b"):
        pc, rest = pc - 1, rest[1:]
    return pc % 12, rest


def note_number(text):
    """'F#4' -> 66 (scientific pitch, C-4 = 60)."""
    pc, rest = pitch_class(text)
    if not rest.lstrip("-").isdigit():
        raise ArrangeError(f"note '{text}' has no octave")
    number = pc + 12 * (int(rest) + 1)
    # B# and Cb cross the octave line the way their names say: B#3 is C-4, Cb4 is B-3.
    if text[:2] == "B#":
        number += 12
    elif text[:2] == "Cb":
        number -= 12
    if not LOWEST <= number <= HIGHEST:
        raise ArrangeError(f"note '{text}' is outside C#0-C-8")
    return number


def cell_note(number):
    return f"{NAMES[number % 12]}{number // 12 - 1}"


class Chord:
    def __init__(self, symbol):
        body, _, bass = symbol.partition("/")
        self.root, quality = pitch_class(body)
        if quality not in QUALITIES:
            raise ArrangeError(f"chord '{symbol}' has an unknown quality '{quality}'")
        self.tones = [(self.root + i) % 12 for i in QUALITIES[quality]]
        self.bass = pitch_class(bass)[0] if bass else self.root

    def near(self, pc, low):
        """The first note of pitch class pc at or above low."""
        return low + (pc - low) % 12

    def voicing(self, low):
        """Three pad notes, the closest position of the chord's first three tones above low."""
        notes = sorted(self.near(t, low) for t in self.tones[:3])
        return notes

    def arp(self, symbol, low):
        root = self.near(self.root, low)
        third, fifth = self.near(self.tones[1], root), self.near(self.tones[2], root)
        top = self.near(self.tones[3], root) if len(self.tones) > 3 else root + 12
        return {"r": root, "t": third, "f": fifth, "o": root + 12, "s": top,
                "T": third + 12, "F": fifth + 12}[symbol]

    def below(self, note, gap=3):
        """The chord tone nearest under note, at least gap semitones lower."""
        candidate = note - gap
        while candidate % 12 not in self.tones:
            candidate -= 1
        return candidate


class Section:
    def __init__(self, name):
        self.name = name
        self.chords = []  # one list of (line, Chord) a bar
        self.lead = None
        self.counter = None  # None, "auto" or a melody
        self.rhythm = {}
        self.pad = True
        self.pluck_from = 62  # D-4: the lowest note a pluck arpeggio starts from


def parse_melody(text, bar_lines, where):
    """'C5:4 D5:2 | r:6 ...' -> bars of [(line, note or None)]; '-' continues the previous note."""
    bars = []
    for bar_text in text.split("|"):
        if not bar_text.strip():
            continue
        events, line = [], 0
        for token in bar_text.split():
            name, _, length = token.partition(":")
            if not length.isdigit() or int(length) == 0:
                raise ArrangeError(f"{where}: '{token}' needs a length in lines")
            if name == "r":
                events.append((line, None))
            elif name != "-":
                events.append((line, note_number(name)))
            line += int(length)
        if line != bar_lines:
            raise ArrangeError(f"{where}: bar {len(bars) + 1} lasts {line} lines, not {bar_lines}")
        bars.append(events)
    return bars


class Arrangement:
    def __init__(self):
        self.header = []
        self.speed = 2
        self.bar = 16
        self.instruments = []
        self.roles = {"lead": 1, "counter": 2, "pluck": 3, "pad": 4, "bass": 5, "kick": 6,
                      "snare": 7, "hat": 8}
        self.sections = {}
        self.form = []


def statements(text):
    """(line number, text) of each statement; an indented line continues the one before."""
    joined = []
    for number, raw in enumerate(text.splitlines(), 1):
        if raw.startswith(";;"):
            joined.append((number, raw))
        elif raw[:1].isspace() and raw.split(";", 1)[0].strip() and joined:
            joined[-1] = (joined[-1][0], joined[-1][1].split(";", 1)[0] + " " + raw)
        else:
            joined.append((number, raw))
    return joined


def parse(text):
    a = Arrangement()
    section = None
    for number, raw in statements(text):
        where = f"line {number}"
        line = raw.split(";", 1)[0].strip()
        if raw.startswith(";;"):
            a.header.append(raw[2:].rstrip())
        if not line:
            continue
        word, _, rest = line.partition(" ")
        rest = rest.strip()
        if word == "speed":
            a.speed = int(rest)
        elif word == "bar":
            a.bar = int(rest)
        elif word == "instrument":
            a.instruments.append(raw.rstrip())
        elif word == "role":
            role, instrument = rest.split()
            a.roles[role] = int(instrument)
        elif word == "section":
            name, _, model = rest.partition(" like ")
            section = Section(name)
            if model:
                if model not in a.sections:
                    raise ArrangeError(f"{where}: section '{name}' is like an unknown '{model}'")
                section.__dict__.update(copy.deepcopy(a.sections[model].__dict__), name=name)
            a.sections[name] = section
        elif word == "form":
            a.form = rest.split()
        elif section is None:
            raise ArrangeError(f"{where}: '{word}' before any section")
        elif word == "chords":
            section.chords = []
            for bar in rest.split():
                parts = bar.split(".")
                step = a.bar // len(parts)
                section.chords.append([(i * step, Chord(p)) for i, p in enumerate(parts)])
        elif word == "lead":
            section.lead = parse_melody(rest, a.bar, where)
        elif word == "counter":
            section.counter = "auto" if rest == "auto" else parse_melody(rest, a.bar, where)
        elif word in ("bass", "pluck", "drums", "hat"):
            if len(rest) != a.bar:
                raise ArrangeError(f"{where}: a {word} rhythm has {len(rest)} steps, not {a.bar}")
            section.rhythm[word] = rest
        elif word == "pad":
            section.pad = rest != "off"
        elif word == "pluck-from":
            section.pluck_from = note_number(rest)
        elif word == "quiet":
            section.rhythm.pop(rest, None)
        else:
            raise ArrangeError(f"{where}: unknown statement '{word}'")
    for name in a.form:
        if name not in a.sections:
            raise ArrangeError(f"form names an unknown section '{name}'")
        s = a.sections[name]
        if s.lead is not None and len(s.lead) != len(s.chords):
            raise ArrangeError(f"section {name}: {len(s.lead)} melody bars, {len(s.chords)} chord bars")
    return a


def chord_at(bar, line):
    current = bar[0][1]
    for start, chord in bar:
        if start <= line:
            current = chord
    return current


def render_bar(a, section, index, cells):
    """Fills cells[line][channel] for one bar of a section."""
    bar = section.chords[index]
    inst = a.roles

    def put(line, channel, note, instrument):
        cells[line][channel] = f"{cell_note(note)}:{instrument}" if note is not None else "off"

    if section.lead is not None:
        for line, note in section.lead[index]:
            put(line, 0, note, inst["lead"])
            if section.counter == "auto" and note is not None:
                put(line, 1, chord_at(bar, line).below(note), inst["counter"])
            elif section.counter == "auto":
                cells[line][1] = "off"
    if isinstance(section.counter, list):
        for line, note in section.counter[index]:
            put(line, 1, note, inst["counter"])
    for line in range(a.bar):
        chord = chord_at(bar, line)
        changed = any(start == line for start, _ in bar)
        if section.pad and changed:
            for channel, note in zip((3, 4, 5), chord.voicing(54)):
                put(line, channel, note, inst["pad"])
        step = section.rhythm.get("pluck", "." * a.bar)[line]
        if step != ".":
            put(line, 2, chord.arp(step, section.pluck_from), inst["pluck"])
        step = section.rhythm.get("bass", "." * a.bar)[line]
        if step != ".":
            root = chord.near(chord.bass, 28)
            fifth = root + 7 if root + 7 <= 43 else root - 5
            put(line, 6, {"x": root, "o": root + 12, "5": fifth}[step], inst["bass"])
        step = section.rhythm.get("drums", "." * a.bar)[line]
        if step == "k":
            put(line, 7, 33, inst["kick"])  # the low thump
        elif step == "s":
            put(line, 7, 62, inst["snare"])  # D-4
        elif step == "t":
            put(line, 7, 45, inst["kick"])  # a tom
        step = section.rhythm.get("hat", "." * a.bar)[line]
        if step != ".":
            put(line, 8, 96, inst["hat"])  # C-7


def render(a):
    lines, marks = [], []
    for name in a.form:
        s = a.sections[name]
        marks.append((len(lines), name))
        for index in range(len(s.chords)):
            cells = [["---"] * CHANNELS for _ in range(a.bar)]
            render_bar(a, s, index, cells)
            lines.extend(cells)
    if len(lines) % PATTERN_LINES:
        raise ArrangeError(f"the form lasts {len(lines)} lines, not a whole number of patterns")
    return lines, marks


def score(a, source_name):
    lines, marks = render(a)
    chunks = [tuple(map(tuple, lines[i:i + PATTERN_LINES]))
              for i in range(0, len(lines), PATTERN_LINES)]
    numbers, patterns = [], []
    for chunk in chunks:
        if chunk not in patterns:
            patterns.append(chunk)
        numbers.append(patterns.index(chunk))
    if len(patterns) > 32:
        raise ArrangeError(f"{len(patterns)} different patterns, more than 32")
    out = [f";{h}" for h in a.header]
    out += [f"; Made by tools/tunec/arrange.py from {source_name}: edit that, not this.", ""]
    out += [f"speed {a.speed}", "slow-timer", ""]
    out += a.instruments + [""]
    out.append("order  " + " ".join(map(str, numbers)) + "  jump:0")
    for n, chunk in enumerate(patterns):
        first = numbers.index(n) * PATTERN_LINES
        name = [name for at, name in marks if at <= first][-1]
        out += ["", f"pattern {n}  ; {name}"]
        out.append(";      lead    counter pluck   pad     pad     pad     bass    drums   hat")
        for row, cells in enumerate(chunk):
            out.append(f"{row:02d}     " + "".join(f"{c:<8}" for c in cells).rstrip())
    return "\n".join(out) + "\n"


def main(argv):
    if len(argv) != 3:
        print("usage: arrange.py ARRANGEMENT SCORE", file=sys.stderr)
        return 2
    try:
        with open(argv[1], encoding="utf-8") as f:
            text = score(parse(f.read()), argv[1].rsplit("/", 1)[-1])
    except (OSError, ArrangeError, ValueError) as e:
        print(f"{argv[1]}: {e}", file=sys.stderr)
        return 1
    with open(argv[2], "w", encoding="utf-8") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
