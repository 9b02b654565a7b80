"""radplay played live on a terminal: Space pauses (the progress line says so), P goes on from
where it stood, Escape stops with exit 0. Usage: radplay_pause.py RADPLAY MODULE"""
import re
import sys

from live_radplay import LiveRadplay

radplay = LiveRadplay(sys.argv[1], sys.argv[2])
radplay.read_for(1.0)
radplay.press(b" ")
radplay.read_for(1.0)
radplay.press(b"p")
radplay.read_for(0.5)
radplay.press(b"\x1b")
radplay.read_for(2.0)
status = radplay.exit_status()

lines = radplay.lines()
clock = re.compile(r"^(\d+):(\d\d)\.(\d) / ")
paused = [i for i, line in enumerate(lines) if "[paused: Space or P goes on]" in line]
if not paused:
    sys.exit("no paused line:\n" + "\n".join(lines[-5:]))
at = clock.match(lines[paused[0]])
after = [clock.match(line) for line in lines[paused[0] + 1:] if clock.match(line)]
if at is None or not after:
    sys.exit("no progress around the pause:\n" + "\n".join(lines[-5:]))
if after[0].groups() < at.groups():
    sys.exit(f"went back from {at.group(0)} to {after[0].group(0)}")
if status != 0:
    sys.exit(f"exit status {status}")
print(f"paused at {at.group(0)}went on at {after[0].group(0)}")
