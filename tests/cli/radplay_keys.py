"""radplay played live on a terminal, with a player's keys: + and - change the volume the
progress line shows, 2 mutes the second channel and brings it back, the right arrow steps on
through the order list and the left one back, and Q quits with exit 0.
Usage: radplay_keys.py RADPLAY MODULE"""
import os
import pty
import re
import select
import sys
import time

pid, fd = pty.fork()
if pid == 0:
    os.environ["SDL_AUDIODRIVER"] = "dummy"
    os.execv(sys.argv[1], [sys.argv[1], sys.argv[2]])

out = b""


def read_for(seconds):
    global out
    end = time.time() + seconds
    while time.time() < end:
        ready, _, _ = select.select([fd], [], [], 0.05)
        if ready:
            try:
                out += os.read(fd, 4096)
            except OSError:
                return


def last_line():
    text = out.replace(b"\r", b"\n").replace(b"\x1b[K", b"").decode(errors="replace")
    lines = [l for l in text.splitlines() if l]
    return lines[-1] if lines else ""


def press(keys, expect, what):
    os.write(fd, keys)
    read_for(0.6)
    line = last_line()
    if not re.search(expect, line):
        os.kill(pid, 9)
        sys.exit(f"{what}: no {expect!r} in {line!r}")
    return line


def order(line):
    return int(re.search(r"order (\d+)/", line).group(1))


read_for(1.0)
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
os.write(fd, b"q")
read_for(2.0)
_, status = os.waitpid(pid, 0)
if not os.WIFEXITED(status) or os.WEXITSTATUS(status) != 0:
    sys.exit(f"exit status {status}")
print(f"the keys work: order {start} to {start + 2} and back to {start + 1}")
