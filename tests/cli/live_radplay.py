"""radplay playing a module live on a terminal of its own (a pseudo-terminal) with no sound
device: the keys a test presses and the progress lines radplay shows."""
import os
import pty
import select
import time


class LiveRadplay:
    def __init__(self, radplay, module):
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.environ["SDL_AUDIODRIVER"] = "dummy"
            os.execv(radplay, [radplay, module])
        self.shown = b""

    def read_for(self, seconds):
        """Takes in what radplay shows for this long, or until it closes the terminal."""
        end = time.time() + seconds
        while time.time() < end:
            ready, _, _ = select.select([self.fd], [], [], 0.05)
            if ready:
                try:
                    self.shown += os.read(self.fd, 4096)
                except OSError:
                    return

    def press(self, keys):
        os.write(self.fd, keys)

    def lines(self):
        """Every progress line shown so far, the oldest first, without terminal controls."""
        text = self.shown.replace(b"\r", b"\n").replace(b"\x1b[K", b"").decode(errors="replace")
        return [line for line in text.splitlines() if line]

    def kill(self):
        os.kill(self.pid, 9)

    def exit_status(self):
        """radplay's exit status once it has ended, or None when it ended otherwise."""
        _, status = os.waitpid(self.pid, 0)
        return os.WEXITSTATUS(status) if os.WIFEXITED(status) else None
