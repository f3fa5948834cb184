"""A pseudo-terminal of 100 x 35 that the checks play a terminal in: the
program runs under a small job-control shell of its own, which, as a shell
does, takes the terminal back when the program stops, says "[stopped,
cooked]" (or raw, as the terminal's modes are then), and continues it as
fg does."""
import fcntl
import os
import resource
import select
import signal
import struct
import sys
import termios
import time


def job_shell(argv, env, pidfile, limit):
    """The session's leader: runs the program as a job of its own in the
    foreground, and on a stop does what a shell does. Never returns."""
    signal.signal(signal.SIGTTOU, signal.SIG_IGN)
    cooked = termios.tcgetattr(0)
    pid = os.fork()
    if pid == 0:
        os.setpgid(0, 0)
        os.tcsetpgrp(0, os.getpid())
        # As a shell starts a program: every signal at its default (Python
        # ignores SIGPIPE and SIGXFSZ, and that would be inherited).
        for number in (signal.SIGTTOU, signal.SIGPIPE, signal.SIGXFSZ):
            signal.signal(number, signal.SIG_DFL)
        if limit is not None:
            resource.setrlimit(resource.RLIMIT_FSIZE, (limit, resource.RLIM_INFINITY))
        os.execve(argv[0], argv, env)
    try:
        os.setpgid(pid, pid)
    except OSError:
        pass
    os.tcsetpgrp(0, pid)
    with open(pidfile, "w") as f:
        f.write(str(pid))
    while True:
        _, status = os.waitpid(pid, os.WUNTRACED)
        if os.WIFSTOPPED(status):
            os.tcsetpgrp(0, os.getpgrp())
            modes = "cooked" if termios.tcgetattr(0) == cooked else "raw"
            os.write(1, f"\r\n[stopped, {modes}]\r\n".encode())
            time.sleep(0.3)
            os.tcsetpgrp(0, pid)
            os.killpg(pid, signal.SIGCONT)
            continue
        code = os.waitstatus_to_exitcode(status)
        os._exit(128 - code if code < 0 else code)


class Terminal:
    def __init__(self, program, work, options=(), limit=None, extra=None):
        env = {k: v for k, v in os.environ.items()
               if k not in ("DISPLAY", "WAYLAND_DISPLAY", "WAVESYNTH_GRAPHICS", "TMUX")}
        env.update(TERM="xterm-256color", SDL_AUDIODRIVER="dummy")
        env.update(extra or {})
        self.fd, slave = os.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 35, 100, 0, 0))
        self.cooked = termios.tcgetattr(slave)
        self.slave = slave
        pidfile = os.path.join(work, "program.pid")
        if os.path.exists(pidfile):
            os.remove(pidfile)
        self.shell = os.fork()
        if self.shell == 0:
            os.close(self.fd)
            os.setsid()
            fcntl.ioctl(slave, termios.TIOCSCTTY, 0)
            for stream in (0, 1, 2):
                os.dup2(slave, stream)
            os.closerange(3, 1024)  # the record's reader among them
            job_shell([program, "--terminal", *options], env, pidfile, limit)
        self.seen = b""
        deadline = time.monotonic() + 10
        while not os.path.exists(pidfile) or not open(pidfile).read():
            if time.monotonic() > deadline:
                sys.exit("pty terminal: the program did not start")
            time.sleep(0.01)
        self.pid = int(open(pidfile).read())

    def read(self, seconds):
        end = time.monotonic() + seconds
        while True:
            left = end - time.monotonic()
            if left <= 0 or not select.select([self.fd], [], [], left)[0]:
                return
            try:
                self.seen += os.read(self.fd, 1 << 16)
            except OSError:
                return

    def until(self, text, seconds=10):
        end = time.monotonic() + seconds
        while text not in self.seen:
            if time.monotonic() > end:
                sys.exit(f"pty terminal: no {text!r} within {seconds} s")
            self.read(0.05)

    def quiet(self, seconds=0.3):
        """Reads until nothing has come for that long."""
        while True:
            before = len(self.seen)
            self.read(seconds)
            if len(self.seen) == before:
                return

    def send(self, data):
        # In pieces, reading meanwhile, so that neither side blocks.
        for at in range(0, len(data), 1024):
            os.write(self.fd, data[at:at + 1024])
            self.read(0)

    def status(self):
        """Reads till the shell has ended; its exit status."""
        deadline = time.monotonic() + 15
        while True:
            pid, status = os.waitpid(self.shell, os.WNOHANG)
            if pid:
                self.read(0.1)
                code = os.waitstatus_to_exitcode(status)
                restored = termios.tcgetattr(self.slave) == self.cooked
                os.close(self.fd)
                os.close(self.slave)
                return code, restored
            if time.monotonic() > deadline:
                os.kill(self.pid, signal.SIGKILL)
                sys.exit("pty terminal: the program did not end")
            self.read(0.05)

