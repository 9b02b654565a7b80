"""radplay played live on a terminal, with a player's keys: + and - change the volume the
progress line shows, 2 mutes the second channel and brings it back, the right arrow steps on
through the order list and the left one back, and Q quits with exit 0.
Usage: radplay_keys.py RADPLAY MODULE"""
import re
import sys

from live_radplay import LiveRadplay

radplay = LiveRadplay(sys.argv[1], sys.argv[2])


def press(keys, expect, what):
    radplay.press(keys)
    radplay.read_for(0.6)
    lines = radplay.lines()
    line = lines[-1] if lines else ""
    if not re.search(expect, line):
        radplay.kill()
        sys.exit(f"{what}: no {expect!r} in {line!r}")
    return line


def order(line):
    return int(re.search(r"order (\d+)/", line).group(1))


radplay.read_for(1.0)
press(b"+", r"volume \+2\.0 dB", "+")
press(b"--", r"volume -2\.0 dB", "- twice")
press(b"2", r"muted 2$", "2")
press(b"5", r"muted 2 5$", "5")
line = press(b"2", r"muted 5$", "2 again")
start = order(line)
line = press(b"\x1b[C\x1b[C", r"order \d+/", "the right arrow twice")
if order(line) != start + 2:
    sys.exit(f"two steps on from order {start} came to {order(line)}")
line = press(b"\x1b[D", r"order \d+/", "the left arrow")
if order(line) != start + 1:
    sys.exit(f"a step back from order {start + 2} came to {order(line)}")
radplay.press(b"q")
radplay.read_for(2.0)
status = radplay.exit_status()
if status != 0:
    sys.exit(f"exit status {status}")
print(f"the keys work: order {start} to {start + 2} and back to {start + 1}")
