"""A desktop as a screen-reader user has it, for driving the real programs.

A private X server (Xvfb), the window manager openbox, the session's D-Bus
and the accessibility bus (at-spi-bus-launcher) with accessibility switched
on, so that Qt's bridge speaks AT-SPI exactly as it does for Orca. The
programs are started as a user would start them and driven with real key
presses (xdotool, through the XTest extension).

Everything here needs the D-Bus session of `dbus-run-session`; `in_session()`
starts the calling script again inside one.
"""

import contextlib
import fcntl
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

# Exit status that CTest reads as "skipped" (SKIP_RETURN_CODE).
SKIPPED = 77

SCREEN = "1280x1024x24"
BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
# Long enough for a window to appear on a loaded machine shared by several
# builds; short enough that a window that never comes fails the run.
WINDOW_TIMEOUT_S = 30
POLL_S = 0.05
# Attempts at an X server that answers, and how long each may take to.
X_SERVER_ATTEMPTS = 3
X_SERVER_TIMEOUT_S = 10


class BusUnavailable(Exception):
    """The accessibility bus cannot be started on this machine."""


def in_session():
    """Runs this script again inside a D-Bus session of its own, once.

    The session has a runtime folder of its own as well: the accessibility
    bus puts its socket there, and runs of other programs on this machine
    must not meet ours."""
    if os.environ.get("QUILLON_IN_BUS_SESSION") == "1":
        return
    runner = shutil.which("dbus-run-session")
    if not runner:
        skip("dbus-run-session is missing (package dbus)")
    runtime = tempfile.mkdtemp(prefix="quillon-runtime-")
    env = dict(os.environ, QUILLON_IN_BUS_SESSION="1", XDG_RUNTIME_DIR=runtime)
    try:
        result = subprocess.run([runner, "--", sys.executable] + sys.argv, env=env)
    finally:
        shutil.rmtree(runtime, ignore_errors=True)
    sys.exit(result.returncode)


def skip(reason):
    print("SKIPPED: the accessibility bus cannot start here: %s" % reason, flush=True)
    sys.exit(SKIPPED)


@contextlib.contextmanager
def started_or_skipped():
    """This script in a D-Bus session of its own, on a desktop that ends
    with the block; where the accessibility bus cannot start, the run ends
    as skipped."""
    in_session()
    try:
        desk = Desktop().__enter__()
    except BusUnavailable as error:
        skip(str(error))
    try:
        yield desk
    finally:
        desk.close()


def wait_until(condition, timeout_s, what):
    deadline = time.monotonic() + timeout_s
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(POLL_S)
    raise TimeoutError("gave up waiting for %s after %d s" % (what, timeout_s))


