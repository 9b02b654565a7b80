"""The arrangement's note names as the score's note numbers: sharps and flats, the two that
cross an octave line, and the names refused. Usage: arrange_notes_test.py TOOLS_TUNEC_DIR"""
import sys

sys.path.insert(0, sys.argv[1])
import arrange  # noqa: E402

NUMBERS = [("C4", 60), ("C#4", 61), ("Db4", 61), ("F#4", 66), ("B3", 59), ("B#3", 60),
           ("Cb4", 59), ("E#4", 65), ("Fb4", 64), ("C#0", 13), ("C8", 108)]
REFUSED = ["H4", "C", "C#x", "C0", "C#8"]

faults = [f"{text} is {arrange.note_number(text)}, not {number}"
          for text, number in NUMBERS if arrange.note_number(text) != number]
for text in REFUSED:
    try:
        faults.append(f"{text} is taken as {arrange.note_number(text)}")
    except arrange.ArrangeError:
        pass
if faults:
    sys.exit("\n".join(faults))
print(f"{len(NUMBERS)} note names read as their numbers, {len(REFUSED)} refused")