class Desktop:
    """X server, window manager and accessibility bus for one run.

    Use as a context manager; everything it started ends with it.
    """

    def __init__(self):
        self.work = tempfile.mkdtemp(prefix="quillon-desktop-")
        self._processes = []

    def __enter__(self):
        try:
            self._start_display()
            self._start_accessibility_bus()
        except BaseException:
            self.print_logs()
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()

    def close(self):
        for process in reversed(self._processes):
            stop(process)
        self._processes.clear()
        shutil.rmtree(self.work, ignore_errors=True)

    def print_logs(self):
        """What the helpers and programs wrote, to see why a run failed."""
        for name in sorted(os.listdir(self.work)):
            if name.endswith(".log"):
                with open(os.path.join(self.work, name), errors="replace") as log:
                    lines = log.readlines()[-20:]
                print("---- %s (last lines)\n%s" % (name, "".join(lines)), end="", flush=True)

    def log(self, name):
        return open(os.path.join(self.work, name + ".log"), "ab")

    def spawn(self, command, name, env=None, cwd=None):
        """Starts a helper process that lives as long as the desktop."""
        with self.log(name) as log:
            process = subprocess.Popen(command, stdout=log, stderr=subprocess.STDOUT,
                                       env=env, cwd=cwd, start_new_session=True)
        self._processes.append(process)
        return process

    def _start_display(self):
        # Desktops started at the same instant by tests running side by side
        # take turns at picking a display: two X servers that pick one at
        # once can leave one of them answering on none.
        # One that still does not come up is ended and started again.
        with open(os.path.join(tempfile.gettempdir(), "quillon-desktop-start.lock"), "w") as turn:
            fcntl.flock(turn, fcntl.LOCK_EX)
            for attempt in range(X_SERVER_ATTEMPTS):
                try:
                    self._start_x_server()
                    self._start_window_manager()
                    return
                except (RuntimeError, TimeoutError):
                    if attempt + 1 == X_SERVER_ATTEMPTS:
                        raise
                    for process in reversed(self._processes):
                        stop(process)
                    self._processes.clear()

    def _start_x_server(self):
        # Xvfb picks the first free display itself (-displayfd); two started
        # at the same instant by tests running side by side can both pick
        # one, and the loser then answers on none. A server that does not
        # answer on its display is ended and started again.
        for attempt in range(X_SERVER_ATTEMPTS):
            server, display = self._spawn_x_server()
            if display and self._answers(server, display):
                os.environ["DISPLAY"] = display
                return
            stop(server)
            self._processes.remove(server)
        raise RuntimeError("Xvfb did not start (see its log)")

    def _spawn_x_server(self):
        read_end, write_end = os.pipe()
        with self.log("xvfb") as log:
            server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", SCREEN,
                                       "-nolisten", "tcp"],
                                      pass_fds=[write_end], stdout=log, stderr=subprocess.STDOUT,
                                      start_new_session=True)
        self._processes.append(server)
        os.close(write_end)
        with os.fdopen(read_end) as numbers:
            number = numbers.readline().strip()
        return server, ":" + number if number else None

    @staticmethod
    def _answers(server, display):
        def answering():
            if server.poll() is not None:
                return "ended"
            result = subprocess.run(["xprop", "-root", "-display", display, "_NET_SUPPORTING_WM_CHECK"],
                                    capture_output=True, text=True)
            return "answering" if result.returncode == 0 else None
        try:
            return wait_until(answering, X_SERVER_TIMEOUT_S, "the X server") == "answering"
        except TimeoutError:
            return False

    def _start_window_manager(self):
        self.spawn(["openbox", "--sm-disable"], "openbox")

        def running():
            result = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"],
                                    capture_output=True, text=True)
            return "window id" in result.stdout
        wait_until(running, WINDOW_TIMEOUT_S, "the window manager")

    def _start_accessibility_bus(self):
        if not os.path.exists(BUS_LAUNCHER):
            raise BusUnavailable(BUS_LAUNCHER + " is missing (package at-spi2-core)")
        try:
            wait_until(lambda: bus_call("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus.GetAddress"),
                       WINDOW_TIMEOUT_S, "the accessibility bus")
        except TimeoutError as error:
            raise BusUnavailable(str(error)) from error
        # Toolkits and screen readers read this switch before they talk AT-SPI.
        if not bus_call("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties.Set",
                        "org.a11y.Status", "IsEnabled", "<true>"):
            raise BusUnavailable("org.a11y.Status.IsEnabled cannot be set")

    def start_program(self, binary, *args, home=None, accessible=True, state=None):
        """Starts Quillon or Verrant as a user would, with its accessibility
        bridge on unless `accessible` is false (then it follows the bus's
        switch); `home` is its home and working folder, `state` its state
        folder (the recovery copy's), one of its own unless given. The
        folder is the process's `state_folder`."""
        home = home or self.work
        # Each start with a state folder of its own: a program the tests end
        # on purpose leaves its recovery copy behind, which the next start
        # would offer before anything else.
        state = state or tempfile.mkdtemp(prefix="state-", dir=self.work)
        env = dict(os.environ, HOME=home, XDG_STATE_HOME=state, QT_QPA_PLATFORM="xcb", LANG="de_DE.UTF-8")
        if accessible:
            env.update(QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1")
        env.pop("QT_QPA_PLATFORMTHEME", None)
        with self.log("programs") as log:
            program = subprocess.Popen([binary] + list(args), cwd=home, env=env, stdout=log,
                                       stderr=subprocess.STDOUT, start_new_session=True)
        program.state_folder = state
        return program


def bus_call(destination, path, method, *args, bus=("--session",)):
    """A D-Bus call, on the session bus unless `bus` says otherwise; returns
    its answer as gdbus prints it, or None."""
    result = subprocess.run(["gdbus", "call"] + list(bus) + ["--dest", destination, "--object-path", path,
                                                             "--method", method] + list(args),
                            capture_output=True, text=True, timeout=WINDOW_TIMEOUT_S)
    return result.stdout.strip() if result.returncode == 0 else None


def registered_events():
    """The events that screen readers and other listeners on the
    accessibility bus have asked for, as gdbus prints the list."""
    answer = bus_call("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus.GetAddress")
    address = answer.split("'")[1] if answer else None
    if not address:
        return ""
    return bus_call("org.a11y.atspi.Registry", "/org/a11y/atspi/registry",
                    "org.a11y.atspi.Registry.GetRegisteredEvents", bus=("--address", address)) or ""


def stop(process, grace_s=5):
    """Ends a process this run started, and everything it started itself."""
    if process.poll() is not None:
        return
    try:
        os.killpg(process.pid, signal.SIGTERM)
        process.wait(grace_s)
    except (ProcessLookupError, subprocess.TimeoutExpired):
        try:
            os.killpg(process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        process.wait()


# ---- keys and windows ------------------------------------------------------

def key(*names):
    """Real key presses (XTest), to whatever window has the keyboard."""
    subprocess.run(["xdotool", "key", "--delay", "60"] + list(names), check=True)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "60", text], check=True)


def active_window_title():
    result = subprocess.run(["xdotool", "getactivewindow", "getwindowname"], capture_output=True, text=True)
    return result.stdout.rstrip("\n") if result.returncode == 0 else None


def wait_for_active_window(title, timeout_s=WINDOW_TIMEOUT_S):
    """Waits until the window with exactly this title has the keyboard, so
    that keys go where they are meant."""
    try:
        wait_until(lambda: active_window_title() == title, timeout_s, "")
    except TimeoutError:
        raise TimeoutError('no active window "%s" within %d s (active: "%s")'
                           % (title, timeout_s, active_window_title())) from None
