#!/usr/bin/env python3
"""The suite's windowed programs on a real X server, driven as a person does.

Each scenario starts a program on the display named by DISPLAY (an Xvfb with
a window manager, from scripts/test-screen.sh), reads what is on its screen
from the map the screen renderer keeps (TW_SCREEN_MAP), and works it with
real input events through xdotool at human timing: a press held 100 ms, ten
times over, on every push button of every page of a main window and of its
tool bar (each press must reach the program, as the map's click counts
show, and open what the first opened; the dialogs opened are closed by
their own buttons), Start Process, Cancel and Exit ten times each, every
item of its menu bar chosen (Exit last; a program of its own, as the
launcher's modules, is not started), keys typed, a drop-down list's choice.
It checks what happened against what the same actions do headless (the
output files an unattended run writes, the next window, the model's state)
and that the program did not crash. A failed check leaves a screenshot in
the scenario's folder. The scenarios run side by side, one on each display
of TW_SCREEN_DISPLAY_LIST.

Waits follow the programs, not the clock alone: each ends as soon as what it
waits for shows (a window, a control's state, a program's end), fails at once
when the program ends without it, and its seconds count only the time the
program and its display were let run (see Pace), so a loaded machine
stretches them. A failure says whether the program still runs or how it
ended, with its standard error (kept in stderr.txt beside output.txt).

    drive.py <bin folder> <work folder> [scenario ...]

A scenario name it does not know is refused (exit 2), with the names it has.
"""
import contextlib
import filecmp
import math
import multiprocessing
import os
import re
import shutil
import signal
import subprocess
import sys
import threading
import time
import traceback

HOLD = 0.1  # seconds a button stays pressed, as a hand holds it
TIMES = 10  # presses of each push button: a window must take every one
TIMEOUT = 8.0

BIN = ""
WORK = ""
SOURCES = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SAMPLE_CNV = os.path.join(SOURCES, "processing/algorithms/unitize/tests/golden/twl69.cnv")


class Failure(Exception):
    pass


# The X display of the scenario a thread runs: scenarios run side by side,
# each on a screen (and with a pointer) of its own.
LOCAL = threading.local()


def display():
    return getattr(LOCAL, "display", os.environ.get("DISPLAY", ""))


def on_display():
    return dict(os.environ, DISPLAY=display())


# How long a wait may last follows what the programs do. A wait ends as soon
# as what it awaits is there, and fails at once when the program ends without
# it. Its time runs at the pace the programs are let run: an interval in which
# the program (or a program it started, the display's X server or window
# manager, or the simulated instrument it talks to) stood ready to run while
# the processor served others, or was found waiting on the disk (a sync of its
# settings behind another program's writing), does not count, so a loaded
# machine stretches every wait by what it withholds.
SAMPLE = 0.05  # seconds between looks at the processes
CEILING = 20  # a wait ends in any case after this many times its allowance


def parent_of(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            return int(f.read().rsplit(")", 1)[1].split()[1])
    except (OSError, IndexError, ValueError):
        return None


def descendants(root):
    """`root` and every process below it."""
    children = {}
    for name in os.listdir("/proc"):
        if name.isdigit():
            parent = parent_of(name)
            if parent is not None:
                children.setdefault(parent, []).append(int(name))
    found, todo = [], [root]
    while todo:
        pid = todo.pop()
        found.append(pid)
        todo += children.get(pid, [])
    return found


def waited_to_run(pid):
    """Seconds each thread of a process has stood ready to run while the
    processor ran others (the run-queue delay of /proc/<pid>/task/*/schedstat),
    by thread, and whether one of them is waiting on the disk now (state D in
    its stat); None when the process is gone."""
    try:
        tasks = os.listdir(f"/proc/{pid}/task")
    except OSError:
        return None
    waited, on_disk = {}, False
    for task in tasks:
        try:
            with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                waited[int(task)] = int(f.read().split()[1]) / 1e9
            with open(f"/proc/{pid}/task/{task}/stat") as f:
                on_disk = on_disk or f.read().rsplit(")", 1)[1].split()[0] == "D"
        except (OSError, IndexError, ValueError):
            pass
    return waited, on_disk


def display_servers(screen):
    """The X server of the display `screen` (":77") and its window manager."""
    pids = []
    try:
        with open(f"/tmp/.X{screen.lstrip(':').split('.')[0]}-lock") as f:
            pids.append(int(f.read().strip()))
    except (OSError, ValueError):
        pass
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            with open(f"/proc/{name}/comm") as f:
                if f.read().strip() != "openbox":
                    continue
            with open(f"/proc/{name}/environ", "rb") as f:
                if f"DISPLAY={screen}".encode() in f.read().split(b"\0"):
                    pids.append(int(name))
        except OSError:
            pass
    return pids


class Pace:
    """The time that counts for a wait: what passed since the last look,
    less the longest any thread of a watched process stood ready to run
    meanwhile; none of it when one is found waiting on the disk."""

    def __init__(self, root, servers):
        self.root, self.servers = root, servers
        self.tree, self.tree_at = [], 0.0
        self.waited = {}
        self.last = time.monotonic()
        self.step()

    def step(self):
        now = time.monotonic()
        if self.root is not None and now - self.tree_at > 0.5:
            self.tree, self.tree_at = descendants(self.root), now
        # A look that came late (this test itself starved) counts for one.
        passed = min(now - self.last, 4 * SAMPLE)
        self.last = now
        lost = 0.0
        waited = {}
        for pid in self.tree + self.servers:
            threads, on_disk = waited_to_run(pid) or ({}, False)
            # Found on the disk at this look: the whole interval is taken as lost.
            if on_disk:
                lost = passed
            for thread, w in threads.items():
                waited[thread] = w
                if thread in self.waited:
                    lost = max(lost, w - self.waited[thread])
        self.waited = waited
        return max(0.0, passed - lost)


def xdotool(*args):
    subprocess.run(["xdotool", *map(str, args)], check=True, env=on_display())


def screenshot(path):
    """The whole screen as a PNG (Pillow's X11 grab), else as an xwd dump."""
    try:
        from PIL import ImageGrab

        ImageGrab.grab(xdisplay=display()).save(path)
    except Exception:
        try:
            with open(path[:-4] + ".xwd", "wb") as out:
                subprocess.run(["xwd", "-root", "-silent"], stdout=out, check=False, env=on_display())
        except OSError:
            pass  # no picture: the failure's text still tells


def plain(text):
    """A caption as it reads: its mnemonic marks gone, a doubled one an "&"."""
    return text.replace("&&", "\0").replace("&", "").replace("\0", "&")


class Entry:
    """One line of the screen map: a window, a control, a menu item."""

    def __init__(self, fields, window):
        self.kind = fields[0]
        self.window = window
        if self.kind in ("window", "popup"):
            self.text = fields[1]
            x, y, w, h = map(int, fields[2].split())
            self.id, self.checked = -1, False
            # A window the program disabled takes no input: it is at work.
            self.enabled = len(fields) < 4 or fields[3] == "1"
        else:
            self.id = int(fields[1])
            x, y, w, h = map(int, fields[2].split())
            self.enabled = fields[3] == "1"
            self.checked = fields[4] == "1"
            self.text = fields[5] if len(fields) > 5 else ""
        # The clicks the screen handed to the model, and those whose handler
        # has returned, for a button clicked since it was made.
        self.clicks = int(fields[6]) if len(fields) > 6 else 0
        self.handled = int(fields[7]) if len(fields) > 7 else 0
        self.x, self.y, self.w, self.h = x, y, w, h

    @property
    def plain(self):
        return plain(self.text)

    def centre(self):
        return self.x + self.w // 2, self.y + self.h // 2

    def __repr__(self):
        return f"{self.kind} {self.id} {self.text!r} at {self.x},{self.y} {self.w}x{self.h}"


class Program:
    """A program of the suite on the screen, in a folder of its own."""

    def __init__(self, name, scenario, modules=()):
        self.name = name
        self.folder = os.path.join(WORK, scenario)
        shutil.rmtree(self.folder, ignore_errors=True)
        os.makedirs(self.folder)
        self.map = os.path.join(self.folder, "screen-map.txt")
        self.env = on_display()
        home = os.path.join(self.folder, "home")
        # A home of its own: the known folders of a first start. A serial port
        # the scenario does not map is absent, not the machine's own device
        # (which a scenario beside it may hold).
        self.env.update(HOME=home, TMPDIR=os.path.join(home, "tmp"), TW_DISPLAY="screen", TW_SCREEN_MAP=self.map,
                        TW_NO_SYSTEM_SERIAL_PORTS="1")
        for variable in ("QT_QPA_PLATFORM", "LOCALAPPDATA", "APPDATA", "USERPROFILE", "TMP", "XDG_DATA_HOME",
                         "XDG_CONFIG_HOME"):
            self.env.pop(variable, None)
        self.local = os.path.join(home, ".local", "share")
        os.makedirs(os.path.join(home, "tmp"))
        for module in modules:
            subprocess.run([os.path.join(BIN, "twregsvr"), os.path.join(BIN, module + ".so")], env=self.env,
                           stdout=subprocess.DEVNULL, check=True)
        self.log = open(os.path.join(self.folder, "output.txt"), "w")
        self.errors = open(os.path.join(self.folder, "stderr.txt"), "wb")
        self.errors_from = 0
        self.process = None
        self.servers = display_servers(display())

    def simulate(self, *args):
        """SimulateInstrument started with `args` in the program's
        environment, its standard output a pipe (what it prints when it
        answers) and its standard error in the log. The program talks to it,
        so it is watched as the display is: the time it stood ready to run,
        or waited on the disk, does not count for a wait either."""
        process = subprocess.Popen([os.path.join(BIN, "SimulateInstrument"), *args], env=self.env,
                                   stdout=subprocess.PIPE, stderr=self.log, text=True)
        self.servers.append(process.pid)
        return process

    def start(self, *args):
        """Starts the program with `args`, its output kept in output.txt and
        its standard error in stderr.txt."""
        if os.path.exists(self.map):
            os.remove(self.map)
        self.errors.flush()
        self.errors_from = self.errors.tell()
        self.process = subprocess.Popen([os.path.join(BIN, self.name), *args], cwd=self.folder, env=self.env,
                                        stdout=self.log, stderr=self.errors)
        return self

    def file(self, *parts):
        return os.path.join(self.folder, *parts)

    # What is on the screen.
    def maps(self):
        """The program's screen map, and those of the programs it started
        (named with their process id after it) while they run."""
        found = [self.map]
        prefix = os.path.basename(self.map) + "."
        for name in os.listdir(self.folder):
            if name.startswith(prefix) and name[len(prefix):].isdigit():
                try:
                    os.kill(int(name[len(prefix):]), 0)
                    found.append(os.path.join(self.folder, name))
                except (ProcessLookupError, PermissionError):
                    pass
        return found

    def entries(self):
        lines = []
        for path in self.maps():
            try:
                with open(path, encoding="utf-8", errors="replace") as f:
                    # An entry a line: a terminal's painted row may hold control
                    # characters that splitlines() would take for line ends.
                    lines += [line for line in f.read().split("\n") if line]
            except FileNotFoundError:
                pass
        out, window = [], None
        for line in lines:
            fields = line.split("\t")
            e = Entry(fields, window)
            if e.kind in ("window", "popup"):
                window = e.text
                e.window = e.text
            out.append(e)
        return out

    def windows(self):
        return [e.text for e in self.entries() if e.kind == "window"]

    def pace(self):
        return Pace(self.process.pid if self.process else None, self.servers)

    def looks(self, seconds):
        """Yields at each look until `seconds` have passed at the pace the
        programs are let run (see Pace), or CEILING times that on the clock."""
        pace = self.pace()
        started = time.monotonic()
        counted = 0.0
        while counted < seconds and time.monotonic() - started < CEILING * seconds:
            yield
            counted += pace.step()
            time.sleep(SAMPLE)

    def wait(self, predicate, what, timeout=TIMEOUT):
        """What `predicate` gives once it gives something, within `timeout`
        seconds at the pace the programs are let run; a program that ends
        without it fails the wait at once."""
        started = time.monotonic()
        for _ in self.looks(timeout):
            found = predicate()
            if found:
                return found
            if self.process and self.process.poll() is not None:
                found = predicate()
                if found:
                    return found
                self.fail(f"no {what}")
        elapsed = time.monotonic() - started
        if elapsed >= CEILING * timeout:
            self.fail(f"no {what} within {elapsed:.0f} s on a machine too loaded to run it")
        self.fail(f"no {what} within {timeout:.0f} s" +
                  (f" ({elapsed:.0f} s on the clock, the machine being loaded)" if elapsed > 1.5 * timeout else ""))

    def until(self, predicate, seconds):
        """What `predicate` gives as soon as it gives something, or None after
        `seconds` at the pace the programs are let run: the time a program
        on a quiet machine takes to show what an action opens, if anything."""
        for _ in self.looks(seconds):
            found = predicate()
            if found:
                return found
            self.check_alive()
        return None

    def settle(self, seconds=0.15):
        """The time the program and its display take to do what they were
        asked, at the pace they are let run."""
        self.until(lambda: None, seconds)

    def how(self):
        """Whether the program runs, or how it ended, with its standard error."""
        if not self.process:
            return f"{self.name} was not started"
        code = self.process.poll()
        state = f"{self.name} is running" if code is None else f"{self.name} ended with {describe_exit(code)}"
        self.errors.flush()
        with open(self.errors.name, "rb") as f:
            f.seek(self.errors_from)
            text = f.read().decode("utf-8", "replace").rstrip()
        lines = text.splitlines()
        if len(lines) > 30:
            text = "\n".join(["..."] + lines[-30:])
        return state + (f"; its standard error:\n{text}" if text else "; its standard error is empty")

    def fail(self, what):
        self.shoot()
        raise Failure(f"{self.name}: {what}; on the screen: {self.windows()}; {self.how()}")

    def shoot(self):
        """The screen as it is, beside the scenario's output."""
        self.shots = getattr(self, "shots", 0) + 1
        screenshot(os.path.join(self.folder, f"failure-{self.shots}.png"))

    def find(self, kind, text=None, window=None, id=None, timeout=TIMEOUT):
        def look():
            for e in self.entries():
                if e.kind != kind or (window is not None and e.window != window):
                    continue
                if text is not None and e.plain != plain(text):
                    continue
                if id is not None and e.id != id:
                    continue
                return e
            return None

        return self.wait(look, f"{kind} {text or id!r}" + (f" in {window!r}" if window else ""), timeout)

    def window(self, title, timeout=TIMEOUT, prefix=False):
        """The window `title`, once X shows it and the window manager has
        framed and focused it. `prefix`: the window whose title starts so
        (one whose title may change meanwhile: a setup's change mark)."""
        if prefix:
            found = self.wait(lambda: [e for e in self.entries() if e.kind == "window" and e.text.startswith(title)],
                              f"a window {title!r}...", timeout)[0]
        else:
            found = self.find("window", title, timeout=timeout)
        pattern = "^" + re.escape(title.strip()) + (r".*$" if prefix else r"\s*$")
        self.wait(lambda: subprocess.run(["xdotool", "search", "--onlyvisible", "--name", pattern],
                                         capture_output=True, env=on_display()).returncode == 0,
                  f"window {title!r} shown by X", timeout)
        self.settle(0.2)
        return found

    def gone(self, title, timeout=TIMEOUT):
        self.wait(lambda: title not in self.windows(), f"closing of {title!r}", timeout)

    # A person's hand.
    def press(self, entry, hold=HOLD):
        """A press on `entry` held `hold` seconds, as a hand clicks."""
        x, y = entry.centre()
        xdotool("mousemove", x, y, "sleep", 0.05, "mousedown", 1, "sleep", hold, "mouseup", 1)
        self.settle(0.1)

    def double_click(self, x, y):
        xdotool("mousemove", x, y, "sleep", 0.05, "click", "--repeat", 2, "--delay", 80, 1)
        self.settle(0.2)

    def key(self, *keys):
        xdotool("key", "--delay", 60, *keys)
        self.settle(0.15)

    def type(self, text):
        xdotool("type", "--delay", 60, text)
        self.settle(0.15)

    def click(self, kind, text=None, window=None, id=None):
        self.press(self.find(kind, text, window, id))

    def menu(self, bar_item, item, window=None):
        """Opens `bar_item` of the menu bar and chooses `item`. A press that
        opened nothing (a window just restored can let the first click go
        by) is made again, as a person would, and the output says so."""
        bar = self.find("menubar", bar_item, window)
        self.press(bar)
        if not self.until(lambda: [e for e in self.entries() if e.kind == "popup"], TIMEOUT):
            print(f"        {bar_item}: no menu opened at the first press; pressed again", file=self.log, flush=True)
            self.press(self.find("menubar", bar_item, window))
        self.press(self.find("item", item))

    # The program.
    def check_alive(self):
        code = self.process.poll() if self.process else None
        if code is not None and code != 0:
            self.fail(f"ended with {describe_exit(code)}")

    def ended(self, timeout=TIMEOUT):
        """The program's end, which must be a good one."""
        self.wait(lambda: self.process.poll() is not None, "end of the program", timeout)
        if self.process.returncode != 0:
            self.fail(f"ended with {describe_exit(self.process.returncode)}")

    def stop(self):
        if self.process and self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(3)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.log.close()
        self.errors.close()


def describe_exit(code):
    if code < 0:
        return f"signal {signal.Signals(-code).name}"
    return f"exit code {code}"


def headless(program, *args, env):
    """The same program run unattended, as a batch or CI runs it."""
    e = dict(env)
    e["TW_DISPLAY"] = "headless"
    e.pop("TW_SCREEN_MAP", None)
    return subprocess.run([os.path.join(BIN, program), *args], env=e, capture_output=True, text=True)


def same_data(a, b):
    """Two .cnv files hold the same data: every line alike but the header's
    dates and times of the run."""
    def lines(path):
        with open(path, encoding="latin-1") as f:
            return [l for l in f.read().splitlines() if "_date" not in l and "date =" not in l]

    return lines(a) == lines(b)


SCENARIOS = []
# What each scenario takes, in seconds, so that the longest start first.
LENGTH = dict(castview=45, castview_remote=45, castview_acquisition_end=30, castview_and_remote=120, castview_live_cast=200, chartix=160, derive=115, data_conversion=105, window_filter=95, bin_average=80, seawater_calculator=70,
              endurance_wizard=85, recorder_plotter=55, launcher=20, portalk232=165)


def scenario(fn):
    SCENARIOS.append(fn)
    return fn


def dismiss_first_run(p):
    """A module's first start makes its default setup file and says so."""
    # The framework's box says "settup", Chartix's own "setup".
    box = p.wait(lambda: [w for w in p.windows() if w in ("Default program settup file", "Default program setup file")],
                 "the first start's box")[0]
    p.window(box)
    p.click("button", "OK", box)


def first_start(p, title, every_item=False):
    """A module's first start (it makes its setup file and says so); its
    window's Cancel ends it, as it does headless. With `every_item`, each
    item of its menu bar is chosen first, and File's Exit ends it."""
    p.start()
    dismiss_first_run(p)
    p.window(title)
    if not every_item:
        p.click("button", "Cancel", title)
        p.ended()
        return
    choose_each_menu_item(p, title)
    exit_by_menu(p, title)


def exit_by_menu(p, title):
    """File's Exit ends the program (Save & Exit once the setup changed); a
    changed setup is not kept when it asks."""
    p.press(p.find("menubar", "File", title))
    p.press(p.wait(lambda: [e for e in p.entries() if e.kind == "item" and e.plain in EXITS], "File's Exit")[0])
    answer_setup_question(p, "No")


def press_exit(p, title, keep=False):
    """The window's Exit button (Save & Exit once the setup changed) ends
    the program; a changed setup is kept when it asks only with `keep`."""
    p.press(p.wait(lambda: [e for e in p.entries() if e.kind == "button" and e.window == title and e.plain in EXITS],
                   "the Exit button")[0])
    answer_setup_question(p, "Yes" if keep else "No")


def answer_setup_question(p, answer):
    """Answers the question about a changed setup if the program asks it as
    it ends, and waits for the end."""
    question = "Program Setup Has Changed"
    if p.wait(lambda: p.process.poll() is not None or question in p.windows(), "the question or the end"):
        if p.process.poll() is None:
            p.window(question)
            p.click("button", answer, question)
    p.ended()


def ends_each_time(p, title, names, times=TIMES):
    """The program started `times` times over; a press on its window's button
    of `names` (Cancel, or Exit) ends it each time, as it does headless."""
    for _ in range(times):
        p.start()
        p.window(title)
        p.press(p.wait(lambda: [e for e in p.entries() if e.kind == "button" and e.window == title and e.plain in names],
                       f"the {names[0]} button")[0])
        answer_setup_question(p, "No")


def process_each_time(p, title, produced, times=TIMES):
    """Start Process pressed `times` times over: each run writes the output
    anew; the question about an output that exists is answered Yes by hand."""
    def written():
        try:
            info = os.stat(produced)
            return info.st_ino, info.st_mtime_ns
        except FileNotFoundError:
            return None
    for n in range(times):
        was = written()
        p.click("button", "Start Process", title)

        def done():
            asked = [e for e in p.entries() if e.kind == "button" and e.window == "Output File Already Exists"
                     and e.plain == "Yes"]
            if asked:
                p.press(asked[0])
                p.wait(lambda: "Output File Already Exists" not in p.windows(), "the question closing")
            return written() not in (None, was)
        p.wait(done, f"the output of run {n + 1} of {times}")


def about_box(p, bar_item, item, title):
    """Help's About command opens its box, and OK closes it."""
    p.menu(bar_item, item)
    p.window(title)
    p.click("button", "OK", title)
    p.gone(title)


@scenario
def window_filter(name="window-filter"):
    """Window Filter: its tabs, a check box, the filter grid (shown with its
    rows; a double click on a cell opens the cell's filter parameters), its
    menus, then Start Process writes what an unattended run writes."""
    p = Program("KernelsmoothCmd", name, modules=["Kernelsmooth"])
    data, out = p.file("in.cnv"), p.file("out")
    shutil.copy(SAMPLE_CNV, data)
    os.makedirs(out)
    try:
        first_start(p, "Window Filter", every_item=True)
        p.start("/I" + data, "/O" + out)
        p.window("Window Filter")
        press_buttons_on_every_page(p, "Window Filter")
        p.click("tab", "Data Setup")
        check = p.find("check", "Exclude scans marked bad")
        was = check.checked
        p.press(check)
        p.wait(lambda: p.find("check", "Exclude scans marked bad").checked != was, "the check box's change")
        p.press(p.find("check", "Exclude scans marked bad"))
        p.wait(lambda: p.find("check", "Exclude scans marked bad").checked == was, "the check box back")
        title = "Specify Window Filters"
        # Ten times of ten the button opens its dialog, and Cancel closes it.
        for _ in range(10):
            p.click("button", "Specify Window Filters...")
            p.window(title)
            p.click("button", "Cancel", title)
            p.gone(title)
        p.click("button", "Specify Window Filters...")
        p.window(title)
        grid = p.find("grid", window=title)
        # The first row: the variable's name (the side heading), its filter
        # type (a drop-down cell) and its parameters, at the grid's right.
        row = grid.y + 27
        type_cell, drop_button, parameters = grid.x + grid.w - 150, grid.x + grid.w - 112, grid.x + grid.w - 55
        xdotool("mousemove", type_cell, row, "sleep", 0.05, "mousedown", 1, "sleep", HOLD, "mouseup", 1)
        p.settle(0.2)
        xdotool("mousemove", drop_button, row, "sleep", 0.05, "mousedown", 1, "sleep", HOLD, "mouseup", 1)
        choices = [e for e in p.wait(lambda: [e for e in p.entries() if e.kind == "item"], "the filter types")]
        p.press(choices[1])
        params = p.window(choices[1].plain + " Filter Parameter")
        size = p.find("edit", window=params.text)
        p.press(size)
        p.key("End", *["BackSpace"] * 6)
        p.type("7")
        p.click("button", "OK", params.text)
        p.gone(params.text)
        # A double click on the parameters cell opens them again, with the size typed.
        p.double_click(parameters, row)
        p.window(params.text)
        typed = p.find("edit", window=params.text).text
        if typed != "7":
            raise Failure(f"the filter's window size reads {typed!r}, not the 7 typed")
        p.click("button", "Cancel", params.text)
        p.gone(params.text)
        p.click("button", "OK", title)
        p.gone(title)
        p.click("tab", "File Setup")
        about_box(p, "Help", "About Window Filter...", "About Window Filter")
        produced = os.path.join(out, "in.cnv")
        process_each_time(p, "Window Filter", produced)
        # The filter set above changed the setup: it is kept for the run below.
        press_exit(p, "Window Filter", keep=True)
        ends_each_time(p, "Window Filter", ("Cancel",))
        ends_each_time(p, "Window Filter", EXITS)
    finally:
        p.stop()
    # The same setup run unattended writes the same data.
    again = os.path.join(p.folder, "unattended")
    os.makedirs(again)
    setup = os.path.join(p.local, "Tarnwell", "TWLZezuDozuessing-Win32", "Kernelsmooth.psa")
    r = headless("KernelsmoothCmd", "/P" + setup, "/I" + data, "/O" + again, "/S", env=p.env)
    if r.returncode != 0:
        raise Failure(f"the unattended run failed: {r.stderr}")
    if not same_data(produced, os.path.join(again, "in.cnv")):
        raise Failure("the window's output differs from the unattended run's")


def menus(p, window, skip=()):
    """Opens each menu of `window`'s bar in turn (but `skip`, commands of the
    bar itself) and closes it again; the items each shows go to the
    scenario's output."""
    bar = [e for e in p.entries() if e.kind == "menubar" and e.window == window]
    if not bar:
        p.shoot()
        raise Failure(f"{window!r} shows no menu bar")
    for top in bar:
        if top.plain in skip:
            continue
        p.press(top)
        items = p.wait(lambda: [e.plain for e in p.entries() if e.kind == "item"], f"the {top.plain} menu")
        print(f"        {window} | {top.plain}: {', '.join(items)}", file=p.log, flush=True)
        p.key("Escape")
        p.wait(lambda: not [e for e in p.entries() if e.kind == "popup"], f"the {top.plain} menu closing")


def x_dialogs(known):
    """Titles of shown X windows that are not `known` windows of the program."""
    # One xdotool for all: the search's windows named in turn (%@).
    r = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", ".", "getwindowname", "%@"],
                       capture_output=True, text=True, env=on_display())
    # Compared stripped: a title may end in a blank (Castview's does), which X's names lose here.
    known = {t.strip() for t in known}
    return {t.strip() for t in r.stdout.splitlines() if t.strip() and t.strip() not in known and t.strip() != "Openbox"}


def press_each_button(p, window, skip=("Start Process", "Cancel"), times=TIMES):
    """Presses every enabled push button of `window` `times` times over. Each
    press must be taken (the screen map counts the clicks the screen handed
    to the model) and open what the first press opened (the program's dialog
    or box, or Qt's file dialog), which is then closed by its own button or
    Escape; the window must still be there after each. Exit (Save & Exit once
    the setup changed) is never pressed."""
    press_each_of(p, window, "button", skip, times)


def press_each_tool(p, window, times=TIMES):
    """press_each_button for the buttons of `window`'s tool bar."""
    press_each_of(p, window, "tool", (), times)


def press_each_of(p, window, kind, skip, times):
    for button in [e for e in p.entries() if e.kind == kind and e.window == window and e.enabled]:
        # A button of a pixel or two only catches the focus at a grid's edge: no hand can press it.
        if button.plain in skip or button.plain in EXITS or min(button.w, button.h) < 4:
            continue
        first = None
        for n in range(times):
            before, opened = press_taken(p, button, first)
            if first is None:
                first = opened
                print(f"        {window} | {button.plain}: {sorted(opened) or 'no window'}", file=p.log, flush=True)
            elif opened != first:
                p.shoot()
                raise Failure(f"press {n + 1} of {times} on {button.plain!r} of {window!r} opened "
                              f"{sorted(opened) or 'nothing'}, the first {sorted(first) or 'nothing'}")
            close_opened(p, before)
            p.find("window", window, timeout=2)


def same_button(p, button):
    """`button` as the screen map shows it now (by its window, identifier and place)."""
    for e in p.entries():
        if e.kind == button.kind and e.window == button.window and e.id == button.id and (e.x, e.y) == (button.x, button.y):
            return e
    return None


def press_taken(p, button, expected=None):
    """A press on `button`, which the program must have taken (unless the
    press took the button away); returns the windows shown before and those
    the press opened. With `expected` (what an earlier press opened) it waits
    for those; else for the click's handler to return or a window to open."""
    before = set(p.windows())
    now = p.wait(lambda: same_button(p, button), f"button {button.plain!r}")
    p.press(now)
    opened = lambda: (set(p.windows()) - before) | x_dialogs(before)
    if button.kind != "button":
        # A tool bar's buttons are made anew as it changes and count no
        # clicks: what a press opens is looked for a while (a dialog is made
        # by the click's handler, so it shows within moments).
        if expected:
            return before, p.wait(lambda: opened() if opened() >= expected else None,
                                  f"{sorted(expected)} after {button.plain!r}")
        return before, p.until(opened, 1.0 if expected is None else 0.3) or set()
    p.wait(lambda: (lambda e: e is None or e.clicks > now.clicks)(same_button(p, button)),
           f"the click on {button.plain!r} reaching the program")
    if expected:
        return before, p.wait(lambda: opened() if opened() >= expected else None,
                              f"{sorted(expected)} after {button.plain!r}")

    def settled():
        # A dialog the handler holds open, or the handler returned with
        # whatever it opened (a window of its own) shown.
        found = opened()
        e = same_button(p, button)
        if found or e is None or e.handled > now.handled:
            return (found or opened(),)
        return None
    return before, p.wait(settled, f"the handler of {button.plain!r} returning")[0]


def press_buttons_on_every_page(p, window, skip=("Start Process", "Cancel"), times=TIMES):
    """press_each_button on each page of the sheet `window`, page by page
    through its tabs, back on the first page at the end."""
    # By their own texts: find() takes the plain form of what it is given ("&&" is one "&").
    tabs = [e.text for e in p.entries() if e.kind == "tab" and e.window == window]
    for tab in tabs:
        p.click("tab", tab, window)
        p.wait(lambda: p.find("tab", tab, window).checked, f"the {tab} page")
        press_each_button(p, window, skip, times)
    if tabs:
        p.click("tab", tabs[0], window)


def close_opened(p, before):
    """Closes what an action opened over the `before` windows: a pull-down
    left open by Escape, a window of the program by a press on its Cancel,
    Close or OK button (so the dialogs' buttons are worked by hand too) or
    its menu bar's Close, a box without them and Qt's file dialog by Escape."""
    while [e for e in p.entries() if e.kind == "popup"]:
        p.key("Escape")
    opened = lambda: (set(p.windows()) - before) | x_dialogs(before)
    previous = set()
    for _ in range(6):
        now = opened()
        if not now:
            return
        # The window opened last is the one in front (a box over its dialog,
        # or over a progress window that a press on its Cancel left standing).
        ordered = [w for w in p.windows() if w in now]
        # X shows it before the program's map lists it (the map is a file the
        # program writes as its screen changes, late on a busy machine): its
        # buttons are known once the map has it. Escape is for what the map
        # never lists, and closes no question.
        if not ordered and p.until(lambda: [w for w in p.windows() if w in opened()], 1.0):
            continue
        front = [w for w in ordered if w not in previous][-1:] or ordered[-1:]
        previous = now
        closers = ("Cancel", "Close", "OK")
        buttons = sorted((e for e in p.entries() if e.kind == "button" and e.window in front and e.enabled
                          and e.plain in closers), key=lambda e: closers.index(e.plain))
        # A window of its own (the suite's file viewer) closes from its menu bar.
        leave = [e for e in p.entries() if e.kind == "menubar" and e.window in front
                 and e.plain in ("Exit without saving", "Close")]
        if buttons or leave:
            p.press((buttons or leave)[0])
        else:
            p.key("Escape")
        p.until(lambda: opened() != now, 0.5)
    p.wait(lambda: not opened(), f"{sorted(opened())} closing")


EXITS = ("Exit", "Save & Exit")


def choose_each_menu_item(p, window, skip=(), last=EXITS):
    """Chooses every enabled item of every pull-down of `window`'s menu bar
    once, but `skip` (an item that opens a pull-down of its own is closed
    again); what an item opens is closed before the next. The window must
    still be there after each. `last` (Exit) is chosen last, by the caller."""
    skip = tuple(skip) + tuple(last)
    for top in [e.plain for e in p.entries() if e.kind == "menubar" and e.window == window and e.plain not in skip]:
        p.press(p.find("menubar", top, window))
        items = p.wait(lambda: [(e.plain, e.enabled) for e in p.entries() if e.kind == "item"], f"the {top} menu")
        p.key("Escape")
        p.wait(lambda: not [e for e in p.entries() if e.kind == "popup"], f"the {top} menu closing")
        for item, enabled in items:
            if not enabled or item in skip:
                continue
            before = set(p.windows())
            p.press(p.find("menubar", top, window))
            p.press(p.find("item", item))
            shown = [(e.plain, e.enabled) for e in p.entries() if e.kind == "item"]
            if not ([e for e in p.entries() if e.kind == "popup"] and shown != items):
                settle(p, window, [top, item], before)
                continue
            # A pull-down of its own: each of its items in turn.
            close_opened(p, before)
            subs = [sub for sub, sub_enabled in shown[len(items):] if sub_enabled and sub not in skip]
            for sub in subs:
                before = set(p.windows())
                p.press(p.find("menubar", top, window))
                p.press(p.find("item", item))
                p.press(p.find("item", sub))
                settle(p, window, [top, item, sub], before)


def settle(p, window, path, before):
    """After the menu item at `path` was chosen: what it opened over the
    `before` windows is logged and closed, and `window` is still there."""
    p.until(lambda: set(p.windows()) != before, 0.35)
    print(f"        {window} | {' | '.join(path)}: {sorted(set(p.windows()) - before) or 'no window'}",
          file=p.log, flush=True)
    close_opened(p, before)
    p.find("window", window, timeout=2)


def toggled_option(p, window, item):
    """An Options item with a check mark: choosing it turns the mark over, as
    the next opening of the menu shows, and choosing it again turns it back."""
    def mark():
        p.press(p.find("menubar", "Options", window))
        checked = p.find("item", item).checked
        p.key("Escape")
        p.wait(lambda: not [e for e in p.entries() if e.kind == "popup"], "the Options menu closing")
        return checked
    before = mark()
    for expected in (not before, before):
        p.menu("Options", item, window)
        if mark() != expected:
            p.shoot()
            raise Failure(f"choosing {item!r} did not turn its check mark to {expected}")


def processing_module(name, program, module, title, about, configuration=None, refusal=None, then=None):
    """A processing module's window: first start and Cancel, then with an
    input file: each menu opened, About, Start Process, Exit; the output is
    the data an unattended run with the setup the window kept writes."""
    p = Program(program, name, modules=[module])
    data, out = p.file("in.cnv"), p.file("out")
    shutil.copy(SAMPLE_CNV, data)
    os.makedirs(out)
    produced = os.path.join(out, "in.cnv")
    try:
        first_start(p, title, every_item=True)
        p.start(*(["/C" + configuration] if configuration else []), "/I" + data, "/O" + out)
        p.window(title)
        press_buttons_on_every_page(p, title)
        menus(p, title)
        toggled_option(p, title, "Overwrite Output File Warning")
        p.menu("Options", "Diagnostics...", title)
        log = p.wait(lambda: [w for w in p.windows() if w.startswith("Error log for")], "the diagnostics dialog")[0]
        p.click("button", "Cancel", log)
        p.gone(log)
        about_box(p, "Help", about, about.rstrip(".").replace("&", ""))
        if refusal:
            for _ in range(TIMES):
                p.click("button", "Start Process", title)
                # A setup with nothing to do is refused, in a box here and on standard error unattended.
                p.window(refusal)
                p.click("button", "OK", refusal)
                p.gone(refusal)
                if then:
                    # The window offers the choice it lacked; cancelled, nothing is written.
                    p.window(then)
                    p.click("button", "Cancel", then)
                    p.gone(then)
        else:
            process_each_time(p, title, produced)
        press_exit(p, title)
        ends_each_time(p, title, ("Cancel",))
        ends_each_time(p, title, EXITS)
    finally:
        p.stop()
    again = p.file("unattended")
    os.makedirs(again)
    setup = os.path.join(p.local, "Tarnwell", "TWLZezuDozuessing-Win32", module + ".psa")
    r = headless(program, "/P" + setup, *(["/C" + configuration] if configuration else []), "/I" + data,
                 "/O" + again, "/S", env=p.env)
    if refusal:
        if r.returncode == 0 or refusal not in r.stderr or os.path.exists(produced):
            raise Failure(f"the unattended run did not refuse as the window did: {r.returncode} {r.stderr!r}")
        return
    if r.returncode != 0:
        raise Failure(f"the unattended run failed: {r.stderr}")
    if not same_data(produced, os.path.join(again, "in.cnv")):
        raise Failure("the window's output differs from the unattended run's")


@scenario
def bin_average(name):
    processing_module(name, "SlabmeanCmd", "Slabmean", "Bin Average", "About Bin Average...")


@scenario
def derive(name):
    processing_module(name, "DeriveCmd", "Derive", "Derive", "About Derive...",
                      configuration=os.path.join(SOURCES, "platform/config/tests/golden/sample.xmlcon"),
                      refusal="Nothing To Do", then="Select Derived Variables")


@scenario
def data_conversion(name):
    """Data Conversion: every push button of every page (each Select... opens
    its file or folder dialog, Start Process without input files says so),
    10 times of 10; the menus open, About; Cancel and Exit end the program."""
    p = Program("UnitizeCmd", name, modules=["Unitize"])
    try:
        p.start()
        dismiss_first_run(p)
        title = "Data Conversion"
        p.window(title)
        press_buttons_on_every_page(p, title, skip=("Cancel",))
        menus(p, title)
        about_box(p, "Help", "About Data Conversion...", "About Data Conversion")
        choose_each_menu_item(p, title)
        exit_by_menu(p, title)
        ends_each_time(p, title, ("Cancel",))
        ends_each_time(p, title, EXITS)
    finally:
        p.stop()


def lists_in_file_dialog(p, window, row, title, files):
    """The Select... button of `window`'s path row `row` (from the top)
    opens the file dialog `title`, which lists each of `files` of its folder
    under its first filter."""
    before = set(p.windows())
    selects = sorted((e for e in p.entries() if e.kind == "button" and e.window == window and e.plain == "Select..."
                      and on_screen(e)), key=lambda e: e.y)
    if len(selects) <= row:
        p.shoot()
        raise Failure(f"{window!r} shows {len(selects)} Select... buttons")
    p.press(selects[row])
    dialog = p.wait(lambda: [w for w in p.windows() if w not in before and w.startswith(title)], f"the dialog {title!r}")[0]
    p.wait(lambda: all(any(e.kind == "row" and e.text == f for e in p.entries()) for f in files),
           f"{files} listed in {dialog!r}")
    print(f"        {window}: {dialog} lists {files}", file=p.log, flush=True)
    p.key("Escape")
    p.gone(dialog)


# The processing modules' file dialogs x the kinds of file each offers: the
# module, its program, its window's title, whether it takes a configuration,
# and the kinds of input its dialog lists for a TWL 264plus.
PROCESSING_FILE_DIALOGS = (
    ("Unitize", "UnitizeCmd", "Data Conversion", True, ("in.hex", "in.dat")),
    ("Derive", "DeriveCmd", "Derive", True, ("in.cnv",)),
    ("Slabmean", "SlabmeanCmd", "Bin Average", False, ("in.cnv",)),
)


@scenario
def processing_file_dialogs(name):
    """Each processing module of the table started on a TWL 264plus's files:
    on its File Setup page, Select Instrument Configuration lists the
    folder's .xmlcon and .con under its first filter, and Select One or More
    Input Files lists every kind of input it offers."""
    for module, program, title, configured, inputs in PROCESSING_FILE_DIALOGS:
        p = Program(program, f"{name}-{module.lower()}", modules=[module])
        base = simulated_cast(p)
        shutil.copy(base + ".xmlcon", p.file("other.con"))
        for f in inputs:
            shutil.copy(SAMPLE_CNV if f.endswith(".cnv") else base + ".hex", p.file(f))
        out = p.file("out")
        os.makedirs(out)
        try:
            p.start()
            dismiss_first_run(p)
            p.window(title)
            p.click("button", "Cancel", title)
            p.ended()
            p.start(*(["/C" + base + ".xmlcon"] if configured else []), "/I" + p.file(inputs[0]), "/O" + out)
            p.window(title)
            p.click("tab", "File Setup", title)
            p.wait(lambda: p.find("tab", "File Setup", title).checked, "the File Setup page")
            if configured:
                lists_in_file_dialog(p, title, 0, "Select Instrument Configuration File", ("cast.xmlcon", "other.con"))
            lists_in_file_dialog(p, title, 1 if configured else 0, "Select One or More Input Files", inputs)
            p.click("button", "Cancel", title)
            answer_setup_question(p, "No")
        finally:
            p.stop()


def lists_only_its_kind(p, open_dialog, listed, unlisted):
    """The file dialog that `open_dialog()` opens lists each of `listed` (of
    its one pattern, in either case) and none of `unlisted` (files of other
    kinds in the same folder); Escape closes it."""
    before = set(p.windows())
    open_dialog()
    dialog = p.wait(lambda: [w for w in p.windows() if w not in before], "the file dialog")[0]
    rows = lambda: [e.text for e in p.entries() if e.kind == "row" and e.window == dialog]
    p.wait(lambda: all(f in rows() for f in listed), f"{listed} listed in {dialog!r}")
    shown = [f for f in unlisted if f in rows()]
    if shown:
        p.shoot()
        raise Failure(f"{dialog!r} lists {shown}, which its filter does not take")
    print(f"        {dialog}: lists {listed}, not {unlisted}", file=p.log, flush=True)
    p.key("Escape")
    p.gone(dialog)


@scenario
def single_pattern_file_dialogs(name):
    """The file dialogs whose filter has one pattern list the files of their
    kind whatever the case of the extension, and no file of another kind:
    Castview's Open Setup File (*.psa) beside the cast's files, PortalkUSB's
    Convert XML Data (*.xml) in the user's folder."""
    p = Program("Castview", name + "-castview")
    base = simulated_cast(p)
    setup = castview_setup(p, base)
    shutil.copy(setup, p.file("OTHER.PSA"))
    try:
        p.start("/p=" + setup)
        p.window("Castview - ", prefix=True)
        lists_only_its_kind(p, lambda: p.menu("File", "Open Setup File...", castview_main(p)),
                            ("setup.psa", "OTHER.PSA"), ("cast.hex", "cast.xmlcon", "cast.hdr"))
        exit_answering_no(p, castview_main(p))
    finally:
        p.stop()
    u = Program("PortalkUSB", name + "-portalkusb")
    root = u.file("usb")
    os.makedirs(root)
    home = u.env["HOME"]
    for f in ("upload.xml", "SECOND.XML", "notes.txt", "upload.asc"):
        with open(os.path.join(home, f), "w") as out:
            out.write("<TWLDataUploadFile/>" if f.lower().endswith(".xml") else "text\n")
    u.env["TW_USB_ROOT"] = root
    title = "PortalkUSB - TWL83plus"
    try:
        u.start()
        u.window(title, timeout=30)
        lists_only_its_kind(u, lambda: u.press(u.find("button", window=title, id=1181)),
                            ("upload.xml", "SECOND.XML"), ("notes.txt", "upload.asc"))
        u.click("button", "Exit", title)
        u.ended(20)
    finally:
        u.stop()


@scenario
def chartix(name):
    """Chartix: its sheet's pages by their tabs (which stay put when the
    Header View page appears), Start Process opens the plot window inside
    the screen, each of its menus opens, and its commands work."""
    p = Program("ChartixCmd", name, modules=["Chartix"])
    data = p.file("in.cnv")
    shutil.copy(SAMPLE_CNV, data)
    try:
        first_start(p, "Chartix", every_item=True)
        p.start("/I" + data, "/O" + p.folder)
        p.window("Chartix")
        press_buttons_on_every_page(p, "Chartix")
        # A choice of a drop-down list, and back: the File Setup page's "Output to".
        output_to = p.find("combo", id=317, window="Chartix")
        choose_in_list(p, output_to, "Down")
        choose_in_list(p, output_to, "Up", output_to.text)
        tabs = {e.plain: (e.x, e.y) for e in p.entries() if e.kind == "tab"}
        for tab in ("Plot Setup", "File Setup"):
            p.click("tab", tab)
            p.wait(lambda: p.find("tab", tab).checked, f"the {tab} page")
        menus(p, "Chartix")
        p.click("button", "Start Process", "Chartix")
        plot = p.window("Chartix View")
        moved = {e.plain: (e.x, e.y) for e in p.entries() if e.kind == "tab" and e.plain in tabs}
        if moved != tabs:
            raise Failure(f"the tabs moved when a page appeared: {tabs} -> {moved}")
        if plot.x < 0 or plot.y < 0:
            raise Failure(f"the plot window's frame is off the screen at {plot.x},{plot.y}")
        menus(p, "Chartix View")
        chart = p.find("surface", window="Chartix View")
        p.menu("View", "Show Cursor Position...")
        p.window("Cursor Position")
        # Owned by the plot window it stays above it: moved aside, as a hand does, off its menu bar.
        xdotool("windowmove", x_window(p, "Cursor Position"), 700, 650)
        p.wait(lambda: p.find("window", "Cursor Position").y > 600, "the Cursor Position window moved aside")
        # A drag over the plot zooms it; Undo Zoom then is enabled and undoes it.
        x0, y0 = chart.x + chart.w // 4, chart.y + chart.h // 4
        xdotool("mousemove", x0, y0, "sleep", 0.05, "mousedown", 1, "sleep", 0.1,
                "mousemove", x0 + 60, y0 + 40, "sleep", 0.1, "mousemove", x0 + 120, y0 + 90, "sleep", 0.1, "mouseup", 1)
        p.settle(0.3)
        p.press(p.find("menubar", "View", "Chartix View"))
        if not p.find("item", "Undo Zoom").enabled:
            p.shoot()
            raise Failure("a drag over the plot did not zoom it")
        p.press(p.find("item", "Undo Zoom"))
        p.menu("Options", "File...", "Chartix View")
        p.window("File Output Options")
        p.click("button", "Cancel", "File Output Options")
        p.gone("File Output Options")
        # Output > Clipboard > Bitmap: a pull-down's own pull-down.
        p.menu("Output", "Clipboard", "Chartix View")
        p.press(p.find("item", "Bitmap"))
        p.wait(lambda: not [e for e in p.entries() if e.kind == "popup"], "the pull-downs closing")
        choose_each_menu_item(p, "Chartix View")
        p.menu("Output", "Exit", "Chartix View")
        p.gone("Chartix View")
        # Start Process opens the plot window each time of ten.
        for _ in range(TIMES - 1):
            p.click("button", "Start Process", "Chartix")
            p.window("Chartix View")
            p.menu("Output", "Exit", "Chartix View")
            p.gone("Chartix View")
        press_exit(p, "Chartix")
        ends_each_time(p, "Chartix", ("Cancel",))
        ends_each_time(p, "Chartix", EXITS)
    finally:
        p.stop()


def choose_in_list(p, combo, key, expected=None):
    """Opens the drop-down list `combo` with a press, moves its choice with
    `key` and takes it with Return: the control then shows the model's
    choice, another than before (or `expected`)."""
    was = p.find("combo", id=combo.id, window=combo.window).text
    shown = len(p.windows())
    p.press(combo)
    # The list drops down in a window of its own, without a title.
    p.wait(lambda: len(p.windows()) > shown, f"the list of {combo.text!r}")
    p.key(key, "Return")
    p.wait(lambda: len(p.windows()) == shown, f"the list of {combo.text!r} closing")
    p.wait(lambda: (lambda now: now != was and (expected is None or now == expected))(
        p.find("combo", id=combo.id, window=combo.window).text), f"the choice in {combo.text!r} after {key}")


def active_window():
    r = subprocess.run(["xdotool", "getactivewindow", "getwindowname"], capture_output=True, text=True,
                       env=on_display())
    return r.stdout.strip()


@scenario
def launcher(name):
    """The launcher: its pop-up at the start, then the Run and Help menus of
    its bar do what the same entries of the pop-up do."""
    p = Program("StepdeckLaunch", name)
    try:
        p.start()
        title = "TWL Data Processing"
        p.window(title)
        p.find("item", "Command Line Options...")
        p.key("Escape")
        p.wait(lambda: not [e for e in p.entries() if e.kind == "popup"], "the pop-up closing")
        menus(p, title)
        about = p.wait(lambda: [e for e in p.entries() if e.kind == "menubar" and e.plain == "Help"], "Help")[0]
        p.press(about)
        item = p.wait(lambda: [e for e in p.entries() if e.kind == "item" and e.plain.startswith("About")], "About")[0]
        p.press(item)
        box = p.wait(lambda: [w for w in p.windows() if w.startswith("About")], "the About box")[0]
        p.click("button", "OK", box)
        p.gone(box)
        p.menu("Run", "Command Line Options...", title)
        options = p.wait(lambda: [w for w in p.windows() if w != title], "the options dialog")[0]
        p.click("button", "Cancel", options)
        p.gone(options)
        p.press(p.find("menubar", "Run", title))
        modules = [e.plain for e in p.entries() if e.kind == "item" and e.plain[:1].isdigit()]
        p.key("Escape")
        p.wait(lambda: not [e for e in p.entries() if e.kind == "popup"], "the Run menu closing")
        choose_each_menu_item(p, title, skip=modules)
        p.menu("Run", "Exit", title)
        p.ended()
    finally:
        p.stop()


@scenario
def seawater_calculator(name):
    """The seawater calculator: a value typed into an edit and Calculate
    give the result the library gives; both tabs; Exit ends it."""
    p = Program("ReckonaII", name)
    # Report writes its file to the temporary folder the system names, for the viewer.
    p.env["TMP"] = p.file("home", "tmp")
    try:
        p.start()
        title = "Reckona III"
        p.window(title)
        temperature = p.find("text", id=1001)
        p.press(temperature)
        p.key("End", *["BackSpace"] * 12)
        p.type("10.000000")
        p.click("button", "Calculate", title)
        p.wait(lambda: "potential temperature [IPTS-68, deg C] = 10.0" in p.find("text", id=1019).text
               or p.find("text", id=1019).text.find("= 9.99") >= 0, "the result for 10 deg C")
        p.click("tab", "TEOS-10 (Absolute Salinity)")
        p.wait(lambda: p.find("tab", "TEOS-10 (Absolute Salinity)").checked, "the TEOS-10 page")
        p.click("tab", "EOS-80 (Practical Salinity)")
        press_buttons_on_every_page(p, title, skip=("Exit",))
        p.click("button", "Exit", title)
        p.ended()
        ends_each_time(p, title, ("Exit",), TIMES - 1)
    finally:
        p.stop()


def wizard_page(p):
    """The wizard's caption and the caption of the page it shows."""
    caption = p.wait(lambda: p.windows(), "the wizard")[0]
    return caption, p.find("surface", window=caption).text


@scenario
def endurance_wizard(name):
    """The endurance wizard: a model chosen, Next through its pages to the
    end (the caption naming each page) and Back, as headless, each page's
    buttons pressed; Cancel, and the last page's Exit, end it."""
    p = Program("LonghaulEstimator", name)
    try:
        p.start()
        p.window("Power Calculator")
        moves = ("Cancel", "Next >", "< Back", "Finish")
        p.click("radio", "TWL 83")
        p.wait(lambda: p.find("radio", "TWL 83").checked, "the TWL 83 choice")
        pages = []
        for _ in range(12):
            caption, page = wizard_page(p)
            pages.append((caption, page))
            press_each_button(p, caption, skip=moves)
            nxt = [e for e in p.entries() if e.kind == "button" and e.id == 12324 and e.enabled]
            if not nxt:
                break
            p.press(nxt[0])
            p.wait(lambda: wizard_page(p)[1] != page, f"the page after {page!r}")
            if len(pages) == 1:
                # Back and Next, ten times of ten each, between the first two pages.
                for _ in range(TIMES):
                    p.click("button", "< Back", wizard_page(p)[0])
                    p.wait(lambda: wizard_page(p)[1] == page, "the first page again")
                    p.click("button", "Next >", wizard_page(p)[0])
                    p.wait(lambda: wizard_page(p)[1] != page, f"the page after {page!r} again")
        print("        pages:", pages, file=p.log, flush=True)
        if len(pages) < 3:
            raise Failure(f"Next went through only {pages}")
        p.click("button", "< Back", wizard_page(p)[0])
        p.wait(lambda: wizard_page(p)[1] == pages[-2][1], "the page before")
        p.click("button", "Cancel", wizard_page(p)[0])
        p.ended()
        ends_each_time(p, "Power Calculator", ("Cancel",), TIMES - 1)
        # The last page's Exit ends it, ten times of ten.
        for _ in range(TIMES):
            p.start()
            p.window("Power Calculator")
            p.click("radio", "TWL 83")
            p.wait(lambda: p.find("radio", "TWL 83").checked, "the TWL 83 choice")
            for _ in range(len(pages) - 1):
                page = wizard_page(p)[1]
                p.press(p.find("button", id=12324))
                p.wait(lambda: wizard_page(p)[1] != page, f"the page after {page!r}")
            p.click("button", "Exit", wizard_page(p)[0])
            p.ended()
    finally:
        p.stop()


@scenario
def recorder_plotter(name):
    """The recorder plotter: its Configure Plot dialog above the main window
    at the start, a data file from the recent-file list plotted, the plot's
    print preview, the tool bar's pictures and buttons, its menus, About."""
    p = Program("Plot83Dev", name)
    try:
        data = plotter_recent_file(p)
        p.start()
        main = "Plot83  Tarnwell Electronics, Inc."
        p.window(main)
        p.window("Configure Plot")
        p.until(lambda: active_window() == "Configure Plot", 0.5)
        if active_window() != "Configure Plot":
            p.fail(f"the Configure Plot dialog is not in front: {active_window()!r} is")
        p.click("button", "Cancel", "Configure Plot")
        p.gone("Configure Plot")
        plotter_preview(p, main, data)
        tools = [e for e in p.entries() if e.kind == "tool"]
        numbered = [e.text for e in tools if e.text.isdigit()]
        if numbered:
            raise Failure(f"tool buttons show command numbers: {numbered}")
        press_each_tool(p, main)
        menus(p, main)
        about_box(p, "Help", "About Plot83...", "About Plot83")
        choose_each_menu_item(p, main)
        p.menu("File", "Exit", main)
        p.ended()
    finally:
        p.stop()


def plotter_recent_file(p):
    """A TWL 83 export in the scenario's folder, put first in the recorder
    plotter's recent-file list (its profile, as a run that opened it left
    it); its path."""
    data = p.file("cast.asc")
    with open(data, "w", newline="") as f:
        for i in range(90):
            f.write(f"{10 + i / 10 + 2 * math.sin(i / 5):8.4f}, {100.0 + i:8.3f}, 25 Jan 1998, "
                    f"{8 + i // 60:02d}:{i % 60:02d}:00\r\n")
    profile = os.path.join(p.env["HOME"], ".config")
    os.makedirs(profile, exist_ok=True)
    with open(os.path.join(profile, "Plot83Dev.ini"), "w", newline="") as f:
        f.write(f"[Recent File List]\r\nITEM_1={data}\r\n")
    return data


def series_pixels(entry):
    """The pixels of the plotter's two series colours, pure red and pure
    blue, on the screen in the rectangle of `entry`; and the white ones."""
    from PIL import ImageGrab
    box = (max(entry.x, 0), max(entry.y, 0), entry.x + entry.w, entry.y + entry.h)
    pixels = list(ImageGrab.grab(xdisplay=display()).crop(box).convert("RGB").getdata())
    return pixels.count((255, 0, 0)), pixels.count((0, 0, 255)), pixels.count((255, 255, 255))


def plotter_preview(p, main, data):
    """The recent file chosen from the File menu is plotted in the main
    window; Print Preview shows its page (white, with both series) over the
    main window, zooms in, moves the page by the arrow keys, and Close takes
    it away."""
    view = p.find("surface", id=59648, window=main)
    red, blue, _ = series_pixels(view)
    p.menu("File", f"1 {data}", main)
    plotted = p.wait(lambda: (lambda c: c if c[0] > red + 200 and c[1] > blue + 200 else None)(series_pixels(view)),
                     "the recent file plotted in the main window")
    print(f"        {main}: the recent file plotted, {plotted[:2]} red and blue pixels", file=p.log, flush=True)
    p.menu("File", "Print Preview", main)
    p.window("Print Preview")
    page = p.find("surface", id=59648, window="Print Preview")
    shown = p.wait(lambda: (lambda c: c if min(c[:2]) > 150 and c[2] > page.w * page.h // 5 else None)(
        series_pixels(page)), "the page with both series in the preview")
    print(f"        Print Preview: {shown} red, blue and white pixels", file=p.log, flush=True)
    if p.find("window", main).enabled:
        raise Failure("the main window takes input while its preview is open")
    p.click("tool", "Zoom In", "Print Preview")
    zoomed = p.wait(lambda: (lambda c: c if c != shown else None)(
        series_pixels(p.find("surface", id=59648, window="Print Preview"))), "the page zoomed in")
    # The arrow keys move the larger page in the window.
    p.key("Right")
    p.key("Down")
    p.wait(lambda: series_pixels(p.find("surface", id=59648, window="Print Preview")) != zoomed,
           "the zoomed page moved by the arrow keys")
    p.click("tool", "Close", "Print Preview")
    p.gone("Print Preview")
    p.wait(lambda: p.find("window", main).enabled, "the main window taking input again")


def simulated_cast(p, depth=2, rate=None):
    """SimulateCast's files for a short cast of a TWL 264plus in the scenario's
    folder: cast.hex, .hdr and .xmlcon; their stem. `rate`: metres a second
    down and up."""
    base = p.file("cast")
    subprocess.run([os.path.join(BIN, "SimulateCast"), "--type", "8", "--out", base, "--depth", str(depth)]
                   + (["--rate", str(rate)] if rate else []), check=True, stdout=subprocess.DEVNULL, env=p.env)
    return base


def castview_setup(p, base):
    """Castview's default program setup naming the cast's configuration and
    data file (a setup must name a configuration Castview can read)."""
    with open(os.path.join(SOURCES, "castview/hub/tests/golden/default.psa"), encoding="utf-8", newline="") as f:
        setup = f.read()
    data_file = '<DataFilePath value="&lt;none selected&gt;" />'
    setup = setup.replace(data_file, data_file + f'\r\n    <ConfigurationFilePath value="{base}.xmlcon" />', 1)
    setup = setup.replace('<PlaybackFilePath value="&lt;none selected&gt;" />', f'<PlaybackFilePath value="{base}.hex" />')
    path = p.file("setup.psa")
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write(setup)
    return path


def titled(p, start, what=None):
    """The title of the window whose title starts with `start` (Castview's
    carry the setup's path and a mark of its change)."""
    return p.wait(lambda: [w for w in p.windows() if w.startswith(start)], what or f"the window {start!r}")[0]


def sheet_pages(p, title, sheet_buttons, times=2):
    """Every page of the property sheet `title` by its tab, each button of
    the page pressed `times` times (those of the sheet, `sheet_buttons`, on
    the first page only); OK and Cancel are left for the caller."""
    tabs = [e.plain for e in p.entries() if e.kind == "tab" and e.window == title]
    if not tabs:
        p.shoot()
        raise Failure(f"{title!r} shows no tabs")
    for n, tab in enumerate(tabs):
        p.click("tab", tab, title)
        p.wait(lambda: p.find("tab", tab, title).checked, f"the {tab} page")
        press_each_button(p, title, ("OK", "Cancel") + (tuple(sheet_buttons) if n else ()), times)
    print(f"        {title}: pages {tabs}", file=p.log, flush=True)


def close_about_box(p):
    """The About box a command opened (its title names the program): OK closes it."""
    box = titled(p, "About", "the About box")
    p.window(box)
    p.click("button", "OK", box)
    p.gone(box)


def setup_holds(setup, line, what):
    """The program setup saved at the exit holds `line`, the change made by hand."""
    with open(setup, encoding="utf-8", errors="replace") as f:
        if line not in f.read():
            raise Failure(f"the setup saved at the exit does not hold {what}")


def screen_size():
    """The width and height of the screen, in pixels."""
    r = subprocess.run(["xdotool", "getdisplaygeometry"], capture_output=True, text=True, env=on_display())
    width, height = map(int, r.stdout.split())
    return width, height


def on_screen(entry):
    """The middle of `entry` is on the screen (where a hand can press it)."""
    x, y = entry.centre()
    width, height = screen_size()
    return 0 <= x < width and 0 <= y < height


def wholly_on_screen(entry):
    """All of `entry` is on the screen (a text can be read to its end)."""
    width, height = screen_size()
    return entry.x >= 0 and entry.y >= 0 and entry.x + entry.w <= width and entry.y + entry.h <= height


def close_sheet(p, sheet, button):
    """The property sheet `sheet` closed by its `button`, OK or Cancel; on a
    sheet wider than the screen, whose buttons are out of reach, by the key
    that presses that button."""
    entry = p.find("button", button, sheet)
    if on_screen(entry):
        p.press(entry)
    else:
        key = {"OK": "Return", "Cancel": "Escape"}[button]
        print(f"        {sheet}: {button} is off the screen at {entry}; pressed by {key}", file=p.log, flush=True)
        p.key(key)
    p.gone(sheet)


def castview_main(p):
    return titled(p, "Castview - ", "Castview's main window")


@scenario
def castview(name):
    """Castview on a setup naming a simulated cast: Configure Inputs and
    Configure Outputs page by page and their buttons, closed by Cancel; a
    fixed display window added through the Display menu with a variable;
    the playback sheet's Start plays the cast to its end, as the status line
    says; the tiles, About, and File's Exit answering the save question
    keeps the display in the setup. The same setup played unattended plays
    the file and ends well."""
    p = Program("Castview", name)
    base = simulated_cast(p)
    setup = castview_setup(p, base)
    try:
        p.start("/p=" + setup)
        # The title may gain the setup's change mark as the displays take
        # their places: read once it has settled.
        p.window("Castview - ", prefix=True)
        # On a real screen the start-up may mark the setup changed as the
        # displays take their places: given the time to, before the title is read.
        p.until(lambda: castview_main(p).endswith("* "), 3.0)
        main = castview_main(p)
        for command in ("Configure Inputs...", "Configure Outputs..."):
            marked_before = main.endswith("* ")
            p.press(p.find("menubar", command, main))
            sheet = titled(p, command.rstrip("."))
            p.window(sheet)
            sheet_pages(p, sheet, ("Help", "Report"))
            close_sheet(p, sheet, "Cancel")
            main = castview_main(p)
            if main.endswith("* ") and not marked_before:
                raise Failure(f"cancelling {command!r} marked the setup changed: {main!r}")
        # A fixed display with the tree's last variable (the tree all expanded).
        p.menu("Display", "Add New Fixed Display Window...", main)
        display = "Fixed Display 1"
        p.window(display)
        p.click("button", "Expand All", display)
        tree = p.find("tree", window=display)
        p.press(Entry(["tree", "-1", f"{tree.x + 40} {tree.y + 2} 1 14", "1", "0"], display))
        p.key("End")
        p.click("button", "Add", display)
        p.click("button", "OK", display)
        # The dialog gives way to the display window of its name: a grid of a line.
        p.wait(lambda: [e for e in p.entries() if e.kind == "grid" and e.window == display and e.h < 100],
               "the fixed display window")
        main = castview_main(p)
        if not main.endswith("* "):
            raise Failure(f"the added display did not mark the setup changed: {main!r}")
        p.menu("Archived Data", "Start...", main)
        playback = "Playback Archived Data"
        p.window(playback)
        shown = p.find("edit", id=13155, window=playback).text
        if shown != base + ".hex":
            raise Failure(f"the playback sheet offers {shown!r}, not the setup's {base}.hex")
        p.click("button", "Start", playback)
        p.gone(playback)
        p.wait(lambda: [e for e in p.entries() if e.kind == "surface" and e.id == 1057
                        and e.text == "Playback completed: cast.hex"], "the status line's end of the playback", 30)
        p.find("window", display)
        # The tiles move the display (on the screen too) and size it to the main window's area.
        first = p.find("window", display)
        for tiles in ("Horizontal Tiles", "Vertical Tiles", "Cascade"):
            p.menu("Display", tiles, castview_main(p))
            frame = p.wait(lambda: (lambda f: f if (f.x, f.y) != (first.x, first.y) else None)(p.find("window", display)),
                           f"the display moved by {tiles}")
            area = p.find("surface", id=59648, window=castview_main(p))
            if frame.x < 0 or frame.y < 0 or frame.w > area.w + 8 or frame.h > area.h + 40:
                p.shoot()
                raise Failure(f"{tiles} put the display at {frame}, off the screen or larger than the area {area}")
        p.menu("Help", "About Castview...", castview_main(p))
        close_about_box(p)
        p.menu("File", "Exit", castview_main(p))
        question = "Castview - shutting down"
        p.window(question)
        p.click("button", "Yes", question)
        p.ended(20)
    finally:
        p.stop()
    setup_holds(setup, '<DisplaySettings Size="1" >', "the fixed display")
    # The same setup played unattended (as a batch does): the whole file, and a good end.
    r = headless("Castview", "/aa=" + setup, f"/c={base}.xmlcon", f"/i={base}.hex", env=p.env)
    if r.returncode != 0:
        raise Failure(f"the unattended playback failed: {r.returncode} {r.stderr}")
    log = os.path.join(p.local, "Tarnwell", "Castview", "CVLog.txt")
    with open(log, encoding="latin-1") as f:
        played = f.read().count(f"Playing back {base}.hex.")
    if played < 2:
        raise Failure(f"the log names the playback of {base}.hex {played} times, not for both runs")


@scenario
def castview_open_example(name):
    """Castview running on one setup opens a copy of the example setup
    docs/examples/castview-cast.psa, which names its configuration by its
    bare name beside it: the title names the example, Configure Inputs shows
    the example's configuration in place of the ship's, and Save Setup File
    As writes that configuration by its full path."""
    p = Program("Castview", name)
    base = simulated_cast(p)
    setup = castview_setup(p, base)
    # Castview runs on the ship's configuration, of another name than the example's.
    ship = p.file("ship.xmlcon")
    shutil.copy(base + ".xmlcon", ship)
    with open(setup, encoding="utf-8", newline="") as f:
        text = f.read().replace(f'<ConfigurationFilePath value="{base}.xmlcon" />', f'<ConfigurationFilePath value="{ship}" />')
    with open(setup, "w", encoding="utf-8", newline="") as f:
        f.write(text)
    cruise = p.file("cruise")
    os.makedirs(cruise)
    example = os.path.join(cruise, "castview-cast.psa")
    shutil.copy(os.path.join(SOURCES, "docs/examples/castview-cast.psa"), example)
    configuration = os.path.join(cruise, "cast.xmlcon")
    shutil.copy(base + ".xmlcon", configuration)
    saved = p.file("saved.psa")
    try:
        p.start("/p=" + setup)
        p.window("Castview - ", prefix=True)
        before = set(p.windows())
        p.menu("File", "Open Setup File...", castview_main(p))
        p.wait(lambda: [w for w in p.windows() if w not in before], "the Open Setup File dialog")
        p.type(example)
        p.key("Return")
        # The start-up may have marked the setup changed: its changes are not kept.
        shown = p.wait(lambda: [w for w in p.windows() if w == "Castview" or "castview-cast.psa" in w],
                       "the question or the example's title")[0]
        if shown == "Castview":
            p.click("button", "No", shown)
        p.wait(lambda: [w for w in p.windows() if w.startswith("Castview - ") and "castview-cast.psa" in w],
               "the example's title")
        p.press(p.find("menubar", "Configure Inputs...", castview_main(p)))
        sheet = titled(p, "Configure Inputs")
        p.wait(lambda: [e for e in p.entries() if e.window == sheet and e.kind == "grid"
                        and "Configuration file opened | cast.xmlcon /" in e.text], "Configure Inputs showing cast.xmlcon")
        p.key("Escape")
        p.gone(sheet)
        before = set(p.windows())
        p.menu("File", "Save Setup File As...", castview_main(p))
        p.wait(lambda: [w for w in p.windows() if w not in before], "the Save Setup File As dialog")
        p.type(saved)
        p.key("Return")
        p.wait(lambda: [w for w in p.windows() if w.startswith("Castview - ") and "saved.psa" in w], "the saved setup's title")
        setup_holds(saved, f'<ConfigurationFilePath value="{configuration}" />', "the example's configuration")
        p.menu("File", "Exit", castview_main(p))
        p.ended(20)
    finally:
        p.stop()


def children_of(pid):
    """The processes whose parent is `pid`."""
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                stat = f.read()
        except OSError:
            continue
        fields = stat[stat.rfind(")") + 2:].split()
        if len(fields) > 1 and int(fields[1]) == pid:
            found.append(int(entry))
    return found


def real_time_setup(p, base, archive, acquisition="Rate=realtime\n"):
    """castview_setup for a real-time cast archived to `archive`, no header
    asked at the start; CastviewAcq takes its source and pace from
    `acquisition` (its settings file, named in the environment)."""
    path = castview_setup(p, base)
    with open(path, encoding="utf-8", newline="") as f:
        setup = f.read()
    setup = setup.replace('<DataFilePath value="&lt;none selected&gt;" />', f'<DataFilePath value="{archive}" />', 1)
    setup = setup.replace('<HeaderForm HeaderChoice="1" />', '<HeaderForm HeaderChoice="0" />', 1)
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write(setup)
    settings = p.file("acq.ini")
    with open(settings, "w") as f:
        f.write(acquisition)
    p.env["CASTVIEWACQ_SETTINGS"] = settings
    return path


def start_real_time_cast(p, main):
    """Real-Time Data's Start..., its dialog's Start pressed."""
    p.menu("Real-Time Data", "Start...", main)
    dialog = "Start Real-Time Data Acquisition"
    p.window(dialog)
    p.click("button", "Start", dialog)
    p.gone(dialog)


@scenario
def castview_acquisition_end(name):
    """Castview on a real-time cast of a simulated TWL 264plus (CastviewAcq
    its child): once the scans come, CastviewAcq is killed; Castview says so
    in a box and on its status line, and offers Real-Time Data's Start again
    once the box is closed by its OK."""
    p = Program("Castview", name)
    base = simulated_cast(p)
    archive = p.file("rt.hex")
    setup = real_time_setup(p, base, archive)
    told = "CastviewAcq.exe has shut down."
    try:
        p.start("/p=" + setup)
        main = castview_main(p)
        p.window(main)
        start_real_time_cast(p, main)
        p.wait(lambda: os.path.exists(archive) and os.path.getsize(archive) > 5000, "the archived scans", 30)
        acquisition = p.wait(lambda: children_of(p.process.pid), "Castview's CastviewAcq")
        os.kill(acquisition[0], signal.SIGKILL)
        # The box (captioned "Castview", as the main window is not), and the status line.
        p.window("Castview", 15)
        p.wait(lambda: [e for e in p.entries() if e.kind == "surface" and e.id == 1057 and told in e.text],
               "the status line's text")
        p.press(p.find("menubar", "Real-Time Data", castview_main(p)))
        if p.find("item", "Start...").enabled:
            p.shoot()
            raise Failure("Start... is offered while the box telling the end is open")
        p.key("Escape")
        p.wait(lambda: not [e for e in p.entries() if e.kind == "popup"], "the menu closing")
        p.click("button", "OK", "Castview")
        p.gone("Castview")
        p.press(p.find("menubar", "Real-Time Data", castview_main(p)))
        p.wait(lambda: p.find("item", "Start...").enabled, "Start... offered again")
        p.key("Escape")
        p.wait(lambda: not [e for e in p.entries() if e.kind == "popup"], "the menu closing")
        before = set(p.windows())
        p.menu("File", "Exit", castview_main(p))
        question = p.wait(lambda: [w for w in p.windows() if w not in before] or (p.process.poll() is not None and ["-"]),
                          "the save question")[0]
        if question != "-":
            p.window(question)
            p.click("button", "No", question)
        p.ended(20)
    finally:
        p.stop()


@scenario
def castview_remote(name):
    """Castview Remote: its menus; TCP/IP Ports opened and cancelled ten
    times, then a port typed and OK; the Data Source dialog's choices and
    buttons, cancelled; each option's check mark turned over and back; every
    other item of the menus; About; File's Exit answering the save question
    keeps the typed port in the setup, as the window's title said."""
    p = Program("CastviewRem", name)
    ports, source = "TCP/IP Ports", "Select Data Source"
    try:
        p.start()
        main = titled(p, "Castview Remote - ", "Castview Remote's main window")
        p.window(main)
        setup = main[len("Castview Remote - "):].rstrip()
        menus(p, main, skip=(ports,))
        for _ in range(TIMES):
            p.press(p.find("menubar", ports, main))
            p.window(ports)
            p.click("button", "Cancel", ports)
            p.gone(ports)
        p.press(p.find("menubar", ports, main))
        p.window(ports)
        press_each_button(p, ports, ("OK", "Cancel"), 2)
        port = p.find("edit", id=1137, window=ports)
        p.press(port)
        p.key("End", *["BackSpace"] * 8)
        p.type("50123")
        p.wait(lambda: p.find("edit", id=1137, window=ports).text == "50123", "the typed port")
        p.click("button", "OK", ports)
        p.gone(ports)
        main = p.wait(lambda: [w for w in p.windows() if w == f"Castview Remote - {setup}* "],
                      "the title's mark of the changed setup")[0]
        p.menu("Data", "Data Source...", main)
        p.window(source)
        p.click("radio", "Via Shared File", source)
        p.wait(lambda: p.find("button", "Select Path", source).enabled, "the shared file's Select Path")
        press_each_button(p, source, ("OK", "Cancel"), 2)
        p.click("radio", id=1172, window=source)
        p.wait(lambda: not p.find("button", "Select Path", source).enabled, "the TCP/IP choice")
        p.click("button", "Cancel", source)
        p.gone(source)
        # The options with a check mark that are offered (some are greyed while no display shows).
        p.press(p.find("menubar", "Options", main))
        options = [e.plain for e in p.wait(lambda: [e for e in p.entries() if e.kind == "item"], "the Options menu")
                   if e.enabled and not e.plain.endswith("...")]
        p.key("Escape")
        p.wait(lambda: not [e for e in p.entries() if e.kind == "popup"], "the Options menu closing")
        print(f"        options turned over: {options}", file=p.log, flush=True)
        for option in options:
            toggled_option(p, main, option)
        # Whatever else the menus offer (the bar's own command, the options and Exit done
        # above; saving and restoring the setup below, as they change the title).
        keeping = ("Save Setup File", "Restore Setup File")
        choose_each_menu_item(p, main, skip=(ports, "Data Source...") + tuple(options) + keeping)
        p.press(p.find("menubar", "File", main))
        if p.find("item", "Save Setup File").enabled:
            p.press(p.find("item", "Save Setup File"))
            main = p.wait(lambda: [w for w in p.windows() if w == f"Castview Remote - {setup} "], "the saved title")[0]
            setup_holds(setup, '<RemoteProcessedDataPort value="50123" />', "the port typed in TCP/IP Ports")
        else:
            p.key("Escape")
            p.wait(lambda: not [e for e in p.entries() if e.kind == "popup"], "the File menu closing")
        # About, once it is offered: its box, closed by OK.
        p.press(p.find("menubar", "Help", main))
        if p.find("item", "About Castview Remote...").enabled:
            p.press(p.find("item", "About Castview Remote..."))
            close_about_box(p)
        else:
            print("        About Castview Remote... is greyed", file=p.log, flush=True)
            p.key("Escape")
            p.wait(lambda: not [e for e in p.entries() if e.kind == "popup"], "the Help menu closing")
        before = set(p.windows())
        p.menu("File", "Exit", main)
        # The question of a changed setup, whatever its title: Yes keeps the change.
        question = p.wait(lambda: [w for w in p.windows() if w not in before] or (p.process.poll() is not None and ["-"]),
                          "the save question")[0]
        if question != "-":
            p.window(question)
            p.click("button", "Yes", question)
        p.ended(20)
    finally:
        p.stop()
    setup_holds(setup, '<RemoteProcessedDataPort value="50123" />', "the port typed in TCP/IP Ports")


def free_port():
    """A TCP port of 127.0.0.1 that nothing listens on now."""
    import socket
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def grid_rows(entry):
    """The cells of a grid as its last paint drew them, row by row."""
    return [row.split(" | ") for row in entry.text.split(" / ")] if entry.text else []


def grid_value(p, window, name):
    """The number a display grid of `window` shows beside the variable
    `name` (None while it shows none)."""
    for grid in [e for e in p.entries() if e.kind == "grid" and e.window == window]:
        for row in grid_rows(grid):
            for i, cell in enumerate(row[:-1]):
                if cell.strip().startswith(name):
                    try:
                        return float(row[i + 1])
                    except ValueError:
                        return None
    return None


def tree_node(p, window, text):
    """The item `text` of the tree of `window`, in sight, where it stays (a
    tree just opened out may still be scrolling)."""
    def steady():
        first = p.find("node", text, window)
        time.sleep(0.3)
        again = p.find("node", text, window)
        return again if (again.x, again.y) == (first.x, first.y) else None
    return p.wait(steady, f"the item {text!r} of {window!r} in place")


def add_fixed_display(p, main_of, variable, walked=False, on_frame=False):
    """Display's Add New Fixed Display Window of the main window `main_of()`
    names, with the tree's `variable` (the tree all expanded, the item
    clicked, Add, OK); the display's title. `walked`: the tree walked with
    the keys first, and the item added by a double click on it. `on_frame`:
    the dialog opens on the main window's frame."""
    before = set(p.windows())
    p.menu("Display", "Add New Fixed Display Window...", main_of())
    dialog = p.wait(lambda: [w for w in p.windows() if w.startswith("Fixed Display") and w not in before],
                    "the fixed display's dialog")[0]
    p.window(dialog)
    if on_frame:
        opens_on(p, dialog, main_of)
    if walked:
        print(f"        {dialog}: tree walked to {walk_tree(p, dialog)}", file=p.log, flush=True)
    p.click("button", "Expand All", dialog)
    p.press(tree_node(p, dialog, variable))
    p.wait(lambda: tree_node(p, dialog, variable).checked, f"{variable} the tree's current item")
    if walked:
        p.double_click(*tree_node(p, dialog, variable).centre())
        p.wait(lambda: variable in p.find("grid", window=dialog).text, f"the double-clicked {variable} added")
    else:
        p.click("button", "Add", dialog)
    p.click("button", "OK", dialog)
    p.wait(lambda: [e for e in p.entries() if e.kind == "grid" and e.window == dialog and e.h < 100],
           "the fixed display window")
    return dialog


def published_setup(p, base, archive, port, command_port=None, status_port=None):
    """real_time_setup whose converted data go out over TCP as XML on
    `port` (the scan count, the pressure, the temperature and the
    salinity), with a sampler of 12 bottles fired remotely on the two
    bottle-fire ports (the default ones where none are given)."""
    path = real_time_setup(p, base, archive)
    with open(path, encoding="utf-8", newline="") as f:
        setup = f.read()

    def variable(index, calc, unit, digits):
        return (f'          <Variable index="{index}" >\r\n            <CalcID value="{calc}" />\r\n'
                f'            <Calc >\r\n              <UnitID value="{unit}" />\r\n              <Ordinal value="0" />\r\n'
                f'            </Calc>\r\n            <DecimalDigits value="{digits}" />\r\n          </Variable>\r\n')

    socket_output = ('<OutputConvertedDataToSocket value="1" />\r\n        <FormatXML value="1" />\r\n'
                     '        <SecondsBetweenUpdates value="0.000000" />\r\n        <ArrayOfVariables Size="4" >\r\n'
                     + variable(0, 72, -1, 0) + variable(1, 67, 3, 3) + variable(2, 81, 6, 4) + variable(3, 70, 49, 4)
                     + '        </ArrayOfVariables>')
    changes = [
        ('<OutputConvertedDataToSocket value="0" />\r\n        <FormatXML value="0" />\r\n'
         '        <SecondsBetweenUpdates value="0.000000" />\r\n        <ArrayOfVariables Size="0" />', socket_output),
        ('<EnableSelectedOutputs value="0" />', '<EnableSelectedOutputs value="1" />'),
        ('<RemoteProcessedDataPort value="49161" />', f'<RemoteProcessedDataPort value="{port}" />'),
        ('<WaterSamplerConfiguration Type="0"', '<WaterSamplerConfiguration Type="5"'),
        ('EnableRemoteFiring="0"', 'EnableRemoteFiring="1"'),
    ]
    if command_port:
        changes += [
            ('<RemoteBottleFireCommandPort value="49167" />', f'<RemoteBottleFireCommandPort value="{command_port}" />'),
            ('<RemoteBottleFireStatusPort value="49168" />', f'<RemoteBottleFireStatusPort value="{status_port}" />'),
        ]
    for old, new in changes:
        if old not in setup:
            raise Failure(f"Castview's default setup has no {old!r}")
        setup = setup.replace(old, new, 1)
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write(setup)
    return path


def status_line(p, id=1057):
    """The text of a status window's line (the data source's, by default)."""
    lines = [e for e in p.entries() if e.kind in ("surface", "label") and e.id == id]
    return lines[0].text if lines else None


def type_into(p, window, id, text):
    """`text` typed over what the edit `id` of `window` holds."""
    p.press(p.find("edit", id=id, window=window))
    p.key("End", *["BackSpace"] * 12)
    p.type(text)
    p.wait(lambda: p.find("edit", id=id, window=window).text == text, f"{text!r} in the edit {id}")


def remote_ports(r, main, port, command_port=None, status_port=None, on_frame=False):
    """TCP/IP Ports of CastviewRem: the data port (and the bottle-fire
    ports) typed, OK. `on_frame`: the dialog opens on the main window's frame."""
    dialog = "TCP/IP Ports"
    r.press(r.find("menubar", dialog, main))
    r.window(dialog)
    if on_frame:
        opens_on(r, dialog, lambda: remote_main(r))
    type_into(r, dialog, 1137, str(port))
    if command_port:
        type_into(r, dialog, 1133, str(command_port))
        type_into(r, dialog, 1138, str(status_port))
    r.click("button", "OK", dialog)
    r.gone(dialog)


def x_window(p, title):
    """The X window of `p`'s window `title`."""
    def look():
        r = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(p.process.pid)],
                           capture_output=True, text=True, env=on_display())
        for wid in r.stdout.split():
            name = subprocess.run(["xdotool", "getwindowname", wid], capture_output=True, text=True, env=on_display())
            if name.stdout.rstrip("\n") == title:
                return wid
        return None
    return p.wait(look, f"the X window of {title!r}")


def place(p, title, x, y, width, height):
    """The window `title` moved and sized by the window manager, as a hand
    does on its frame; the window's new place as the screen map shows it
    (found by the start of its title, which may follow its width)."""
    wid = x_window(p, title)
    xdotool("windowmove", wid, x, y, "windowsize", wid, width, height)
    start = " ".join(title.split()[:3])

    def sized():
        for f in p.entries():
            if f.kind == "window" and f.text.startswith(start) and abs(f.w - width) < 20 and abs(f.h - height) < 40:
                return f
        return None
    return p.wait(sized, f"{title!r} at its new size")


def x_rectangle(p, title):
    """Where the X server has the window `title` of `p` (its client area):
    x, y, width, height."""
    info = subprocess.run(["xwininfo", "-id", x_window(p, title)], capture_output=True, text=True,
                          env=on_display()).stdout
    return tuple(int(re.search(rf"{name}:\s+(-?\d+)", info).group(1))
                 for name in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"))


def opens_on(p, title, frame_of):
    """The window `title` of `p` lies on its own program's frame, the main
    window `frame_of()` names, wherever that was moved: its middle on the
    frame, as the X server has them. Its rectangle."""
    def on_frame():
        x, y, w, h = x_rectangle(p, title)
        fx, fy, fw, fh = x_rectangle(p, frame_of())
        return (x, y, w, h) if fx <= x + w // 2 < fx + fw and fy <= y + h // 2 < fy + fh else None
    found = p.until(on_frame, 5)
    if not found:
        p.fail(f"{title!r} opens at {x_rectangle(p, title)}, not on its frame at {x_rectangle(p, frame_of())}")
    print(f"        {title}: at {found}, on its frame", file=p.log, flush=True)
    return found


def minimise_and_restore(p, main, displays):
    """The main window `main` minimised by the window manager (its title
    bar's button): its display windows go with it; activated again, as from a
    task list, it comes back with them."""
    wid = x_window(p, main)
    xdotool("windowminimize", wid)
    p.wait(lambda: not [w for w in p.windows() if w in displays], f"{displays} gone with the minimised {main!r}")
    p.settle(0.5)
    xdotool("windowactivate", "--sync", wid)
    p.wait(lambda: all(w in p.windows() for w in displays), f"{displays} back with the restored {main!r}")
    print(f"        {main}: minimised and restored with {displays}", file=p.log, flush=True)


def remote_main(r):
    return titled(r, "Castview Remote - ", "Castview Remote's main window")


def bottle_log_records(path):
    """The bottle positions of a bottle log's firing records (fire order,
    position, time, first and last scan)."""
    if not os.path.exists(path):
        return []
    with open(path, encoding="latin-1") as f:
        records = [line.split(",") for line in f.read().splitlines()[2:]]
    return [int(r[1]) for r in records if len(r) == 5 and r[1].strip().isdigit()]


def add_remote_plot(r, axes, ts=False):
    """CastviewRem's Display > Add New Plot Display Window...: the setup
    sheet opens without an instrument configuration, on CastviewRem's frame;
    a TS plot when `ts`; each (tab, item, maximum[, minimum]) of `axes`
    takes the item-th variable the tab's Select Variable... lists of those
    Castview sends, and the axis's range typed; OK makes the plot. Its
    window's title."""
    before = set(r.windows())
    r.menu("Display", "Add New Plot Display Window...", remote_main(r))
    sheet = r.wait(lambda: [w for w in r.windows() if w.startswith("Plot Display") and w not in before],
                   "the plot setup sheet")[0]
    r.window(sheet)
    opens_on(r, sheet, lambda: remote_main(r))
    if ts:
        choose_in_list(r, r.find("combo", id=1000, window=sheet), "End", "TS Plot")
    for tab, item, maximum, *minimum in axes:
        r.click("tab", tab, sheet)
        r.wait(lambda: r.find("tab", tab, sheet).checked, f"the {tab} page")
        r.click("button", "Select Variable...", sheet)
        dialog = "Select a Variable From the List"
        r.window(dialog)
        node = r.wait(lambda: (lambda nodes: nodes[item] if len(nodes) > item else None)(
            [e for e in r.entries() if e.kind == "node" and e.window == dialog]), f"the variable {item} sent")
        r.press(node)
        r.wait(lambda: r.find("node", node.text, dialog).checked, f"{node.text} chosen")
        r.click("button", "OK", dialog)
        r.gone(dialog)
        r.wait(lambda: [e for e in r.entries() if e.window == sheet and e.kind == "edit" and e.text == node.plain],
               f"{node.plain} on the {tab} page")
        type_into(r, sheet, 1038, str(maximum))
        for low in minimum:
            type_into(r, sheet, 1037, str(low))
    r.click("button", "OK", sheet)
    r.gone(sheet)
    # The plot's title, padded for its tool bar, begins with the sheet's.
    return r.wait(lambda: [w for w in r.windows() if w.startswith(sheet) and w != sheet], "the plot window")[0]


def display_follows_its_frame(r, display):
    """Castview Remote moved down by the person takes its display `display`
    along, by as much; the display moved by the person stays where it was
    put when Castview Remote is raised."""
    frame, was = x_rectangle(r, remote_main(r)), x_rectangle(r, display)
    place(r, remote_main(r), 645, 80, 630, 700)

    def followed():
        moved = x_rectangle(r, remote_main(r))
        now = x_rectangle(r, display)
        offset = (moved[0] - frame[0], moved[1] - frame[1])
        return offset[1] > 0 and (now[0] - was[0], now[1] - was[1]) == offset and now
    along = r.until(followed, 5)
    if not along:
        r.fail(f"{display!r} at {x_rectangle(r, display)} after its frame moved from {frame} to "
               f"{x_rectangle(r, remote_main(r))} (it was at {was})")
    xdotool("windowmove", x_window(r, display), along[0] + 60, along[1] + 120)
    r.wait(lambda: x_rectangle(r, display) != along, f"{display!r} moved by the person")
    r.settle(0.5)
    there = x_rectangle(r, display)
    xdotool("windowactivate", "--sync", x_window(r, remote_main(r)))
    r.settle(1)
    if x_rectangle(r, display) != there:
        r.fail(f"{display!r} went from {there} to {x_rectangle(r, display)} when Castview Remote was raised")
    print(f"        {display}: followed its frame, stayed at {there} when it was raised", file=r.log, flush=True)


def castview_with_remote(name, fire_ports_in_setup=True):
    """Castview and Castview Remote for the scenario `name`, not started:
    Castview's setup publishing a real-time cast of a simulated TWL 264plus
    (archived to rt.hex) on free ports of its own; the setup, the archive
    and the data, bottle-fire command and status ports. Not
    `fire_ports_in_setup`: the setup keeps the default bottle-fire ports,
    the two free ones returned are for the person to set."""
    p = Program("Castview", name)
    r = Program("CastviewRem", name + "-remote")
    base = simulated_cast(p, depth=30)
    archive = p.file("rt.hex")
    ports = free_port(), free_port(), free_port()
    setup = published_setup(p, base, archive, *(ports if fire_ports_in_setup else ports[:1]))
    return p, r, setup, archive, ports


def set_fire_ports(p, command_port, status_port):
    """Castview's Configure Outputs, TCP/IP Ports page: the remote
    bottle-fire ports, shown at their defaults, typed over with
    `command_port` and `status_port`, OK."""
    p.press(p.find("menubar", "Configure Outputs...", castview_main(p)))
    sheet = titled(p, "Configure Outputs")
    p.window(sheet)
    tab = "TCP/IP Ports"
    p.click("tab", tab, sheet)
    p.wait(lambda: p.find("tab", tab, sheet).checked, f"the {tab} page")
    for edit, default, wanted in ((13107, "49167", command_port), (13109, "49168", status_port)):
        p.wait(lambda: p.find("edit", id=edit, window=sheet).text == default, f"the default port {default} shown")
        type_into(p, sheet, edit, str(wanted))
    close_sheet(p, sheet, "OK")


def remote_beside_castview(p, r):
    """Castview Remote started beside the running Castview, side by side as
    on a ship's console, its status window open and telling it is not
    connected; its main window's title."""
    r.start()
    r.window(remote_main(r))
    place(p, castview_main(p), 0, 30, 630, 700)
    # Moved, the setup has changed: the title says so.
    place(r, remote_main(r), 645, 30, 630, 700)
    r.menu("Display", "Status", remote_main(r))
    r.wait(lambda: status_line(r) == "Data Source: not connected.", "the status window's data source line")
    return remote_main(r)


def connect_remote(r, port):
    """Castview Remote's TCP/IP Ports given `port`, then Data's Connect: the
    status line tells the connection."""
    remote_ports(r, remote_main(r), port)
    r.menu("Data", "Connect", remote_main(r))
    connected = f"Data Source:  Connected to 127.0.0.1 on port {port}."
    r.wait(lambda: status_line(r) == connected, "the connection on the status line", 15)


def exit_answering_no(p, title):
    """File's Exit of the window `title`: each question it asks on the way
    (whether to exit, whether to save the setup) answered No, or OK where
    that is its only answer; the program's good end."""
    before = set(p.windows())
    p.menu("File", "Exit", title)
    while p.process.poll() is None:
        asked = [w for w in p.windows() if w not in before]
        if not asked:
            time.sleep(0.1)
            continue
        p.window(asked[0])
        answers = [e.plain for e in p.entries() if e.kind == "button" and e.window == asked[0]]
        p.click("button", "No" if "No" in answers else "OK", asked[0])
        p.gone(asked[0])
    p.ended(20)


@scenario
def castview_and_remote(name):
    """Castview on a real-time cast of a simulated TWL 264plus publishing its
    converted data over TCP (XML), with a fixed display of the scan count,
    its remote bottle-fire ports moved from their defaults on Configure
    Outputs' TCP/IP Ports page; Castview Remote beside it: its status shown, Connect on a port where
    nothing listens says so in a box and on the status line; with Castview's port typed
    in TCP/IP Ports, Connect by the menu, a fixed display of the scan count
    (its variable tree walked with the keys, the leaf double-clicked) whose
    number grows during the cast and equals Castview's at the end
    (within an update); a plot of the pressure sent against the scan count
    sent, set up without an instrument configuration, whose trace grows;
    a TS plot of the temperature and salinity sent, whose trace grows too;
    on those bottle-fire ports, Bottle Fire Control's Connect and Fire Bottle fire
    bottle 1 in Castview, as its bottle log records; each main window
    minimised hides its displays, restored shows them again. Castview
    Remote, moved from its first place to the right half, opens its dialogs,
    setup sheets, displays and Bottle Fire window there, on its own frame
    (as the X server has them); its display follows it when it moves, and
    stays where the person put it when Castview Remote is raised."""
    p, r, setup, archive, (port, command_port, status_port) = castview_with_remote(name, fire_ports_in_setup=False)
    try:
        p.start("/p=" + setup)
        p.window("Castview - ", prefix=True)
        display = add_fixed_display(p, lambda: castview_main(p), "Scan Count")
        # Castview starts on the default bottle-fire ports; the person moves
        # them in Configure Outputs, and Castview Remote fires on the new ones.
        set_fire_ports(p, command_port, status_port)
        remote_beside_castview(p, r)
        # A connection refused: a box says to what and why, and the status line says so.
        remote_ports(r, remote_main(r), free_port(), command_port, status_port, on_frame=True)
        r.menu("Data", "Connect", remote_main(r))
        # (The box's text, the address and port, is read in the headless tests.)
        r.window("Castview Remote", 15)
        r.click("button", "OK", "Castview Remote")
        r.gone("Castview Remote")
        r.wait(lambda: status_line(r) == "Data Source:  not connected.", "the refused connection on the status line")
        r.press(r.find("menubar", "Data", remote_main(r)))
        r.wait(lambda: r.find("item", "Connect").enabled, "Connect offered again after the refusal")
        r.key("Escape")
        r.wait(lambda: not [e for e in r.entries() if e.kind == "popup"], "the menu closing")
        log = os.path.join(r.local, "Tarnwell", "CastviewRem", "CRLog.txt")
        print(f"        refused: {status_line(r)!r}", file=r.log, flush=True)
        # The cast starts; Castview Remote connects to it by its menu.
        start_real_time_cast(p, castview_main(p))
        p.wait(lambda: (grid_value(p, display, "Scan Count") or 0) > 0, "Castview's scan count", 30)
        connect_remote(r, port)
        rem_display = add_fixed_display(r, lambda: remote_main(r), "Scan Count", walked=True, on_frame=True)
        opens_on(r, rem_display, lambda: remote_main(r))
        first = r.wait(lambda: grid_value(r, rem_display, "Scan Count"), "Castview Remote's scan count", 15)
        r.wait(lambda: (grid_value(r, rem_display, "Scan Count") or 0) > first + 24, "Castview Remote's scan count growing", 15)
        display_follows_its_frame(r, rem_display)
        # A plot of the pressure sent against the scan count sent, whose trace grows.
        plot = add_remote_plot(r, (("Y-Axis", 1, 40), ("X-Axis 1", 0, 3000)))
        opens_on(r, plot, lambda: remote_main(r))
        drawn = screen_part(r.find("window", plot))
        r.wait(lambda: screen_part(r.find("window", plot)) != drawn, "the plot's trace growing", 15)
        # A TS plot of the temperature and salinity sent (the only ones its
        # axes list), on ranges about the cast's water, whose trace grows.
        ts_plot = add_remote_plot(r, (("Temperature", 0, 18.0, 17.9), ("Salinity", 0, 34.24, 34.2)), ts=True)
        opens_on(r, ts_plot, lambda: remote_main(r))
        drawn = screen_part(r.find("window", ts_plot))
        r.wait(lambda: screen_part(r.find("window", ts_plot)) != drawn, "the TS plot's trace growing", 15)
        screenshot(p.file("side-by-side.png"))
        # A bottle fired from Castview Remote is fired by Castview.
        r.menu("Bottle Fire", "Bottle Fire Control", remote_main(r))
        fire = "Sequential Remote Bottle Fire"
        r.window(fire)
        opens_on(r, fire, lambda: remote_main(r))
        r.click("button", "Connect", fire)
        r.wait(lambda: r.find("button", "Fire Bottle", fire).enabled, "Fire Bottle offered", 15)
        r.click("button", "Fire Bottle", fire)
        bottle_log = os.path.splitext(archive)[0] + ".bl"
        p.wait(lambda: bottle_log_records(bottle_log) == [1], "bottle 1 in Castview's bottle log", 15)
        # Each main window minimised takes its displays with it, and brings them back.
        minimise_and_restore(r, remote_main(r), [rem_display])
        minimise_and_restore(p, castview_main(p), [display])
        # The cast stopped: both displays hold its last scans.
        p.menu("Real-Time Data", "Stop", castview_main(p))
        time.sleep(3)
        here = grid_value(p, display, "Scan Count")
        there = grid_value(r, rem_display, "Scan Count")
        print(f"        at the end: Castview {here}, Castview Remote {there}", file=p.log, flush=True)
        if here is None or there is None or abs(here - there) > 24:
            p.shoot()
            raise Failure(f"at the end Castview shows scan {here}, Castview Remote {there}")
        if not os.path.exists(log) or "connect failed in CReceiverThread::InitializeBase" not in open(log, encoding="latin-1").read():
            raise Failure("Castview Remote's log does not tell the refused connection")
        # Castview Remote asks whether to exit, then about its setup; Castview about its setup.
        for program, title in ((r, remote_main(r)), (p, castview_main(p))):
            exit_answering_no(program, title)
    finally:
        r.stop()
        p.stop()


@scenario
def castview_remote_lost(name):
    """Castview Remote connected to Castview's live cast loses the connection
    in the middle of the cast (the ship's computer ends without a word): its
    status line says it is not connected, Connect is offered again, its fixed
    display keeps the last scan it showed, its log tells the end of the data,
    and it carries on until File's Exit."""
    p, r, setup, _, (port, _, _) = castview_with_remote(name)
    try:
        p.start("/p=" + setup)
        p.window("Castview - ", prefix=True)
        remote_beside_castview(p, r)
        start_real_time_cast(p, castview_main(p))
        connect_remote(r, port)
        shown = add_fixed_display(r, lambda: remote_main(r), "Scan Count")
        first = r.wait(lambda: grid_value(r, shown, "Scan Count"), "Castview Remote's scan count", 15)
        r.wait(lambda: (grid_value(r, shown, "Scan Count") or 0) > first + 24, "Castview Remote's scan count growing", 15)
        # The ship's computer goes in the middle of the cast: Castview and
        # its acquisition end at once.
        gone = descendants(p.process.pid)
        for pid in gone:
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        p.process.wait()
        r.wait(lambda: status_line(r) == "Data Source:  not connected.", "the lost connection on the status line", 15)
        last = grid_value(r, shown, "Scan Count")
        r.settle(2)
        r.check_alive()
        if shown not in r.windows() or grid_value(r, shown, "Scan Count") != last:
            r.shoot()
            raise Failure(f"after the lost connection the display shows {grid_value(r, shown, 'Scan Count')}, not scan {last}")
        print(f"        lost after scan {last}: {status_line(r)!r}", file=r.log, flush=True)
        screenshot(r.file("lost.png"))
        r.press(r.find("menubar", "Data", remote_main(r)))
        r.wait(lambda: r.find("item", "Connect").enabled, "Connect offered again after the lost connection")
        r.key("Escape")
        r.wait(lambda: not [e for e in r.entries() if e.kind == "popup"], "the menu closing")
        log = os.path.join(r.local, "Tarnwell", "CastviewRem", "CRLog.txt")
        told = open(log, encoding="latin-1").read() if os.path.exists(log) else ""
        if "recv returned 0 bytes" not in told and "recv failed" not in told:
            raise Failure("Castview Remote's log does not tell the lost connection")
        exit_answering_no(r, remote_main(r))
    finally:
        r.stop()
        p.stop()


def screen_part(entry):
    """The screen's pixels in the rectangle of `entry`, as bytes."""
    from PIL import ImageGrab
    box = (max(entry.x, 0), max(entry.y, 0), entry.x + entry.w, entry.y + entry.h)
    return ImageGrab.grab(xdisplay=display()).crop(box).tobytes()


def walk_tree(p, dialog):
    """Every arrow key (and Home, End, the pages) on the tree of `dialog`,
    from its first item; the program takes each."""
    p.press(p.find("node", window=dialog))
    for key in ("Down", "Down", "Right", "Down", "Right", "Down", "Left", "Up", "Left", "Up", "End", "Home",
                "Next", "Prior", "Right", "Right", "Down", "Left"):
        p.key(key)
        p.check_alive()
    return [e.plain for e in p.entries() if e.kind == "node" and e.window == dialog and e.checked]


def inside(inner, outer, slack=10):
    return (inner.x >= outer.x - slack and inner.y >= outer.y - slack and inner.x + inner.w <= outer.x + outer.w + slack
            and inner.y + inner.h <= outer.y + outer.h + slack)


@scenario
def castview_live_cast(name):
    """Castview on a real-time cast of a simulated TWL 264plus (CastviewAcq
    its child) with a fixed display of the scan count, a scrolled display, a
    T/P plot and a TS plot: Configure Inputs' Open lists the folder's .xmlcon
    and .con under its first filter, and Archived Data's Select Data File its
    .hex, .dat and .xml; every output's Select Variables tree walked with the
    arrow keys; a double click on a leaf of a display's tree adds it. During
    the cast each plot's picture changes between two moments and the scan
    count grows; the tiles put every display inside the main window's area
    without overlapping; a plot made larger by the window manager draws at
    its new size; a second setup opened (its unsaved changes refused) shows
    its title and its one display."""
    p = Program("Castview", name)
    # Down through the surface layer into the thermocline within a minute.
    base = simulated_cast(p, depth=120, rate=3)
    archive = p.file("rt.hex")
    setup = real_time_setup(p, base, archive)
    with open(os.path.join(SOURCES, "tests/screen/castview-displays.xml"), encoding="utf-8", newline="") as f:
        displays = f.read()
    with open(setup, encoding="utf-8", newline="") as f:
        text = f.read()
    with open(setup, "w", encoding="utf-8", newline="") as f:
        f.write(text.replace('<DisplaySettings Size="0" />', displays, 1))
    # A second setup: the same, with only its fixed display.
    second = p.file("second.psa")
    start = displays.index('<Display index="1"')
    only_fixed = displays[:start].replace('<DisplaySettings Size="4" >', '<DisplaySettings Size="1" >', 1) + "    </DisplaySettings>"
    with open(second, "w", encoding="utf-8", newline="") as f:
        f.write(text.replace('<DisplaySettings Size="0" />', only_fixed, 1))
    for other in ("other.con", "other.dat", "other.xml"):
        shutil.copy(base + (".xmlcon" if other.endswith(".con") else ".hex"), p.file(other))
    try:
        p.start("/p=" + setup)
        main = castview_main(p)
        p.window(main)
        plots = p.wait(lambda: sorted(w for w in p.windows() if w.startswith("Plot Display")), "the two plots", 15)
        if len(plots) != 2:
            p.shoot()
            raise Failure(f"the setup's two plots show as {plots}")
        fixed = p.find("window", "Fixed Display 1").text
        # File dialogs list the files of every kind they offer.
        for command, button, wanted in (("Configure Inputs...", "Open", ("cast.xmlcon", "other.con")),):
            p.press(p.find("menubar", command, main))
            sheet = titled(p, command.rstrip("."))
            p.window(sheet)
            before = set(p.windows())
            p.click("button", button, sheet)
            dialog = p.wait(lambda: [w for w in p.windows() if w not in before], "the file dialog")[0]
            p.wait(lambda: all(any(e.kind == "row" and e.text == f for e in p.entries()) for f in wanted),
                   f"{wanted} listed in {dialog!r}")
            print(f"        {dialog}: lists {wanted}", file=p.log, flush=True)
            p.key("Escape")
            p.gone(dialog)
            p.key("Escape")
            p.gone(sheet)
        p.menu("Archived Data", "Start...", castview_main(p))
        playback = "Playback Archived Data"
        p.window(playback)
        before = set(p.windows())
        p.click("button", "Select Data File", playback)
        dialog = p.wait(lambda: [w for w in p.windows() if w not in before], "the playback file dialog")[0]
        wanted = ("cast.hex", "other.dat", "other.xml")
        p.wait(lambda: all(any(e.kind == "row" and e.text == f for e in p.entries()) for f in wanted),
               f"{wanted} listed in {dialog!r}")
        p.key("Escape")
        p.gone(dialog)
        p.click("button", "Cancel", playback)
        p.gone(playback)
        # Every output's Select Variables: its tree walked with the keys.
        p.press(p.find("menubar", "Configure Outputs...", castview_main(p)))
        sheet = titled(p, "Configure Outputs")
        p.window(sheet)
        walked = []
        for tab in [e.plain for e in p.entries() if e.kind == "tab" and e.window == sheet]:
            p.click("tab", tab, sheet)
            p.wait(lambda: p.find("tab", tab, sheet).checked, f"the {tab} page")
            buttons = [e for e in p.entries() if e.kind == "button" and e.window == sheet and e.plain == "Select Variables"]
            if not buttons:
                continue
            if not buttons[0].enabled:
                checks = [e for e in p.entries() if e.kind == "check" and e.window == sheet and e.enabled]
                if checks:
                    p.press(checks[0])
                p.wait(lambda: p.find("button", "Select Variables", sheet).enabled, f"Select Variables of {tab}")
            before = set(p.windows())
            p.click("button", "Select Variables", sheet)
            dialog = p.wait(lambda: [w for w in p.windows() if w not in before], f"the Select Variables of {tab}")[0]
            p.window(dialog)
            walked.append((tab, walk_tree(p, dialog)))
            p.click("button", "Cancel", dialog)
            p.gone(dialog)
        if not walked:
            p.shoot()
            raise Failure("Configure Outputs offers no Select Variables")
        print(f"        trees walked: {walked}", file=p.log, flush=True)
        close_sheet(p, sheet, "Cancel")
        # A double click on a leaf of a display's tree takes it (the dialog's action, Add).
        before = set(p.windows())
        p.menu("Display", "Add New Fixed Display Window...", castview_main(p))
        dialog = p.wait(lambda: [w for w in p.windows() if w.startswith("Fixed Display") and w not in before],
                        "the new fixed display's dialog")[0]
        p.window(dialog)
        p.click("button", "Expand All", dialog)
        # (Chosen first, the tree brought to rest, as a hand does before the double click.)
        p.press(tree_node(p, dialog, "Scan Count"))
        p.wait(lambda: p.find("node", "Scan Count", dialog).checked, "Scan Count chosen")
        p.double_click(*tree_node(p, dialog, "Scan Count").centre())
        p.wait(lambda: "Scan Count" in p.find("grid", window=dialog).text, "the double-clicked leaf added")
        p.click("button", "Cancel", dialog)
        p.gone(dialog)
        # The cast: the plots draw it as it comes, the scan count grows.
        start_real_time_cast(p, castview_main(p))
        p.wait(lambda: (grid_value(p, fixed, "Scan Count") or 0) > 24, "the scan count", 30)
        # Past the soak and the mixed surface layer, where temperature and salinity change.
        p.wait(lambda: (grid_value(p, fixed, "Scan Count") or 0) > 24 * 80, "the cast below the surface layer", 100)
        pictures, counts = [], []
        for moment in range(3):
            counts.append(grid_value(p, fixed, "Scan Count"))
            pictures.append({t: screen_part(p.find("window", titled(p, " ".join(t.split()[:3])))) for t in plots})
            screenshot(p.file(f"cast-{moment}.png"))
            time.sleep(6)
        for t in plots:
            if pictures[1][t] == pictures[0][t] or pictures[2][t] == pictures[1][t]:
                p.shoot()
                raise Failure(f"{t!r} draws nothing more between two moments of the cast")
        if not counts[0] < counts[1] < counts[2]:
            raise Failure(f"the scan count does not grow: {counts}")
        # The tiles: every display inside the main window's area, none over another.
        for tiles in ("Vertical Tiles", "Horizontal Tiles"):
            p.menu("Display", tiles, castview_main(p))
            time.sleep(1)
            area = p.find("surface", id=59648, window=castview_main(p))
            frames = [e for e in p.entries() if e.kind == "window" and e.text != castview_main(p)]
            for f in frames:
                if not inside(f, area, 12):
                    p.shoot()
                    raise Failure(f"{tiles} put {f} outside the main window's area {area}")
            for i, a in enumerate(frames):
                for b in frames[i + 1:]:
                    overlap_w = min(a.x + a.w, b.x + b.w) - max(a.x, b.x)
                    overlap_h = min(a.y + a.h, b.y + b.h) - max(a.y, b.y)
                    if overlap_w > 12 and overlap_h > 12:
                        p.shoot()
                        raise Failure(f"{tiles} put {a} over {b}")
        # A plot made larger by the window manager draws at its new size.
        plot = titled(p, "Plot Display 1")
        frame = place(p, plot, 320, 200, 720, 580)
        chart = p.wait(lambda: [e for e in p.entries() if e.kind == "surface" and e.window == frame.text
                                and e.w > 600 and e.h > 450], "the plot's drawing at the window's size")[0]
        print(f"        {plot}: frame {frame}, drawing {chart}", file=p.log, flush=True)
        p.menu("Real-Time Data", "Stop", castview_main(p))
        time.sleep(2)
        # A second setup: the changes of this one refused, its title and its one display.
        p.menu("File", "Open Setup File...", castview_main(p))
        dialog = p.wait(lambda: [w for w in p.windows() if w.startswith("Open") or "Setup" in w and w != castview_main(p)],
                        "the Open Setup File dialog")[0]
        p.type(second)
        p.key("Return")
        question = p.wait(lambda: [w for w in p.windows() if w == "Castview"] or
                          [w for w in p.windows() if "second.psa" in w], "the question or the second setup")[0]
        if question == "Castview":
            p.click("button", "No", question)
        p.wait(lambda: [w for w in p.windows() if w.startswith("Castview - ") and "second.psa" in w], "the second setup's title")
        p.wait(lambda: not [w for w in p.windows() if w.startswith("Plot Display")], "the first setup's plots gone")
        p.find("window", "Fixed Display 1")
        before = set(p.windows())
        p.menu("File", "Exit", castview_main(p))
        while p.process.poll() is None:
            asked = [w for w in p.windows() if w not in before]
            if not asked:
                time.sleep(0.1)
                continue
            p.window(asked[0])
            p.click("button", "No", asked[0])
            p.gone(asked[0])
        p.ended(20)
    finally:
        p.stop()


def recorded(path, text):
    """Whether the simulated instrument's record of its exchange holds `text`."""
    try:
        with open(path, encoding="latin-1") as f:
            return text in f.read()
    except FileNotFoundError:
        return False


def when_enabled(p, window, bar_item, item, timeout=20):
    """Waits until `item` of the menu `bar_item` is offered (a command's
    reply may take the errors-and-warnings task seconds to end), then
    chooses it."""
    def offered():
        p.press(p.find("menubar", bar_item, window))
        enabled = p.find("item", item).enabled
        p.key("Escape")
        p.wait(lambda: not [e for e in p.entries() if e.kind == "popup"], f"the {bar_item} menu closing")
        return enabled
    p.wait(offered, f"{item!r} offered", timeout)
    p.menu(bar_item, item, window)


def newest_reply_in_view(p, window, command, closing, times=4, kind="text"):
    """The terminal of `window` (its largest multi-line edit, or of `kind`:
    "surface" for a window that paints its own rows of text) pressed and
    `command` typed into it again and again: each reply's last line
    (`closing`) drawn inside the terminal's visible rectangle as it comes,
    below the one before; in the end the terminal is filled past its height
    (its first line out of sight). The lines read are those the screen shows
    whole, not the window model's text."""
    def terminal():
        return max((e for e in p.entries() if e.kind == kind and e.window == window), key=lambda e: e.w * e.h)

    def in_sight():
        t = terminal()
        return [e for e in p.entries() if e.kind == "line" and e.window == window and t.x <= e.x
                and e.x + e.w <= t.x + t.w and t.y <= e.y and e.y + e.h <= t.y + t.h]

    def closing_lines():
        return [e.id for e in in_sight() if closing in e.text]

    p.press(terminal())
    last = -1
    for _ in range(times):
        p.type(command)
        p.key("Return")
        p.wait(lambda: [i for i in closing_lines() if i > last], f"the reply to {command} in the terminal's view", 30)
        last = max(closing_lines())
    if any(e.id == 0 for e in in_sight()):
        raise Failure(f"{window}'s terminal was not filled past its height by {times} replies")
    print(f"        {window}: reply {last} in sight: {[e.text for e in in_sight()][-3:]}", file=p.log, flush=True)


def status_pane_whole(p, window, text, timeout=TIMEOUT):
    """A pane of `window`'s status bar drawn with `text` whole: not cut at the
    pane's end and under no window of the bar's (its progress bar)."""
    p.wait(lambda: [e for e in p.entries() if e.kind == "pane" and e.window == window and e.text == text and e.checked],
           f"{text!r} whole in {window}'s status bar", timeout)


def upload_by_the_sheets_buttons(p, main, record, prefix="TWL69plus_"):
    """Portalk232's (and Portalk485's and PortalkIM's) Upload...: the save dialog taken as it is offered, the
    options sheet closed by its Cancel; then again, its Header Form page
    shown and its Upload pressed (a first start asks for no header), and
    the upload run to its end: the data file in the home folder."""
    sheet = "Upload Data"
    for press in ("Cancel", "Upload"):
        before = set(p.windows())
        p.press(p.find("menubar", "Upload...", main))
        p.wait(lambda: x_dialogs(before), "Upload's save dialog")
        p.key("Return")
        p.window(sheet, timeout=30)
        if press == "Upload":
            p.click("tab", "Header Form", sheet)
            p.wait(lambda: p.find("tab", "Header Form", sheet).checked, "the Header Form page")
            p.click("tab", "Upload Data", sheet)
        p.click("button", press, sheet)
        p.gone(sheet)
    home = p.env["HOME"]
    uploaded = lambda: [f for f in os.listdir(home) if f.startswith(prefix) and f.lower().endswith(".xml")]
    p.wait(uploaded, "the uploaded data file", 120)
    if not recorded(record, "uploadData:"):
        raise Failure("the upload asked the instrument for no block")
    print(f"        {main} | Upload...: {uploaded()}", file=p.log, flush=True)


def upload_72plus_files(p, main):
    """Portalk232 again, on a simulated TWL 72plus: Upload... opens the sheet
    of its file tree; "Files" pressed twice ticks and clears every file
    with it; each file's box pressed by hand (100 ms) and pressed
    again, the sheet closed by its Cancel; then the boxes pressed once and
    Upload: the files written to the folder the settings name."""
    link, record = p.file("com1-72plus"), p.file("exchange-72plus.txt")
    instrument = p.simulate("--type", "TWL72plus", "--link", link, "--record", record, "--samples", "60")
    sheet = "Upload Data"
    try:
        instrument.stdout.readline()
        p.env["TW_COM1"] = link
        p.start()
        p.window(main, timeout=30)
        p.wait(lambda: recorded(record, "GetHD"), "the hardware data request of the connect", 30)
        main = titled(p, main + " - TWL72plus", "the main window named for the TWL 72plus")
        p.find("caption", "Serial Port - COM1, Baud Rate 9600", main, timeout=30)
        files = lambda: [e for e in p.entries() if e.kind == "checkbox" and e.window == sheet and "bytes]" in e.plain]
        for press in ("Cancel", "Upload"):
            p.press(p.find("menubar", "Upload...", main))
            p.window(sheet, timeout=30)
            p.wait(files, "the files in the tree")
            if press == "Cancel":
                # "Files" pressed ticks or clears every file as it is itself, on the screen too.
                for _ in range(2):
                    top = p.find("checkbox", "Files", sheet)
                    p.press(top, hold=0.1)
                    p.wait(lambda: all(b.checked != top.checked for b in files() + [p.find("checkbox", "Files", sheet)]),
                           "every file ticked as Files is")
            for box in files():
                was = box.checked
                p.press(box, hold=0.1)
                p.wait(lambda: [b for b in files() if b.plain == box.plain and b.checked != was], f"{box.plain} pressed")
                if press == "Cancel" or was:
                    p.press([b for b in files() if b.plain == box.plain][0], hold=0.1)
            if press == "Upload":
                # Every file checked.
                for box in files():
                    if not box.checked:
                        p.press(box, hold=0.1)
                p.wait(lambda: all(b.checked for b in files()), "every file checked")
            print(f"        {sheet}: {[b.plain for b in files()]}", file=p.log, flush=True)
            p.click("button", press, sheet)
            p.gone(sheet)
        out = p.file("out72")
        written = lambda: sorted(f for f in os.listdir(out) if not f.endswith(".partial"))
        p.wait(lambda: len(written()) == 4, "the four files of the TWL 72plus in its folder", 120)
        print(f"        {main} | Upload... (TWL 72plus): {written()}", file=p.log, flush=True)
        p.menu("File", "Exit", main)
        p.ended(20)
    finally:
        instrument.terminate()
        instrument.wait()


PORTALK232_CONNECTED = "Serial Port - COM1, Baud Rate 9600"


def start_portalk232(p, link, record, settings=""):
    """Portalk232 started with the instrument on `link` as COM1, port and
    9600 stored (and `settings`, lines of its section): once its frame's
    title bar is painted with the connect and the instrument was asked for
    its hardware data."""
    p.env["TW_COM1"] = link
    ini = os.path.join(p.local, "Tarnwell", "IniFiles", "PortalkV2.ini")
    os.makedirs(os.path.dirname(ini))
    with open(ini, "w") as f:
        f.write("[RS232]\r\nSerialPort=0\r\nBaudRate=9600\r\n" + settings)
    p.start()
    p.window("Portalk232", timeout=30)  # after its splash screen
    p.find("caption", PORTALK232_CONNECTED, "Portalk232", timeout=30)  # as painted on the frame's title bar
    p.wait(lambda: recorded(record, "GetHD"), "the hardware data request of the connect", 30)
    connect_ended(p, "Portalk232")


def connect_ended(p, window, timeout=30):
    """Waits until status pane 0 of `window` no longer says "Connecting ...":
    until the connect has read the hardware data the controller is not idle,
    and a command it is given meanwhile (Upload... on the menu bar, which is
    drawn enabled all the while) is refused without a word."""
    p.wait(lambda: not [e for e in p.entries() if e.kind == "pane" and e.window == window and e.id == 0
                        and e.text.startswith("Connecting")], "the connect's end in status pane 0", timeout)


def tip_reads_whole(p, entry, text):
    """The pointer rested on `entry` (a text the screen cuts): a tool tip
    reads `text`, wholly on the screen; the tip."""
    xdotool("mousemove", *entry.centre())
    tip = p.wait(lambda: next((e for e in p.entries() if e.kind == "tip" and e.text == text), None),
                 f"{text!r} whole in a tool tip over {entry!r}", 20)
    if not wholly_on_screen(tip):
        p.fail(f"the tip at {tip!r} is not wholly on the {screen_size()} screen")
    return tip


def upload_failure_told(p, main):
    """`main`'s Upload... asked into a file where its folder should be (which
    fails for root too): status pane 0 is painted with the failure, cut at
    the pane's end (an ellipsis); the pointer rested on the pane, a tool tip
    reads the whole text, the file and why, inside the screen. Portalk232's,
    Portalk485's and PortalkIM's upload alike."""
    sheet = "Upload Data"
    not_a_folder = p.file("not a folder")
    with open(not_a_folder, "w") as f:
        f.write("x")
    target = os.path.join(not_a_folder, "up1.xml")
    before = set(p.windows())
    # Pressed once the controller is idle (the caller waited for the connect's
    # end or an upload's): before that the command is refused.
    p.press(p.find("menubar", "Upload...", main))
    p.wait(lambda: x_dialogs(before), "Upload's save dialog")
    p.key("ctrl+a")
    p.type(target)
    p.key("Return")
    p.window(sheet, timeout=30)
    p.click("button", "Upload", sheet)
    p.gone(sheet)
    failure = f"Upload failed - see Diagnostics. '{target}.partial' cannot be created: Not a directory"
    told = "Upload failed - see Diagnostics."
    pane = p.wait(lambda: next((e for e in p.entries() if e.kind == "pane" and e.window == main and e.id == 0
                                and e.text.startswith(told)), None), "the failure in status pane 0", 60)
    if pane.checked:
        p.fail(f"status pane 0 reads {pane.text!r} whole: no tip to show")
    tip = tip_reads_whole(p, pane, failure)
    print(f"        {main}: pane 0 cut, its tip {tip!r}", file=p.log, flush=True)


LENGTH["portalk232_failure_tip"] = 40


@scenario
def portalk232_failure_tip(name):
    """Portalk232's upload into a file where its folder should be: the
    failure and its reason read on the screen (`upload_failure_told`).
    File's Exit ends it."""
    p = Program("Portalk232", name)
    link, record = p.file("com1"), p.file("exchange.txt")
    instrument = p.simulate("--type", "TWL69plus", "--link", link, "--record", record, "--samples", "20")
    try:
        instrument.stdout.readline()
        start_portalk232(p, link, record)
        upload_failure_told(p, "Portalk232")
        p.menu("File", "Exit", "Portalk232")
        p.ended(20)
    finally:
        p.stop()
        instrument.terminate()
        instrument.wait()


@scenario
def portalk232(name):
    """Portalk232 against a simulated instrument on COM1, port and rate
    stored: it connects at start-up (the instrument is asked for its hardware
    data); each menu opened; Configure opened and cancelled ten times, its
    buttons pressed, then OK; each option's check mark turned over and back;
    Set UTC time answered Yes sends the clock command, Set local time
    answered No sends none; Capture's save dialog cancelled; Upload...'s
    sheet closed by its Cancel, then by its Upload, the upload run to its
    data file; every other item
    of the menus, Disconnect and Connect last; File's Exit ends it. Headless
    it says that nobody is at the screen and ends with 1."""
    p = Program("Portalk232", name)
    link, record = p.file("com1"), p.file("exchange.txt")
    instrument = p.simulate("--type", "TWL69plus", "--link", link, "--record", record, "--samples", "100")
    main, configure = "Portalk232", "Serial Port Configuration"
    try:
        instrument.stdout.readline()  # the slave's name: the instrument answers
        os.makedirs(p.file("out72"))
        start_portalk232(p, link, record, f"UploadFolder72plus={p.file('out72')}\r\nSubFolderOption72plus=0\r\n")
        connected = PORTALK232_CONNECTED
        newest_reply_in_view(p, main, "GetHD", "</HardwareData>")
        menus(p, main, skip=("Capture...", "Upload..."))
        for _ in range(TIMES):
            p.menu("Communications", "Configure...", main)
            p.window(configure)
            p.click("button", "Cancel", configure)
            p.gone(configure)
        p.menu("Communications", "Configure...", main)
        p.window(configure)
        press_each_button(p, configure, ("OK", "Cancel"), 2)
        p.click("button", "OK", configure)
        p.gone(configure)
        p.find("caption", connected, main)
        for option in ("Prompt to launch Data Conversion after Minnow upload", "Brief header for Oxbows"):
            toggled_option(p, main, option)
        when_enabled(p, main, "Command", "Set UTC time")
        p.click("button", "Yes")
        p.wait(lambda: recorded(record, "DateTime="), "the clock command at the instrument", 15)
        when_enabled(p, main, "Command", "Set local time")
        p.click("button", "No")
        # Capture's save dialog, cancelled.
        before = set(p.windows())
        p.press(p.find("menubar", "Capture...", main))
        p.wait(lambda: x_dialogs(before) or set(p.windows()) - before, "Capture's save dialog")
        close_opened(p, before)
        upload_by_the_sheets_buttons(p, main, record)
        status_pane_whole(p, main, "Upload completed.")
        options = ("Prompt to launch Data Conversion after Minnow upload", "Brief header for Oxbows")
        choose_each_menu_item(p, main, skip=("Capture...", "Upload...", "Set UTC time", "Set local time", "Disconnect",
                                             "Connect", "Disconnect and reconnect") + options)
        # Offered again once the stop command's reply has ended: its file dialog, cancelled.
        before = set(p.windows())
        when_enabled(p, main, "Tools", "Send script...")
        p.wait(lambda: x_dialogs(before) or set(p.windows()) - before, "Send script's open dialog")
        close_opened(p, before)
        for item, state in (("Disconnect", "Serial Port - Not Connected"), ("Connect", connected),
                            ("Disconnect and reconnect", connected)):
            when_enabled(p, main, "Communications", item)
            p.find("caption", state, main, timeout=30)
        p.menu("File", "Exit", main)
        p.ended(20)
        upload_72plus_files(p, main)
    finally:
        p.stop()
        instrument.terminate()
        instrument.wait()
    with open(record, encoding="latin-1") as f:
        clock_commands = [line for line in f if "DateTime=" in line and "RX" in line]
    if len(clock_commands) != 1:
        raise Failure(f"the instrument was sent {len(clock_commands)} clock commands, not the one answered Yes")
    r = headless("Portalk232", env=p.env)
    if r.returncode != 1 or "nobody at the screen" not in r.stderr:
        raise Failure(f"headless Portalk232 ended with {r.returncode}: {r.stderr}")


@scenario
def portalk485(name):
    """Portalk485 against `SimulateInstrument --id 7` (an RS-485 line with
    one instrument, ID 07, at 19200) on COM1, port and 9600 stored: the ID
    search at start-up finds it at 19200 (the hardware data asked with
    "#07"), the frame's caption painted with that rate and the status bar
    with the ID; "#07GetHD" typed until the terminal is filled past its
    height, each reply's end in its view; each menu
    opened; Configure opened and cancelled ten times, its buttons pressed
    (the fixed ID chosen and its edit typed into), then the automatic ID
    and OK; each option's check mark turned over and back; Set UTC time
    answered Yes sends the clock command, Set local time answered No sends
    none; Capture's save dialog cancelled; Upload...'s sheet closed by its
    Cancel, then by its Upload, the upload run to its data file and
    "Upload completed." drawn whole; an upload into a file where its folder
    should be told with its reason (`upload_failure_told`); every other
    item of the menus, Disconnect and Connect last; File's Exit ends it.
    Headless it says that nobody is at the screen and ends with 1."""
    p = Program("Portalk485", name)
    link, record = p.file("com1"), p.file("exchange.txt")
    instrument = p.simulate("--type", "TWL66plus-RS485", "--id", "7", "--baud", "19200", "--link", link,
                            "--record", record, "--samples", "100")
    main, configure = "Portalk485", "Configure Communications"
    try:
        instrument.stdout.readline()  # the slave's name: the line answers
        p.env["TW_COM1"] = link
        ini = os.path.join(p.local, "Tarnwell", "IniFiles", "PortalkV2.ini")
        os.makedirs(os.path.dirname(ini))
        with open(ini, "w") as f:
            f.write("[RS485]\r\nSerialPort=0\r\nBaudRate=9600\r\nUseFixedID=0\r\n")
        p.start()
        p.window(main, timeout=30)
        connected = "Serial Port - COM1, Baud Rate 19200"  # where the search moved from the stored rate
        p.find("caption", connected, main, timeout=60)
        p.wait(lambda: recorded(record, "#07GetHD"), "the hardware data request of the connect", 60)
        newest_reply_in_view(p, main, "#07GetHD", "</HardwareData>")
        menus(p, main, skip=("Capture...", "Upload..."))
        for _ in range(TIMES):
            p.menu("Communications", "Configure...", main)
            p.window(configure)
            p.click("button", "Cancel", configure)
            p.gone(configure)
        p.menu("Communications", "Configure...", main)
        p.window(configure)
        p.click("radio", "Use fixed ID", configure)
        p.wait(lambda: p.find("edit", id=1009, window=configure).enabled, "the fixed ID's edit")
        p.press(p.find("edit", id=1009, window=configure))
        p.type("7")
        press_each_button(p, configure, ("OK", "Cancel"), 2)
        p.click("radio", "Automatically get instrument ID", configure)
        p.wait(lambda: not p.find("edit", id=1009, window=configure).enabled, "the fixed ID's edit off again")
        p.click("button", "OK", configure)
        p.gone(configure)
        p.find("caption", connected, main)
        for option in ("Prompt to launch Data Conversion after Minnow upload", "Brief header for Oxbows"):
            toggled_option(p, main, option)
        when_enabled(p, main, "Command", "Set UTC time")
        p.click("button", "Yes")
        p.wait(lambda: recorded(record, "#07DateTime="), "the clock command at the instrument", 15)
        when_enabled(p, main, "Command", "Set local time")
        p.click("button", "No")
        before = set(p.windows())
        p.press(p.find("menubar", "Capture...", main))
        p.wait(lambda: x_dialogs(before) or set(p.windows()) - before, "Capture's save dialog")
        close_opened(p, before)
        upload_by_the_sheets_buttons(p, main, record, prefix="TWL66plus-RS485")
        status_pane_whole(p, main, "Upload completed.")
        upload_failure_told(p, main)
        options = ("Prompt to launch Data Conversion after Minnow upload", "Brief header for Oxbows")
        choose_each_menu_item(p, main, skip=("Capture...", "Upload...", "Set UTC time", "Set local time", "Disconnect",
                                             "Connect", "Disconnect and reconnect") + options)
        before = set(p.windows())
        when_enabled(p, main, "Tools", "Send script...")
        p.wait(lambda: x_dialogs(before) or set(p.windows()) - before, "Send script's open dialog")
        close_opened(p, before)
        for item, state in (("Disconnect", "Serial Port - Not Connected"), ("Connect", connected),
                            ("Disconnect and reconnect", connected)):
            when_enabled(p, main, "Communications", item)
            p.find("caption", state, main, timeout=60)
        p.menu("File", "Exit", main)
        p.ended(20)
    finally:
        p.stop()
        instrument.terminate()
        instrument.wait()
    with open(record, encoding="latin-1") as f:
        clock_commands = [line for line in f if "DateTime=" in line and "RX" in line]
    if len(clock_commands) != 1:
        raise Failure(f"the instrument was sent {len(clock_commands)} clock commands, not the one answered Yes")
    r = headless("Portalk485", env=p.env)
    if r.returncode != 1 or "nobody at the screen" not in r.stderr:
        raise Failure(f"headless Portalk485 ended with {r.returncode}: {r.stderr}")


@scenario
def portalkim(name):
    """PortalkIM against SimulateInstrument --modem sim on COM1 (a remote
    modem and a TWL 66plus of ID 05 on its cable), port and rate stored: its
    connect probes the modem ("ds" at 9600 finds the SIM), finds the ID and
    asks the instrument for its hardware data; "#05GetHD" typed until the
    terminal is filled past its height, each reply's end in its view;
    each menu opened; Configure opened and cancelled ten times, its buttons
    pressed, then OK with the fixed ID 5; each
    option's check mark turned over and back; Set UTC time and Set local
    time answered No; Capture's save dialog cancelled; Upload...'s sheet
    closed by its Cancel, then by its Upload, the upload through the modem
    run to its data file and "Upload completed." drawn whole; an upload
    into a file where its folder should be told with its reason
    (`upload_failure_told`); every other item of the menus, Disconnect and
    Connect last; File's Exit ends it. Headless it says that nobody is at
    the screen and ends with 1."""
    p = Program("PortalkIM", name)
    link, record = p.file("com1"), p.file("exchange.txt")
    modem = p.simulate("--modem", "sim", "--remote-modem", "imm", "--type", "TWL66plus", "--id", "5", "--link", link,
                       "--record", record, "--samples", "100")
    main, configure = "PortalkIM", "Serial Port Configuration"
    try:
        modem.stdout.readline()  # the slave's name: the modem answers
        p.env["TW_COM1"] = link
        ini = os.path.join(p.local, "Tarnwell", "IniFiles", "PortalkV2.ini")
        os.makedirs(os.path.dirname(ini))
        with open(ini, "w") as f:
            f.write("[SIM and IMM]\r\nSerialPort=0\r\nBaudRate=9600\r\n")
        p.start()
        p.window(main, timeout=30)  # after its splash screen
        connected = "Serial Port - COM1, Baud Rate 9600"
        p.find("caption", connected, main, timeout=30)
        p.wait(lambda: recorded(record, "ds"), "the modem's status asked by the connect", 30)
        p.wait(lambda: recorded(record, "#05GetHD"), "the instrument's hardware data asked by the connect", 60)
        when_enabled(p, main, "Communications", "Configure...", timeout=60)
        p.window(configure)
        p.click("button", "Cancel", configure)
        p.gone(configure)
        newest_reply_in_view(p, main, "#05GetHD", "</HardwareData>")
        menus(p, main, skip=("Capture...", "Upload..."))
        for _ in range(TIMES):
            p.menu("Communications", "Configure...", main)
            p.window(configure)
            p.click("button", "Cancel", configure)
            p.gone(configure)
        p.menu("Communications", "Configure...", main)
        p.window(configure)
        press_each_button(p, configure, ("OK", "Cancel"), 2)
        p.click("radio", "Fixed ID:", configure)
        p.press(p.find("edit", window=configure, id=1007))
        p.key("ctrl+a")
        p.type("5")
        p.click("button", "OK", configure)
        p.gone(configure)
        p.find("caption", connected, main)
        for option in ("Prompt to launch Data Conversion after Minnow upload", "Brief header for Oxbows"):
            toggled_option(p, main, option)
        for item in ("Set UTC time", "Set local time"):
            when_enabled(p, main, "Command", item)
            p.click("button", "No")
        before = set(p.windows())
        p.press(p.find("menubar", "Capture...", main))
        p.wait(lambda: x_dialogs(before) or set(p.windows()) - before, "Capture's save dialog")
        close_opened(p, before)
        upload_by_the_sheets_buttons(p, main, record, prefix="TWL66plus")
        status_pane_whole(p, main, "Upload completed.")
        upload_failure_told(p, main)
        options = ("Prompt to launch Data Conversion after Minnow upload", "Brief header for Oxbows")
        choose_each_menu_item(p, main, skip=("Capture...", "Upload...", "Set UTC time", "Set local time", "Disconnect",
                                             "Connect", "Disconnect and reconnect", "Configure...") + options)
        for item, state in (("Disconnect", "Serial Port - Not Connected"), ("Connect", connected)):
            when_enabled(p, main, "Communications", item, timeout=60)
            p.find("caption", state, main, timeout=30)
        when_enabled(p, main, "File", "Exit", timeout=60)
        p.ended(20)
    finally:
        p.stop()
        modem.terminate()
        modem.wait()
    r = headless("PortalkIM", env=p.env)
    if r.returncode != 1 or "nobody at the screen" not in r.stderr:
        raise Failure(f"headless PortalkIM ended with {r.returncode}: {r.stderr}")


def simulated_usb_twl97(p):
    """A simulated TWL 97 plugged into a fake USB root of the scenario's: its
    process and the record of its exchange."""
    root, record = p.file("usb"), p.file("exchange.txt")
    os.makedirs(root)
    p.env["TW_USB_ROOT"] = root
    instrument = p.simulate("--usb", root, "--type", "TWL97", "--serial", "0970000042", "--record", record)
    return instrument, record


def start_on_usb_twl97(p, instrument, firmware):
    """PortalkUSB_Terminal started on the instrument as PortalkUSB starts it,
    until its caption names the device; the symbolic link."""
    link = instrument.stdout.readline().strip()
    if not link:
        raise Failure("the simulated USB instrument printed no symbolic link")
    p.start("/SymbolicLink=" + link, "/DeviceType=TWL97", "/SerialNumber=0970000042", "/FirmwareVersion=" + firmware)
    main = "PortalkUSB Terminal"
    p.window(main, timeout=30)
    p.find("caption", "Connected to TWL97 - 00042", main, timeout=30)  # as painted on the frame's title bar
    return link


@scenario
def portalkusb_terminal(name):
    """PortalkUSB_Terminal as PortalkUSB starts it, on a simulated TWL 97
    plugged into a fake USB root: the caption names the device; each menu
    opened; a command typed reaches the instrument; Set UTC time answered
    Yes sends the clock command, Set local time answered No sends none;
    Capture's save dialog cancelled; every other item of the menus; the
    device unplugged, the caption and the status bar say so, and plugged in
    again; File's Exit ends it and lets the device go. Headless it says that
    nobody is at the screen and ends with 1."""
    p = Program("PortalkUSB_Terminal", name)
    instrument, record = simulated_usb_twl97(p)
    main = "PortalkUSB Terminal"
    try:
        link = start_on_usb_twl97(p, instrument, "1.0")
        menus(p, main, skip=("Capture...",))
        # Typed into the terminal window, as a person clicks into it first.
        p.press(max((e for e in p.entries() if e.kind == "text" and e.window == main), key=lambda e: e.w * e.h))
        p.type("GetCD")
        p.key("Return")
        p.wait(lambda: recorded(record, "GetCD"), "the typed command at the instrument", 15)
        newest_reply_in_view(p, main, "GetHD", "</HardwareData>")
        when_enabled(p, main, "Command", "Set UTC time")
        p.click("button", "Yes")
        p.wait(lambda: recorded(record, "DateTime="), "the clock command at the instrument", 15)
        when_enabled(p, main, "Command", "Set local time")
        p.click("button", "No")
        before = set(p.windows())
        p.press(p.find("menubar", "Capture...", main))
        p.wait(lambda: x_dialogs(before) or set(p.windows()) - before, "Capture's save dialog")
        close_opened(p, before)
        choose_each_menu_item(p, main, skip=("Capture...", "Set UTC time", "Set local time"))
        instrument.send_signal(signal.SIGUSR1)
        p.find("caption", "USB - Not Connected", main, timeout=30)
        status_pane_whole(p, main, "The device TWL97 - 00042 is gone.")  # unplugged while idle: told
        instrument.send_signal(signal.SIGUSR2)
        p.menu("File", "Exit", main)
        p.ended(20)
    finally:
        p.stop()
        instrument.terminate()
        instrument.wait()
    with open(record, encoding="latin-1") as f:
        clock_commands = [line for line in f if "DateTime=" in line and "RX" in line]
    if len(clock_commands) != 1:
        raise Failure(f"the instrument was sent {len(clock_commands)} clock commands, not the one answered Yes")
    r = headless("PortalkUSB_Terminal", "/SymbolicLink=" + link, env=p.env)
    if r.returncode != 1 or "nobody at the screen" not in r.stderr:
        raise Failure(f"headless PortalkUSB_Terminal ended with {r.returncode}: {r.stderr}")


@scenario
def portalkusb_pane(name):
    """PortalkUSB_Terminal's send-commands pane on a simulated TWL 97: the
    command set of its type is loaded at start; Shrink All, Expand and a
    double click on a group open and close the tree on the screen; a command chosen in the tree
    with the keyboard and executed reaches the instrument and its end gives
    Execute back; a command with an argument typed into its field likewise;
    File's Exit ends it."""
    p = Program("PortalkUSB_Terminal", name)
    instrument, record = simulated_usb_twl97(p)
    main = "PortalkUSB Terminal"

    def execute(command):
        p.wait(lambda: [e for e in p.entries() if e.kind == "button" and e.plain == "Execute" and e.enabled],
               "Execute offered")
        p.click("button", "Execute", main)
        p.wait(lambda: recorded(record, command), f"{command!r} at the instrument", 15)
        p.wait(lambda: [e for e in p.entries() if e.kind == "button" and e.plain == "Execute"], "Execute given back", 15)

    try:
        start_on_usb_twl97(p, instrument, "2.3.1")
        # The tree buttons and a double click open the tree on the screen, not only in the model.
        nodes = lambda depth: [e for e in p.entries() if e.kind == "node" and e.window == main and e.id == depth]
        p.press(p.wait(lambda: nodes(0), "the tree's top item")[0])
        p.click("button", "Shrink All", main)
        p.wait(lambda: not nodes(1), "the tree shrunk by Shrink All")
        p.click("button", "Expand", main)
        groups = p.wait(lambda: nodes(1), "the groups shown by Expand")
        p.double_click(*groups[0].centre())
        p.wait(lambda: nodes(2), "the first group's commands shown by a double click")
        p.click("button", "Shrink All", main)
        p.wait(lambda: not nodes(1), "the tree shrunk again")
        # The tree: its top item, everything below opened, the second command of the first group.
        # A press on the tree's top item; everything below it opened; the
        # second command of the first group.
        tree = p.find("tree", window=main)
        top = Entry(["tree", "-1", f"{tree.x + 40} {tree.y + 2} 1 14", "1", "0"], main)
        p.press(top)
        p.key("asterisk", "Down", "Down", "Down")
        execute("GetSD")
        # Twelve down from the top: the cast address command of the memory group, with its cast number.
        p.press(top)
        p.key(*["Down"] * 12)
        p.press(p.find("edit", id=1034, window=main))
        p.type("3")
        execute("GetProfileAddr:3")
        p.menu("File", "Exit", main)
        p.ended(20)
    finally:
        p.stop()
        instrument.terminate()
        instrument.wait()


@scenario
def portalklaunch(name):
    """PortalkLaunch in a folder of its own with recording programs standing
    for the terminals: the instrument menu it opens at start; every item
    chosen with 100 ms presses starts its program with the item's switches,
    the title saying so until the program ends; the classic Portalk, absent,
    is "Application not found:"; the TWL 97 item starts the logger software
    once and then says it runs; Exit ends it. Headless it says that nobody is
    at the screen and ends with 1."""
    p = Program("PortalkLaunch", name)
    programs, java = p.file("programs"), p.file("java")
    os.makedirs(os.path.join(programs, "PortalkUSB-TWL97"))
    os.makedirs(java)
    shutil.copy2(os.path.join(BIN, "PortalkLaunch"), programs)
    recorder = os.path.join(os.path.dirname(BIN), "tests", "helpers", "launch_recorder")
    for program in ("Portalk232", "Portalk485", "PortalkIM", "PortalkUSB"):
        os.symlink(recorder, os.path.join(programs, program))
    os.symlink(recorder, os.path.join(java, "javaw"))
    open(os.path.join(programs, "PortalkUSB-TWL97", "LaunchPortalkUSB.jar"), "w").close()
    logger = os.path.join(programs, "PortalkUSB-TWL97", "javaw")
    p.env["PATH"] = java + os.pathsep + p.env.get("PATH", "")
    main = "PortalkV2"
    rows = [("A. TWL 66plus V2 RS232", "Portalk232", ""), ("B. TWL 66plus V2 IM", "PortalkIM", ""),
            ("C. TWL 69plus V2", "Portalk232", ""), ("D. TWL 72plus", "Portalk232", "TWL72plus"),
            ("E. TWL 77 interface", None, ""), ("F. TWL 79 interface", None, ""),
            ("G. TWL 81 RS232", "Portalk232", ""), ("H. TWL 81 IM", "PortalkIM", ""),
            ("I. TWL 81 RS485", "Portalk485", ""), ("J. TWL 81 SDI-12", "Portalk232", ""),
            ("K. TWL 83plus RS232", "Portalk232", ""), ("L. TWL 83plus USB", "PortalkUSB", "TWL83plus"),
            ("M. TWL 95 Tsunameter", "Portalk232", "TWL95"), ("N. TWL 97 Temperature Logger", "javaw", ""),
            ("L. TWL 98 Dissolved Oxygen Sensor", "Portalk232", ""), ("O. TWL Glider Payload CTD", "Portalk232", "")]

    def arguments(program):
        path = (logger if program == "javaw" else os.path.join(programs, program)) + ".args"
        if not os.path.exists(path):
            return []
        with open(path) as f:
            return f.read().splitlines()

    def box(title, text):
        # The TWL 97 box has the launcher's own title.
        others = 1 if title == main else 0
        p.wait(lambda: p.windows().count(title) > others, f"the box {text!r}")
        p.click("button", "OK", title)
        p.wait(lambda: p.windows().count(title) == others, f"the box {text!r} closing")

    try:
        p.process = subprocess.Popen([os.path.join(programs, "PortalkLaunch")], cwd=p.folder, env=p.env,
                                     stdout=p.log, stderr=p.errors)
        p.window(main, timeout=30)
        p.find("item", rows[0][0])  # the instrument menu, opened at start
        p.key("Escape")
        p.wait(lambda: not [e for e in p.entries() if e.kind == "popup"], "the instrument menu closing")
        for item, program, device_type in rows:
            before = len(arguments(program)) if program else 0
            p.press(p.find("menubar", "Instruments", main), hold=HOLD)
            p.press(p.find("item", item), hold=HOLD)
            if program is None:
                box("Portalk V2", "Application not found:")
                continue
            p.wait(lambda: len(arguments(program)) == before + 1, f"{program} started for {item!r}")
            if program == "javaw":
                if "-jar " + os.path.join(programs, "PortalkUSB-TWL97", "LaunchPortalkUSB.jar") not in arguments(program)[-1]:
                    raise Failure(f"the logger software was started with {arguments(program)[-1]!r}")
                # Once more: it runs already.
                p.press(p.find("menubar", "Instruments", main), hold=HOLD)
                p.press(p.find("item", item), hold=HOLD)
                box("PortalkV2", "already running")
                open(logger + ".stop", "w").close()
                continue
            expected = (" /DeviceType=" + device_type if device_type else "") + " /ConnectAtStartup=1"
            if arguments(program)[-1] != expected:
                raise Failure(f"{item!r} started {program} with {arguments(program)[-1]!r}, not {expected!r}")
            p.find("window", f"PortalkV2 - {program} Running...")
            stop = os.path.join(programs, program + ".stop")
            open(stop, "w").close()
            p.find("window", main)
            os.remove(stop)
        p.menu("Instruments", "Exit", main)
        p.ended(20)
    finally:
        p.stop()
        for program in ("Portalk232", "Portalk485", "PortalkIM", "PortalkUSB"):
            open(os.path.join(programs, program + ".stop"), "w").close()
        open(logger + ".stop", "w").close()
    r = subprocess.run([os.path.join(programs, "PortalkLaunch")], env=dict(p.env, TW_DISPLAY="headless"),
                       capture_output=True, text=True)
    if r.returncode != 1 or "nobody at the screen" not in r.stderr:
        raise Failure(f"headless PortalkLaunch ended with {r.returncode}: {r.stderr}")


def requests_of(path, text):
    """How many requests the simulated instrument's record holds that carry `text`."""
    try:
        with open(path, encoding="latin-1") as f:
            return sum(1 for line in f if " RX " in line and text in line)
    except FileNotFoundError:
        return 0


def portalkaf2_idle(p, main):
    """PortalkAF2 idle again: its Cancel button greyed (it is offered while busy only)."""
    p.wait(lambda: not p.find("button", "Cancel", main).enabled, "the command's end (Cancel greyed)", 60)


def answer_no(p, opened):
    """A question of PortalkAF2's (initialize logging?) that an action opened, answered No."""
    no = [e for e in p.entries() if e.kind == "button" and e.window in opened and e.plain == "No"]
    if no:
        p.press(no[0])


def press_portalkaf2_tools(p, main, times=TIMES):
    """Each enabled button of the tool bar pressed `times` times, each press
    taken by the program and what it opened closed by its own buttons
    (portalkaf2_close); a command running disables the bar, so each press
    waits for it to end."""
    names = [e.plain for e in p.entries() if e.kind == "button" and e.window == main and e.enabled
             and e.plain != "Cancel"]
    for name in names:
        first = None
        for n in range(times):
            portalkaf2_idle(p, main)
            offered = lambda: [e for e in p.entries() if e.kind == "button" and e.window == main
                               and e.plain == name and e.enabled]
            if not p.until(offered, 3):
                # View CTD turns to the CTD and is offered again once the module is connected again.
                p.click("button", "Connect AFM", main)
                portalkaf2_idle(p, main)
            button = p.wait(offered, f"{name!r} offered", 60)[0]
            before = set(p.windows())
            p.press(button)
            p.wait(lambda: (lambda e: e is None or e.clicks > button.clicks)(same_button(p, button)),
                   f"press {n + 1} on {name!r} reaching the program")
            # What the first press opened, every later press opens too (Upload's file question
            # comes after the module's status, late on a busy machine).
            expected = first if first is not None else name == "Upload"
            opened = p.until(lambda: (set(p.windows()) - before) | x_dialogs(before), 30 if expected else 0.5) or set()
            if first is None:
                first = opened
                print(f"        {main} | {name}: {sorted(opened) or 'no window'}", file=p.log, flush=True)
            portalkaf2_close(p, main, before)
            p.find("window", main, timeout=2)


def ask_fire_log_into(p, main, path):
    """Upload from the tool bar with the module connected: the fire log's file
    dialog answered with `path` typed into it, the header information taken
    with OK."""
    before = set(p.windows())
    p.click("button", "Upload", main)
    dialog = p.wait(lambda: [w for w in p.windows() if w not in before], "the fire log's file dialog")[0]
    p.window(dialog)
    p.type(path)
    p.key("Return")
    p.gone(dialog)
    p.window("Header Information", timeout=30)
    p.click("button", "OK", "Header Information")
    p.gone("Header Information")


def upload_fire_logs(p, main, out, times=TIMES):
    """The fire log uploaded from the tool bar `times` times: the file
    dialog answered with a path typed into it, the header information taken
    with OK, the progress window cancelled while the module sends its log,
    and the end box taken; no .afm is left under its name."""
    for n in range(times):
        portalkaf2_idle(p, main)
        ask_fire_log_into(p, main, os.path.join(out, f"cast{n + 1}.afm"))
        p.wait(lambda: [e for e in p.entries() if e.kind == "button" and e.window == "Upload"
                        and e.plain == "Cancel"], "the upload progress window", 30)
        # Pressed once X shows the window where the window manager put it.
        p.window("Upload")
        p.click("button", "Cancel", "Upload")
        # The end box ("Upload cancelled.") taken by its OK.
        p.window("PortalkAF2", timeout=30)
        p.click("button", "OK", "PortalkAF2")
        p.gone("PortalkAF2")
        if n == 0:
            print(f"        {main} | Upload (fire log): {sorted(os.listdir(out))}", file=p.log, flush=True)
    finals = [f for f in os.listdir(out) if f.endswith(".afm")]
    if finals:
        raise Failure(f"cancelled uploads left {finals} under their names")


def requests_in(path):
    """The requests the simulated instrument's record holds, in order, as
    the record writes them (C escapes between the quotes)."""
    try:
        with open(path, encoding="latin-1") as f:
            return [line.split(" RX ", 1)[1].strip()[1:-1] for line in f if " RX " in line]
    except FileNotFoundError:
        return []


def cancel_programming(p, main, record):
    """Program from the menu bar, its progress window seen and its Cancel
    clicked: the failure box that follows is taken by its OK, the window
    goes and the tool bar is back as it was. The module gets no
    command of the table after the cancel but the one already on its way,
    then the run's final CR LF. Programming is offered with the module
    connected, so Connect AFM comes first."""
    portalkaf2_idle(p, main)
    p.click("button", "Connect AFM", main)
    p.wait(lambda: p.find("button", "Status", main).enabled, "the module connected", 60)
    portalkaf2_idle(p, main)
    toolbar = lambda: sorted(e.plain for e in p.entries() if e.kind == "button" and e.window == main and e.enabled)
    offered = toolbar()
    p.press(p.find("menubar", "Program", main))
    p.wait(lambda: [e for e in p.entries() if e.kind == "button" and e.window == "Program"
                    and e.plain == "Cancel"], "the programming progress window", 30)
    # Pressed once X shows the window where the window manager put it.
    p.window("Program")
    p.click("button", "Cancel", "Program")
    sent = len(requests_in(record))
    p.window("PortalkAF2", timeout=30)
    p.click("button", "OK", "PortalkAF2")
    p.gone("PortalkAF2")
    p.gone("Program", 30)
    portalkaf2_idle(p, main)
    p.wait(lambda: toolbar() == offered, "the tool bar as it was before Program", 30)
    line_ends = lambda r: not r.replace("\\r", "").replace("\\n", "").replace("\\x1B", "")
    p.wait(lambda: (lambda after: after and line_ends(after[-1]) and after[-1].endswith("\\n"))(
        requests_in(record)[sent:]), "the run's final CR LF at the module", 15)
    after = requests_in(record)[sent:]
    commands = [r for r in after if not line_ends(r)]
    print(f"        {main} | Program cancelled: {after}", file=p.log, flush=True)
    if len(commands) > 1:
        raise Failure(f"the module got {commands} after programming was cancelled")


# The cast the armed module rides in the whole-program road, as the headless
# WholeProgram test gives it: to 600 m, a hundred times faster than time.
WHOLE_PROGRAM_CAST = "600:100"
WHOLE_PROGRAM_TEST = "WholeProgram.ConnectStatusProgramArmTheCastAndUploadItsFireLog"


def afm_of_one_deployment(path):
    """The lines of an .afm that two uploads of one deployment share: all but
    the file's own name, the upload time and the module's clock in its status."""
    with open(path, "rb") as f:
        lines = f.read().split(b"\r\n")
    return [re.sub(rb"(SERIAL NO\. \S+)\s.*$", rb"\1", line) for line in lines
            if not line.startswith((b"* FileName = ", b"* System UpLoad Time = "))]


def headless_whole_program(p):
    """The .afm of the headless run of the same road (the WholeProgram test,
    which keeps it under TW_KEEP_OUTPUTS)."""
    tests = os.path.join(os.path.dirname(BIN), "tests", "terminals_autofire_tests")
    keep = p.file("headless")
    os.makedirs(keep, exist_ok=True)
    env = dict(os.environ, TW_KEEP_OUTPUTS=keep, QT_QPA_PLATFORM="offscreen")
    for variable in ("DISPLAY", "TW_DISPLAY", "TW_SCREEN_MAP"):
        env.pop(variable, None)
    r = subprocess.run([tests, f"--gtest_filter={WHOLE_PROGRAM_TEST}"], env=env, cwd=keep, capture_output=True,
                       text=True, timeout=600)
    afm = os.path.join(keep, WHOLE_PROGRAM_TEST.split(".")[1] + "_cast.afm")
    if r.returncode != 0 or not os.path.exists(afm):
        raise Failure(f"the headless whole-program run failed: {r.stdout[-2000:]}")
    return afm


def connect_afm(p, main):
    """Connect AFM from the tool bar, until the module's commands are offered."""
    portalkaf2_idle(p, main)
    p.click("button", "Connect AFM", main)
    p.wait(lambda: p.find("button", "Status", main).enabled, "the module connected", 60)
    portalkaf2_idle(p, main)


def simulated_module(p, ctd, *args):
    """The simulated auto-fire module with the `ctd` behind it, `args` its
    further options; with the pair's default setup file, the main window's
    title that names it, the scenario's link (tty, the program's COM1) and
    the module's record (exchange.txt)."""
    link, record = p.file("tty"), p.file("exchange.txt")
    instrument = p.simulate("--type", "AFM", "--ctd", ctd, "--link", link, "--record", record, *args)
    setup = os.path.join(p.local, "Tarnwell", "PortalkAF", f"AFM_with_TWL_{ctd[3:]}.psa")
    return instrument, setup, "PortalkAF2 version 2.1.4 - " + setup, link, record


def first_run_of_portalkaf2(p, main, stack=None):
    """PortalkAF2 started on a fresh settings folder: its first-run dialog
    taken as it stands (the module with a TWL 69plusV2 on COM 1), or with
    `stack` chosen in its list, and the new setup file's message closed,
    until the main window `main` stands."""
    p.start()
    first_run = "PortalkAF2 Setup"
    p.window(first_run, timeout=30)
    if stack:
        choose_in_list(p, p.find("combo", id=1119, window=first_run), "Up", stack)
    p.click("button", "OK", first_run)
    p.window("PortalkAF2")
    p.click("button", "OK", "PortalkAF2")
    p.window(main, timeout=30)  # once the controller stands


def exit_portalkaf2(p, main):
    """File's Exit ends PortalkAF2; its question about changed settings, if
    it asks one, answered No."""
    p.menu("File", "Exit", main)
    if p.wait(lambda: p.process.poll() is not None or "PortalkAF2" in p.windows(), "the question or the end", 20):
        if p.process.poll() is None:
            p.window("PortalkAF2")
            p.click("button", "No", "PortalkAF2")
    p.ended(20)


@scenario
def portalkaf2_whole_program(name):
    """The whole program's road on the screen, as the headless WholeProgram
    test drives it, against the simulated module with a TWL 69plus that rides
    a cast once armed: the first run's dialog answered "AFM with TWL 69plus";
    Connect AFM and Status (its reply shown); the Current Configuration's
    upcast and four bottles (500, 300, 100 and 10 dbar at positions 1 to 4),
    OK; Connect AFM, Program, Arm from the menu bar; the cast, which fires the
    four positions; Connect AFM and Upload, its file and header questions
    answered. The .afm is that of the headless run, and in the module's
    record "arm" comes after the last "ba" and before the first firing."""
    p = Program("PortalkAF2", name)
    instrument, setup, main, link, record = simulated_module(p, "TWL69plus", "--cast-when-armed", WHOLE_PROGRAM_CAST)
    afm = p.file("cast.afm")
    try:
        instrument.stdout.readline()
        p.env["TW_COM1"] = link
        first_run_of_portalkaf2(p, main, "AFM with TWL 69plus")
        connect_afm(p, main)
        p.click("button", "Status", main)
        p.wait(lambda: "TWL 52817 AFM" in p.find("text", window=main).text, "the status shown in the terminal", 30)
        portalkaf2_idle(p, main)

        dialog = "AFM with TWL 69plus Configuration Options"
        p.menu("Configure", "Current Configuration...", main)
        p.window(dialog, timeout=30)
        tabs = [e.text for e in p.entries() if e.kind == "tab" and e.window == dialog]
        p.click("tab", tabs[2], dialog)
        p.wait(lambda: p.find("tab", tabs[2], dialog).checked, "the logic page")
        p.click("radio", id=1201, window=dialog)
        p.wait(lambda: p.find("radio", id=1201, window=dialog).checked, "the upcast chosen")
        if p.find("check", id=1206, window=dialog).checked:
            p.click("check", id=1206, window=dialog)
        p.click("tab", tabs[3], dialog)
        p.wait(lambda: p.find("tab", tabs[3], dialog).checked, "the pressures page")
        count = p.find("combo", id=1301, window=dialog)
        if count.text != "4":
            shown = len(p.windows())
            p.press(count)
            p.wait(lambda: len(p.windows()) > shown, "the list of the number of bottles")
            p.key("Home", "Down", "Down", "Down", "Return")
            p.wait(lambda: p.find("combo", id=1301, window=dialog).text == "4", "four bottles chosen")
        for i, pressure in enumerate(("500", "300", "100", "10")):
            type_into(p, dialog, 1480 + i, pressure)
            type_into(p, dialog, 1440 + i, str(i + 1))
        p.click("button", "OK", dialog)
        p.gone(dialog)
        main = main.replace(" - ", " * ", 1)  # the settings changed, not saved
        p.window(main)

        # The new configuration reopened the port: the module connected again.
        connect_afm(p, main)
        # Each taken by the module (its last bottle, its arm), then the program idle with no message.
        for item, request in (("Program", 'ba33\\r\\n'), ("Arm", 'arm\\r\\n')):
            p.press(p.find("menubar", item, main))
            p.wait(lambda: requests_of(record, request), f"{item} at the module", 60)
            portalkaf2_idle(p, main)
            if "PortalkAF2" in p.windows():
                p.fail(f"{item} ended with a message")
        fired = lambda: sum(1 for line in open(record, encoding="latin-1") if ' EV "fired position ' in line)
        p.wait(lambda: fired() == 4, "the four firings of the cast", 120)

        connect_afm(p, main)
        ask_fire_log_into(p, main, afm)
        p.window("PortalkAF2", timeout=60)  # "Upload complete."
        p.click("button", "OK", "PortalkAF2")
        p.gone("PortalkAF2")
        portalkaf2_idle(p, main)
        exit_portalkaf2(p, main)
    finally:
        p.stop()
        instrument.terminate()
        instrument.wait()
    with open(record, encoding="latin-1") as f:
        lines = f.read().splitlines()
    last_bottle = max((n for n, line in enumerate(lines) if ' RX "ba' in line), default=-1)
    arm = next((n for n, line in enumerate(lines) if ' RX "arm\\r' in line), -1)
    first_firing = next((n for n, line in enumerate(lines) if ' EV "fired position ' in line), -1)
    if not 0 <= last_bottle < arm < first_firing:
        raise Failure(f"in {record} the last ba is line {last_bottle + 1}, arm {arm + 1}, "
                      f"the first firing {first_firing + 1}")
    if not os.path.exists(afm):
        raise Failure(f"the upload wrote no {afm}")
    headless_afm = headless_whole_program(p)
    if afm_of_one_deployment(afm) != afm_of_one_deployment(headless_afm):
        raise Failure(f"{afm} is not the .afm of the headless run ({headless_afm})")


def portalkaf2_configuration(p, main, setup):
    """PortalkAF2's configuration dialogs of the AFM and the Sipper with a
    TWL 69 from the Configure menu: every push button of every page pressed
    ten times, what it opens closed by its own buttons (Report and Help start
    programs of their own, and Save writes the setup file and greys itself:
    they are left out), then Cancel, which writes no setup file. Then the settings in use: a bottle pressure edited, OK, and
    File's Save Setup File writes it."""
    folder = os.path.dirname(setup)
    files = sorted(os.listdir(folder))
    for kind in ("AFM with TWL 69", "TWL 96 Sipper with TWL 69"):
        dialog = kind + " Configuration Options"
        p.menu("Configure", kind + "...", main)
        p.window(dialog, timeout=30)
        press_buttons_on_every_page(p, dialog, skip=("OK", "Cancel", "Report", "Help", "Save"))
        p.click("button", "Cancel", dialog)
        p.gone(dialog)
        if sorted(os.listdir(folder)) != files:
            raise Failure(f"Cancel in {dialog!r} left {sorted(set(os.listdir(folder)) - set(files))}")
    dialog = "AFM with TWL 69plusV2 Configuration Options"
    p.menu("Configure", "Current Configuration...", main)
    p.window(dialog, timeout=30)
    tabs = [e.text for e in p.entries() if e.kind == "tab" and e.window == dialog]
    p.click("tab", tabs[3], dialog)
    p.wait(lambda: p.find("tab", tabs[3], dialog).checked, "the pressures page")
    type_into(p, dialog, 1481, "1234")
    p.click("button", "OK", dialog)
    p.gone(dialog)
    # The title marks the settings changed until they are saved.
    changed = main.replace(" - ", " * ", 1)
    p.window(changed)
    p.menu("File", "Save Setup File", changed)
    p.window(main)

    def saved():
        with open(setup, "rb") as f:
            return b"1.23400e+003" in f.read()
    p.wait(saved, "the edited pressure in the setup file", 15)


@contextlib.contextmanager
def portalkaf2_session(name, fire_log=False):
    """PortalkAF2 against the simulated auto-fire module with a TWL 69plusV2
    behind it on COM1 (with `fire_log`, a long fire log in the module): the
    first-run dialog answered (type 11, COM 1) and the new setup file's
    message taken; "Connect AFM" connects. Gives the program, its main
    window's title, the setup file, PortalkAF.ini and the simulator's
    record; the program and the simulator are ended when it is left."""
    p = Program("PortalkAF2", name)
    simulator = []
    if fire_log:
        log = p.file("module.afm")
        # A long log, so that an upload is still running when its Cancel is pressed.
        with open(log, "w", newline="") as f:
            for k in range(1, 301):
                f.write(f"{k} {(k - 1) % 24 + 1} 03/05/24 14:{k % 60:02d}:05.2 {1000 + 40 * k}\r\n")
                f.write("".join(f"    {k:06X}{j:02X}0A1B2C3D4E5F60\r\n" for j in range(5)))
        simulator = ["--fire-log", log]
    instrument, setup, main, link, record = simulated_module(p, "TWL69plusV2", *simulator)
    ini = os.path.join(p.local, "Tarnwell", "IniFiles", "PortalkAF.ini")
    try:
        instrument.stdout.readline()  # the slave's name: the instrument answers
        p.env["TW_COM1"] = link
        first_run_of_portalkaf2(p, main)
        p.click("button", "Connect AFM", main)
        p.wait(lambda: p.find("button", "Status", main).enabled, "the module connected", 60)
        yield p, main, setup, ini, record
    finally:
        p.stop()
        instrument.terminate()
        instrument.wait()


def portalkaf2_reads_back(p, setup, ini):
    """After File's Exit: the .psa and PortalkAF.ini read the same after a
    headless run, which says that nobody is at the screen and ends with 1."""
    with open(setup, "rb") as f:
        psa = f.read()
    with open(ini, "rb") as f:
        settings = f.read()
    if not psa.startswith(b"<?xml") or b"PortalkAF_Setup" not in psa:
        raise Failure("the setup file is not whole")
    r = headless("PortalkAF2", env=p.env)
    if r.returncode != 1 or "nobody at the screen" not in r.stderr:
        raise Failure(f"headless PortalkAF2 ended with {r.returncode}: {r.stderr}")
    for path, before in ((setup, psa), (ini, settings)):
        with open(path, "rb") as f:
            if f.read() != before:
                raise Failure(f"the headless run changed {path}")


@scenario
def portalkaf2(name):
    """PortalkAF2 connected to the simulated module (portalkaf2_session): the
    fire log uploaded ten times from the tool bar, its file and header
    dialogs answered and its progress window cancelled, no .afm left; each
    tool-bar button pressed ten times, what it opens closed by its own
    buttons; File's Exit ends it, and its files read back
    (portalkaf2_reads_back). Its commands are the scenario
    portalkaf2-commands, the whole program's road the scenario
    portalkaf2-whole-program."""
    with portalkaf2_session(name, fire_log=True) as (p, main, setup, ini, record):
        out = p.file("uploads")
        os.makedirs(out, exist_ok=True)
        upload_fire_logs(p, main, out)
        press_portalkaf2_tools(p, main)
        portalkaf2_idle(p, main)
        exit_portalkaf2(p, main)
    portalkaf2_reads_back(p, setup, ini)


@scenario
def portalkaf2_commands(name):
    """PortalkAF2 connected to the simulated module (portalkaf2_session):
    every item of the menus chosen; programming's progress window cancelled;
    Program and Arm on the bar; the CTD connected and the two confirmation
    dialogs closed by each of their buttons; Initialize logging answered No;
    the configuration dialogs worked from the Configure menu; "ds" and Enter
    typed into the terminal reach the module; File's Exit ends it, and its
    files read back (portalkaf2_reads_back)."""
    with portalkaf2_session(name) as (p, main, setup, ini, record):
        # Program, Arm and Upload stand on the bar itself (Upload is worked from the tool bar).
        choose_each_menu_item(p, main, skip=("Cancel PortalkAF current operation.", "Initialize logging...", "Program",
                                             "Arm", "Upload"))
        portalkaf2_idle(p, main)
        cancel_programming(p, main, record)
        for item in ("Program", "Arm"):
            before = set(p.windows())
            p.press(p.find("menubar", item, main))
            opened = p.until(lambda: portalkaf2_lasting(p, before), 1.0) or set()
            print(f"        {main} | {item}: {sorted(opened) or 'no window'}", file=p.log, flush=True)
            portalkaf2_close(p, main, before)
        # The two confirmation dialogs, with the CTD connected, closed by each of their own buttons.
        p.click("button", "Connect CTD", main)
        p.wait(lambda: p.find("button", "Headers", main).enabled, "the CTD connected", 60)
        for button in ("Cancel", "OK"):
            for item, dialog in (("Set instrument baud rate...", "Set Instrument Baud Rate"),
                                 ("Set instrument time...", "Set Instrument Time")):
                p.menu("Setup", item, main)
                p.window(dialog)
                p.click("button", button, dialog)
                p.gone(dialog)
                portalkaf2_idle(p, main)
        # Its question answered No sends nothing.
        before = set(p.windows())
        p.menu("Setup", "Initialize logging...", main)
        answer_no(p, p.wait(lambda: set(p.windows()) - before, "the initialize-logging question"))
        p.gone("PortalkAF2")
        portalkaf2_configuration(p, main, setup)
        # Typed into the terminal: the module gets "ds" and Enter.
        asked = requests_of(record, 'ds\\r\\n')
        controller = p.find("text", window=main)
        p.press(controller)
        p.type("ds")
        p.key("Return")
        p.wait(lambda: requests_of(record, 'ds\\r\\n') > asked, "the typed ds at the module", 15)
        exit_portalkaf2(p, main)
    portalkaf2_reads_back(p, setup, ini)


# ---- PortalkAF2's menus, each item chosen ten times

# The bar's own commands: they open no pull-down.
PORTALKAF2_BAR_COMMANDS = ("Program", "Arm", "Upload")
# A worker's window that ends by itself within moments (arming), with the
# request its command sends: its Cancel would race its end, and a press on a
# window as it goes lands on the one below. On a starved machine the window
# can come and go between two looks; the record then tells that it ran.
PORTALKAF2_SHORT_WORKERS = {"Arm": 'arm\\r\\n'}
# What shows the device the commands go to, on the tool bar: the module's
# View CTD, the CTD's Headers.
PORTALKAF2_DEVICE_MARKS = {"Connect AFM": "View CTD", "Connect CTD": "Headers"}


def portalkaf2_offers(p, main, button):
    """Whether the tool bar offers `button`."""
    return any(e.kind == "button" and e.window == main and e.plain == button and e.enabled for e in p.entries())


def portalkaf2_lasting(p, before):
    """What a command opened over the `before` windows, but a connection
    search's window, which goes by itself."""
    return {w for w in (set(p.windows()) - before) | x_dialogs(before) if not w.startswith("Connecting to")}


def portalkaf2_at_rest(p, main):
    """PortalkAF2 idle with no connection search's window left."""
    return not portalkaf2_offers(p, main, "Cancel") and not [w for w in p.windows() if w.startswith("Connecting to")]


def portalkaf2_connected_to(p, main, connect):
    """The device of `connect` (a Connect button of the tool bar) connected
    and the commands' target, from the tool bar; the program at rest."""
    mark = PORTALKAF2_DEVICE_MARKS[connect]
    if portalkaf2_offers(p, main, mark):
        return
    button = p.find("button", connect, main)
    p.press(button)
    p.wait(lambda: (lambda e: e is None or e.handled > button.handled)(same_button(p, button)),
           f"the handler of {connect!r} returning")
    p.wait(lambda: portalkaf2_offers(p, main, mark) and portalkaf2_at_rest(p, main),
           f"{connect!r} done ({mark} offered)", 60)


def portalkaf2_menu_paths(p, main):
    """The items of PortalkAF2's menu bar in its order, each as the path that
    chooses it (the bar's own commands alone) with the Connect button whose
    device, connected, offers it: the module's where it is offered, else the
    CTD's. An item offered by neither is left out, and so is File's Exit."""
    order, offered = [], {}
    for connect in PORTALKAF2_DEVICE_MARKS:
        portalkaf2_connected_to(p, main, connect)
        for top in [e.plain for e in p.entries() if e.kind == "menubar" and e.window == main]:
            if top in PORTALKAF2_BAR_COMMANDS:
                items = [(None, True)]
            else:
                p.press(p.find("menubar", top, main))
                items = p.wait(lambda: [(e.plain, e.enabled) for e in p.entries() if e.kind == "item"],
                               f"the {top} menu")
                close_menus(p)
            for item, enabled in items:
                path = (top,) if item is None else (top, item)
                if path not in order:
                    order.append(path)
                if enabled and item not in EXITS:
                    offered.setdefault(path, connect)
    return [(path, offered[path]) for path in order if path in offered]


def portalkaf2_choose(p, main, path, connect):
    """Chooses the item at `path` of the menu bar. One greyed where the
    program stands (a command with nothing connected, or with the other
    device the target) is offered once `connect`'s device is connected; the
    bar's own commands, which show no grey, are chosen with it connected."""
    if len(path) == 1:
        portalkaf2_connected_to(p, main, connect)
        p.press(p.find("menubar", path[0], main))
        return
    for attempt in range(2):
        p.press(p.find("menubar", path[0], main))
        item = p.find("item", path[1])
        if item.enabled:
            p.press(item)
            return
        close_menus(p)
        portalkaf2_connected_to(p, main, connect)
    p.fail(f"{' | '.join(path)} greyed with the {connect.split()[1]} connected")


def portalkaf2_opened_by(p, main, before, expected, ran=None):
    """What the item just chosen opened over the `before` windows. With
    `expected` (what its first choice opened) it waits for those, or, for a
    short worker's window, for `ran` (its request in the record) with the
    program at rest again; the first time, for what shows within moments,
    else for what the command opens once it has heard the instrument
    (Upload's file question), else for its end."""
    lasting = lambda: portalkaf2_lasting(p, before)
    if expected:
        def shown():
            now = lasting()
            if now >= expected:
                return now
            if ran is not None and not now and ran() and portalkaf2_at_rest(p, main):
                print(f"        {sorted(expected)} came and went between two looks; the record holds its request",
                      file=p.log, flush=True)
                return expected
            return None
        return p.wait(shown, f"{sorted(expected)}", 60)
    found = p.until(lasting, 1.0 if expected is None else 0.35)
    if found or expected is not None:
        return found or set()
    found = p.wait(lambda: lasting() or portalkaf2_at_rest(p, main), "the command's end or what it opens", 60)
    return found if isinstance(found, set) else set()


def portalkaf2_close(p, main, before):
    """What a command opened over the `before` windows closed by its own
    buttons, the one opened last first (a question answered No, a box taken
    by its OK, a dialog by its Cancel; a progress window's Cancel once, then
    the box that says the work was cancelled), Qt's file dialogs by Escape,
    arming's window left to end; until the program is at rest with nothing
    of it left."""
    # The order they showed in: the screen map's own order is not the windows' stacking.
    seen, asked = [], set(PORTALKAF2_SHORT_WORKERS)
    for _ in range(20):
        now = portalkaf2_lasting(p, before)
        if not now:
            p.wait(lambda: portalkaf2_lasting(p, before) or portalkaf2_at_rest(p, main), "the command's end", 60)
            if not portalkaf2_lasting(p, before):
                return
            continue
        seen = [w for w in seen if w in now] + sorted(now - set(seen))
        waiting = [w for w in seen if w not in asked]
        if not waiting:
            p.wait(lambda: portalkaf2_lasting(p, before) != now, f"{sorted(now)} ending", 60)
            continue
        front = waiting[-1]
        if front not in p.windows() and p.until(lambda: front in p.windows(), 0.3):
            continue  # a window of the program that X showed before its map
        closers = ("No", "Cancel", "Close", "OK")
        buttons = sorted((e for e in p.entries() if e.kind == "button" and e.window == front and e.enabled
                          and e.plain in closers), key=lambda e: closers.index(e.plain))
        asked.add(front)
        if front in p.windows() and buttons:
            p.press(buttons[0])
        else:
            p.key("Escape")  # Qt's file dialog
        p.wait(lambda: portalkaf2_lasting(p, before) != now, f"{sorted(now)} after a press on {front!r}", 60)
    p.fail(f"{sorted(portalkaf2_lasting(p, before))} still open")


def choose_portalkaf2_items(p, main, paths, record, times=TIMES):
    """Each item of `paths` chosen `times` times over, the device it needs
    connected when it is greyed; each opens what its first choice opened, which is closed
    (portalkaf2_close) before the next, and the program comes to rest. A
    short worker's request is looked for in the simulator's `record`."""
    for path, connect in paths:
        first = None
        request = PORTALKAF2_SHORT_WORKERS.get(path[0]) if len(path) == 1 else None
        for n in range(times):
            before = set(p.windows())
            sent = requests_of(record, request) if request else 0
            portalkaf2_choose(p, main, path, connect)
            ran = (lambda: requests_of(record, request) > sent) if request else None
            opened = portalkaf2_opened_by(p, main, before, first, ran)
            if first is None:
                first = opened
            elif opened != first:
                p.fail(f"choice {n + 1} of {' | '.join(path)} opened {sorted(opened) or 'nothing'}, "
                       f"the first {sorted(first) or 'nothing'}")
            portalkaf2_close(p, main, before)
            p.find("window", main, timeout=2)
        print(f"        PortalkAF2 | {' | '.join(path)}: {sorted(first) or 'no window'}, chosen {times} times",
              file=p.log, flush=True)


@scenario
def portalkaf2_ctd_upload(name):
    """PortalkAF2 with the simulated module and the text dialect's TWL 69plus
    behind it, on the first run's "AFM with TWL 69plus": Connect AFM, Program
    and Arm from the menu bar, each taken without a message; Connect CTD and
    Upload, its file and header questions answered, to its end box; each
    cast's file holds its header line as DH gave it and the scans of its
    range."""
    p = Program("PortalkAF2", name)
    instrument, setup, main, link, record = simulated_module(p, "TWL69plus")
    out = p.file("cast.hex")
    try:
        instrument.stdout.readline()
        p.env["TW_COM1"] = link
        first_run_of_portalkaf2(p, main, "AFM with TWL 69plus")
        connect_afm(p, main)
        for item, request in (("Program", "outputformat=4\\r\\n"), ("Arm", "arm\\r\\n")):
            p.press(p.find("menubar", item, main))
            p.wait(lambda: requests_of(record, request), f"{item} through to its last command", 90)
            portalkaf2_idle(p, main)
            if "PortalkAF2" in p.windows():
                p.fail(f"{item} ended with a message")
        p.click("button", "Connect CTD", main)
        p.wait(lambda: p.find("button", "Headers", main).enabled, "the CTD connected", 60)
        portalkaf2_idle(p, main)
        before = set(p.windows())
        p.click("button", "Upload", main)
        file_dialog = p.wait(lambda: [w for w in p.windows() if w not in before], "the upload's file dialog")[0]
        p.type(out)
        p.key("Return")
        p.gone(file_dialog)
        # The header's questions, once for each cast's file, until the end is told.
        # Each box is pressed once X shows it where the window manager put it:
        # a press while it is still being placed goes by.
        while p.wait(lambda: [w for w in ("Header Information", "PortalkAF2") if w in p.windows()],
                     "the next header's questions or the end", 120)[0] == "Header Information":
            p.window("Header Information")
            p.click("button", "OK", "Header Information")
            p.gone("Header Information")
        p.window("PortalkAF2")
        p.click("button", "OK", "PortalkAF2")
        p.gone("PortalkAF2")
        portalkaf2_idle(p, main)
        exit_portalkaf2(p, main)
    finally:
        p.stop()
        instrument.terminate()
        instrument.wait()
    files = sorted(f for f in os.listdir(os.path.dirname(out)) if f.startswith("cast") and f.endswith(".hex"))
    if len(files) != 3:
        raise Failure(f"{files} beside {out}, not the three casts")
    for f in files:
        with open(os.path.join(os.path.dirname(out), f), encoding="latin-1", newline="") as text:
            head, _, scans = text.read().partition("\r\n*END*\r\n")
        cast = re.search(r"\* (cast +\d+ [^\r\n]* samples (\d+) to (\d+)[^\r\n]*)", head)
        if not cast:
            raise Failure(f"{f} has no cast header line")
        count = sum(1 for line in scans.split("\r\n") if line)
        if count != int(cast.group(3)) - int(cast.group(2)) + 1:
            raise Failure(f"{f} holds {count} scans, its header {cast.group(1)!r}")


def message_box_text(p, title, timeout=TIMEOUT):
    """The text a message box `title` draws, once X shows it."""
    p.window(title, timeout=timeout)
    return p.find("label", window=title).text


# The system's selection-highlight colours (a label marked, its text).
HIGHLIGHT, HIGHLIGHT_TEXT = (10, 36, 106), (255, 255, 255)


def colours_in(entry, *colours):
    """How many of the screen's pixels in the rectangle of `entry` are each of `colours`, and all of them."""
    from PIL import ImageGrab
    box = (max(entry.x, 0), max(entry.y, 0), entry.x + entry.w, entry.y + entry.h)
    pixels = list(ImageGrab.grab(xdisplay=display()).crop(box).convert("RGB").getdata())
    return [pixels.count(c) for c in colours] + [len(pixels)]


LENGTH["portalkaf2_on_screen"] = 30


@scenario
def portalkaf2_on_screen(name):
    """PortalkAF2 connected to the simulated module (portalkaf2_session), as
    a person at the window reads it: "ds" typed into the terminal again and
    again, each reply's last line drawn inside the terminal's visible
    rectangle until the terminal is filled past its height; the status bar
    drawn whole under the terminal, its panes reading the CTD's name, the
    port and its settings, the module's name on its label over pane 1,
    painted marked; the fire log uploaded into a file where its folder should
    be (which fails for root too): the end box reads the failure, the file
    and why. Disconnect takes the label away: pane 1 reads the module's name
    plain."""
    with portalkaf2_session(name) as (p, main, setup, ini, record):
        portalkaf2_idle(p, main)
        newest_reply_in_view(p, main, "ds", "closure logic not programmed", times=10)
        for text in ("TWL 69plusV2", "COM 1", "4800,7,1,E"):
            status_pane_whole(p, main, text)
        panes = [e for e in p.entries() if e.kind == "pane" and e.window == main]
        bar_top = min(e.y for e in panes)
        terminal = max((e for e in p.entries() if e.kind == "text" and e.window == main), key=lambda e: e.w * e.h)
        if terminal.y + terminal.h > bar_top:
            p.fail(f"the terminal ({terminal!r}) reaches over the status bar (at y {bar_top})")
        # The module's name on the label over pane 1 while it is connected.
        pane = next(e for e in panes if e.id == 1)
        label = p.wait(lambda: next((e for e in p.entries() if e.window == main and e.text == "AFM" and e.kind == "surface"
                                     and pane.x <= e.x and e.x + e.w <= pane.x + pane.w and pane.y <= e.y
                                     and e.y + e.h <= pane.y + pane.h), None),
                       "the module's name on its label over status pane 1")
        # Painted marked, as the device connected: the highlight's colour, its text in the highlight's text colour.
        marked, inked, every = p.wait(lambda: (lambda c: c if c[0] > c[2] // 2 and c[1] > 10 else None)(
            colours_in(label, HIGHLIGHT, HIGHLIGHT_TEXT)), "the module's label painted marked")
        print(f"        {main}: panes {[e.text for e in panes]}, the label {label!r}, {marked} of its {every} pixels "
              f"marked, {inked} its text's", file=p.log, flush=True)

        not_a_folder = p.file("not a folder")
        with open(not_a_folder, "w") as f:
            f.write("x")
        target = os.path.join(not_a_folder, "cast.afm")
        ask_fire_log_into(p, main, target)
        failure = f"Upload failed - see error log.  '{target}.partial' cannot be created: Not a directory"
        told = message_box_text(p, "PortalkAF2", 30)
        if told != failure:
            p.fail(f"the upload's end box reads {told!r}, not {failure!r}")
        box = p.find("window", "PortalkAF2")
        text = p.find("label", window="PortalkAF2")
        width, height = screen_size()
        if not (box.x <= text.x and text.x + text.w <= box.x + box.w and box.y <= text.y
                and text.y + text.h <= box.y + box.h and 0 <= box.x and box.x + box.w <= width
                and 0 <= box.y and box.y + box.h <= height):
            p.fail(f"the end box {box!r} or its text {text!r} is not wholly on the {width}x{height} screen")
        print(f"        {main} | Upload into {target}: {told!r}", file=p.log, flush=True)
        p.click("button", "OK", "PortalkAF2")
        p.gone("PortalkAF2")
        portalkaf2_idle(p, main)
        p.click("button", "Disconnect", main)
        status_pane_whole(p, main, "AFM")
        p.wait(lambda: not [e for e in p.entries() if e.window == main and e.kind == "surface" and e.text == "AFM"],
               "the module's label gone with the connection")
        exit_portalkaf2(p, main)


# The items are shared out between two scenarios that run side by side.
PORTALKAF2_MENU_PARTS = 2


def portalkaf2_menus(part):
    """The scenario portalkaf2-menus-<part + 1>: PortalkAF2 on a fresh
    settings folder against the simulated auto-fire module with a TWL
    69plusV2 behind it on COM1: the first-run dialog answered; its share (every
    PORTALKAF2_MENU_PARTS-th from the <part + 1>-th) of the items of its menus that the
    module or the CTD connected offers (the Configure menu's, the connect
    options, the commands, Program, Arm and Upload on the bar) chosen ten
    times, each with 100 ms presses and what it opens closed by its own
    buttons: a question answered No, programming cancelled, the file dialogs
    by Escape; File's Exit ends it."""
    def menus(name):
        p = Program("PortalkAF2", name)
        instrument, setup, main, link, record = simulated_module(p, "TWL69plusV2")
        try:
            instrument.stdout.readline()  # the slave's name: the instrument answers
            p.env["TW_COM1"] = link
            first_run_of_portalkaf2(p, main)
            paths = portalkaf2_menu_paths(p, main)[part::PORTALKAF2_MENU_PARTS]
            print(f"        PortalkAF2 | the items: {[' | '.join(path) for path, _ in paths]}", file=p.log, flush=True)
            choose_portalkaf2_items(p, main, paths, record)
            exit_portalkaf2(p, main)
        finally:
            p.stop()
            instrument.terminate()
            instrument.wait()

    menus.__name__ = f"portalkaf2_menus_{part + 1}"
    menus.__doc__ = portalkaf2_menus.__doc__.replace("<part + 1>", str(part + 1))
    LENGTH[menus.__name__] = 650 // PORTALKAF2_MENU_PARTS + 60
    return scenario(menus)


for _part in range(PORTALKAF2_MENU_PARTS):
    portalkaf2_menus(_part)


def enabled_button(p, window, text):
    """A look for the enabled push button `text` of `window`."""
    return lambda: next((e for e in p.entries() if e.window == window and e.kind == "button"
                         and e.plain == text and e.enabled), None)


@contextlib.contextmanager
def portalkusb_session(name, kind, serial):
    """PortalkUSB as the manager of `kind` over a fake USB root with a
    simulated instrument of that kind plugged in: yields the program and its
    main window's title once the device is listed and its state read (its
    panels' commands enabled); the Exit button ends it."""
    p = Program("PortalkUSB", name)
    root = p.file("usb-" + kind)
    os.makedirs(root)
    instrument = p.simulate("--usb", root, "--type", kind, "--serial", serial)
    title = "PortalkUSB - " + kind
    try:
        if not instrument.stdout.readline().strip():
            raise Failure("the simulated USB instrument printed no symbolic link")
        p.env["TW_USB_ROOT"] = root
        p.start("/DeviceType=" + kind)
        p.window(title, timeout=30)
        p.wait(enabled_button(p, title, "Update Configuration"), "the device's panels", 30)
        yield p, title
        p.click("button", "Exit", title)
        p.ended(20)
    finally:
        p.stop()
        instrument.terminate()
        instrument.wait()


@scenario
def portalkusb(name):
    """PortalkUSB over a fake USB root: with a simulated TWL 83plus plugged
    in, the device is listed and its state read; every push button of the
    main window and of its panels pressed ten times, what they open closed
    (the terminal program, the help and Cancel left out: Cancel is only
    enabled during a task), Refresh and Update Configuration ten times, each
    once the task before has ended; then as a TWL 97 manager on a simulated TWL 97,
    the same for its window and panels; the Exit button ends it each time.
    Headless it says that nobody is at the screen and ends with 1."""
    skip = ("Cancel", "Terminal", "Help")
    for kind, serial in (("TWL83plus", "0831234"), ("TWL97", "0970000042")):
        with portalkusb_session(name, kind, serial) as (p, title):
            tasks = ("Refresh", "Update Configuration")
            press_each_button(p, title, skip=skip + tasks)
            # A task disables its button while it runs: each press once it is enabled again.
            for text in tasks:
                for _ in range(TIMES):
                    p.press(p.wait(enabled_button(p, title, text), text + " enabled", 30))
                    p.until(lambda: not enabled_button(p, title, text)(), 2.0)
                p.wait(enabled_button(p, title, text), "the end of " + text, 30)
    r = headless("PortalkUSB", env=p.env)
    if r.returncode != 1 or "nobody at the screen" not in r.stderr:
        raise Failure(f"headless PortalkUSB ended with {r.returncode}: {r.stderr}")


def portalkusb_upload_named(p, title, path):
    """PortalkUSB's Upload pressed and `path` typed into Qt's file dialog:
    once the Upload Data dialog is shown."""
    before = set(p.windows())
    p.click("button", "Upload", title)
    p.wait(lambda: [w for w in (set(p.windows()) - before) | x_dialogs(before)], "the upload's file dialog")
    p.key("ctrl+a")
    p.type(path)
    p.key("Return")
    p.window("Upload Data")


@scenario
def portalkusb_upload_dialog(name):
    """PortalkUSB's Upload Data dialog over its main window, each time it
    opens: with a simulated TWL 83plus, Upload, a file named in Qt's file
    dialog, then the dialog shows over the main window (not at the screen's
    corner), with the memory summary's values in a column; Cancel, twice.
    Then a name whose folder is a file: the dialog's Upload is refused in a
    box whose text, drawn whole, names the folder and why; OK, and Cancel.
    Last an upload into a file that cannot be written (the disk full): the
    status line is painted with the failure, cut at its end; the pointer
    rested on it, a tool tip reads the whole text, the file and why."""
    with portalkusb_session(name, "TWL83plus", "0831234") as (p, title):
        for n in range(2):
            portalkusb_upload_named(p, title, p.file(f"up{n}.xml"))
            main, dialog = p.find("window", title), p.find("window", "Upload Data")
            x, y = dialog.centre()
            if not (main.x <= x <= main.x + main.w and main.y <= y <= main.y + main.h):
                p.shoot()
                raise Failure(f"Upload Data {n + 1} at {dialog!r}, not over the main window at {main!r}")
            # The memory summary: its names, and beside them their values, each line for line.
            names = p.wait(lambda: next((e for e in p.entries() if e.window == "Upload Data" and e.id == 1202
                                         and e.text.startswith("Bytes:")), None), "the summary's names")
            values = next((e for e in p.entries() if e.window == "Upload Data" and e.id == 1203), None)
            if values is None or values.x < names.x + names.w or abs(values.y - names.y) > 2 \
                    or values.text.split()[:2] != ["12000", "1000"]:
                p.shoot()
                raise Failure(f"the memory summary's values {values!r} do not stand beside their names {names!r}")
            p.click("button", "Cancel", "Upload Data")
            p.gone("Upload Data")
        # A file where the upload's folder should be: a box over the dialog names the folder and
        # why, and the dialog stays for another name.
        not_a_folder = p.file("not a folder")
        with open(not_a_folder, "w") as f:
            f.write("x")
        portalkusb_upload_named(p, title, os.path.join(not_a_folder, "up.xml"))
        before = set(p.windows())
        p.click("button", "Upload", "Upload Data")
        refusal = f"Folder is not valid: '{not_a_folder}/'. Not a directory"
        told = p.wait(lambda: next((e for e in p.entries() if e.kind == "label" and e.text == refusal
                                    and e.window in set(p.windows()) - before), None), "the refusal with its reason")
        box = told.window
        if not told.checked or not wholly_on_screen(told) or not inside(told, p.find("window", box), 0):
            p.fail(f"the refusal {told!r} is not drawn whole inside its box on the screen")
        p.window(box)
        p.click("button", "OK", box)
        p.gone(box)
        p.window("Upload Data")
        p.click("button", "Cancel", "Upload Data")
        p.gone("Upload Data")
        print(f"        {title}: {told!r}", file=p.log, flush=True)
        # The upload's file, under its partial name while it comes, on a full disk.
        os.symlink("/dev/full", p.file("full.xml.partial"))
        portalkusb_upload_named(p, title, p.file("full.xml"))
        p.click("button", "Upload", "Upload Data")
        p.gone("Upload Data")
        status = p.wait(lambda: next((e for e in p.entries() if e.window == title and e.kind == "label" and e.id == 1022
                                      and e.text.startswith("Upload failed")), None), "the failure in the status line", 30)
        if f"'{p.file('full.xml.partial')}' cannot be" not in status.text:
            p.fail(f"the status line {status.text!r} names not the file and why")
        if status.checked:
            p.fail(f"the status line reads {status.text!r} whole: no tip to show")
        tip = tip_reads_whole(p, status, status.text)
        print(f"        {title}: status line cut, its tip {tip!r}", file=p.log, flush=True)


# About how long each scenario takes, in seconds, on a loaded machine.
LENGTH["portalkusb_terminal"] = 40
LENGTH.update(portalkusb_pane=25, portalklaunch=60)
LENGTH["processing_file_dialogs"] = 60
LENGTH["portalkaf2"] = 420
LENGTH["portalkaf2_commands"] = 400
LENGTH["portalkaf2_whole_program"] = 120
LENGTH["portalkaf2_ctd_upload"] = 70
LENGTH["portalkusb"] = 300
LENGTH["portalkusb_upload_dialog"] = 30
LENGTH["castview_remote_lost"] = 60
LENGTH["castview_open_example"] = 40
LENGTH["single_pattern_file_dialogs"] = 50
LENGTH["portalk485"] = 180
LENGTH["portalkim"] = 180



# ---- the classic terminal Portalk

PORTALK = "Portalk Version 6.12"


def simulated_instrument(p, device_type, *args):
    """A SimulateInstrument process answering on a pseudo-terminal linked at
    com1 in the scenario's folder, which the program opens as COM1."""
    link = p.file("com1")
    sim = p.simulate("--type", device_type, "--link", link, *args)
    end = time.monotonic() + TIMEOUT
    while not os.path.islink(link):
        if time.monotonic() > end or sim.poll() is not None:
            sim.kill()
            raise Failure("SimulateInstrument did not start")
        time.sleep(0.05)
    p.env["TW_COM1"] = link
    return sim


def portalk_settings(p):
    return os.path.join(p.folder, "home", ".config", "Portalk.ini")


def portalk_reads_back(p):
    """Portalk.ini is whole and reads back as a headless run writes it: a run
    with nobody at the screen reads it and writes it again at its end, the
    same but for the window's place."""
    settings = portalk_settings(p)
    with open(settings, "rb") as f:
        written = f.read()
    if not written.startswith(b"Portalk Initialization ") or not written.endswith(b"CondSerial=-9\r\n") \
            or written.count(b"\r\n[") != 22:
        raise Failure("Portalk.ini is not whole")
    run = headless("Portalk", env=p.env)
    if run.returncode == 0 or "nobody at the screen" not in run.stderr:
        raise Failure(f"the headless run did not end as it should: {run.returncode} {run.stderr!r}")
    with open(settings, "rb") as f:
        again = f.read()
    placed = lambda data: [l for l in data.split(b"\r\n") if not l.startswith(b"Main")]
    if placed(again) != placed(written):
        raise Failure("Portalk.ini read and written headless is not the same")


def portalk_submenu(p, sub, top="Communications", main=PORTALK):
    """Opens `top` of the main window's menu bar (and its pull-down `sub`):
    the items it shows."""
    p.press(p.find("menubar", top, main))
    if sub is None:
        return p.wait(lambda: [e for e in p.entries() if e.kind == "item"], f"the {top} menu")
    p.press(p.find("item", sub))
    # The pull-down's own items are those shown after the menu's.
    return p.wait(lambda: (lambda items: items if items else None)(
        [e for e in p.entries() if e.kind == "item" and e.x > p.find("item", sub).x + 10]),
        f"the {sub} menu")


def close_menus(p):
    while [e for e in p.entries() if e.kind == "popup"]:
        p.key("Escape")


def portalk_help_box(p, main=PORTALK, item="Help Contents"):
    """Help Contents without a help file: the box captioned as the main
    window, closed by its OK."""
    p.menu("Help", item, main)
    p.click("button", "OK", main)
    p.wait(lambda: p.windows().count(main) == 1, "the help box closing")


# How long nothing new shows before a command counts as settled: an upload
# talks to the instrument between its dialogs, which on a busy machine takes
# longer than the gap between any other command's boxes.
SETTLE_QUIET = 0.8
UPLOAD_SETTLE_QUIET = 3.0
# Instrument Status first waits out the instrument's wake-up (a TWL 69plus's
# is 1 s) and only then tells that the port is closed: its box comes later
# than any other command's first window.
STATUS_SETTLE_QUIET = 1.5


def settle_quiet_for(command):
    if "Upload" in command:
        return UPLOAD_SETTLE_QUIET
    return STATUS_SETTLE_QUIET if command in ("Status", "Instrument Status") else SETTLE_QUIET


def portalk_settle(p, before, timeout=60, quiet_for=SETTLE_QUIET):
    """After a command: the boxes and dialogs it opened over the `before`
    windows closed by their own buttons (a question by Escape), its progress
    window left to go by itself, until nothing of it has shown for
    `quiet_for` seconds at the pace the programs are let run (a box that a
    starved program opens late is still waited for), or CEILING times that
    on the clock. A window of `before` that the program disabled is at work
    (the terminals disable the main window while they talk to the
    instrument): nothing counts as quiet until it takes input again."""
    end = time.monotonic() + timeout
    seen = None
    opened = lambda: (set(p.windows()) - before) | x_dialogs(before)
    at_work = lambda: [e for e in p.entries() if e.kind == "window" and e.text in before and not e.enabled]
    while time.monotonic() < end:
        p.check_alive()
        now = opened()
        progress = {w for w in now if w.endswith("Attempting to connect") or w.endswith("Upload progress")}
        if now - progress:
            # A question is answered No, a box or dialog of the program closed by
            # its own button once the map shows it; what is no window of the
            # program (Qt's file dialog) by close_opened.
            boxes = [e for e in p.entries() if e.kind == "window" and e.text in now - progress]
            inside = lambda e, w: w.x <= e.x < w.x + w.w and w.y <= e.y < w.y + w.h
            buttons = [e for e in p.entries() if e.kind == "button" and e.enabled and any(inside(e, w) for w in boxes)]
            pick = next((b for name in ("No", "Cancel", "Close", "OK") for b in buttons if b.plain == name), None)
            if pick:
                p.press(pick)
                time.sleep(0.3)
            elif seen and time.monotonic() - seen > 1.5:
                close_opened(p, before | progress)
            else:
                seen = seen or time.monotonic()
                time.sleep(0.05)
                continue
            seen = None
            continue
        if now or at_work():
            time.sleep(SAMPLE)
            continue
        if not p.until(lambda: opened() or at_work(), quiet_for):
            return
    p.shoot()
    raise Failure(f"Portalk's command did not settle; on the screen: {p.windows()}")


def portalk_tools(p, times=TIMES, main=PORTALK, keys=None):
    """Every enabled button of the toolbar (or those of `keys`) pressed `times`
    times, each press settled before the next (a connect runs to its end, a
    command's boxes are answered)."""
    if keys is None:
        keys = portalk_enabled_tools(p, main)
    for key in keys:
        for _ in range(times):
            before = set(p.windows())
            tool = p.wait(lambda: [e for e in p.entries() if e.kind == "tool" and e.plain == key and e.enabled],
                          f"the {key} button enabled")[0]
            p.press(tool)
            portalk_settle(p, before, quiet_for=settle_quiet_for(key))
        print(f"        {main} | {key}: pressed {times} times", file=p.log, flush=True)


def portalk_enabled_tools(p, main=PORTALK):
    return [e.plain for e in p.entries() if e.kind == "tool" and e.window == main and e.enabled]


def portalk_menus(p, main=PORTALK, skip=("Help Contents", "Exit")):
    """Every enabled item of the menus but Configure's types, Help Contents and
    File's Exit, the pull-downs' items one by one, each settled as a command is."""
    pulldowns = ("Baud Rate", "Parity", "Data Bits", "Options")
    for top in [e.plain for e in p.entries() if e.kind == "menubar" and e.window == main
                and e.plain != "Configure"]:
        items = [(e.plain, e.enabled) for e in portalk_submenu(p, None, top, main)]
        close_menus(p)
        for item, enabled in items:
            if not enabled or item in skip:
                continue
            paths = [[item]]
            if item in pulldowns:
                subs = [e.plain for e in portalk_submenu(p, item, top, main)]
                close_menus(p)
                paths = [[item, sub] for sub in subs]
            for path in paths:
                before = set(p.windows())
                p.press(p.find("menubar", top, main))
                for step in path:
                    p.press(p.find("item", step))
                portalk_settle(p, before, quiet_for=settle_quiet_for(path[-1]))
                print(f"        {main} | {top} | {' | '.join(path)}: settled", file=p.log, flush=True)


def terminal_ink(p):
    """The dark pixels of the main window below its toolbar: the terminal's text."""
    from PIL import ImageGrab
    main = p.find("window", PORTALK)
    image = ImageGrab.grab(xdisplay=display(), bbox=(main.x, main.y + 60, main.x + main.w, main.y + main.h - 30))
    return sum(1 for v in image.convert("L").getdata() if v < 100)


def portalk_config_dialog(p, item):
    """The configuration dialog opened by the Configure entry `item`: its caption."""
    before = set(p.windows())
    p.menu("Configure", item, PORTALK)
    title = p.wait(lambda: next((w for w in set(p.windows()) - before if w.endswith("Configuration Options")), None),
                   f"the configuration dialog of {item}")
    p.window(title)
    return title


def portalk_configure(p, times=TIMES):
    """The configuration dialog from each entry of the Configure menu, through
    its tabs and closed by Cancel; then the TWL 69plus's: Default pressed
    `times` times (its question answered Cancel and OK in turn), Cancel and OK
    `times` times each, the last OK with the upload by scan range chosen:
    Portalk.ini holds it; then the TWL 89 taken by OK, which Portalk.ini
    names and the Configure menu checks."""
    types = [e.plain for e in portalk_submenu(p, None, "Configure") if e.plain != "Header Form..."]
    close_menus(p)
    for item in types:
        title = portalk_config_dialog(p, item)
        tabs = [e.plain for e in p.entries() if e.kind == "tab" and e.window == title]
        for tab in tabs + tabs[:1]:
            p.click("tab", tab, title)
        p.click("button", "Cancel", title)
        p.gone(title)
        print(f"        {PORTALK} | Configure | {item}: {title}, its tabs {tabs}, Cancel", file=p.log, flush=True)
    item = "TWL69 plus..."
    title = portalk_config_dialog(p, item)
    for n in range(times):
        p.click("button", "Default", title)
        p.window("Portalk")
        p.click("button", "Cancel" if n % 2 == 0 else "OK", "Portalk")
        p.gone("Portalk")
    p.click("button", "Cancel", title)
    p.gone(title)
    for _ in range(times - 1):
        p.click("button", "Cancel", portalk_config_dialog(p, item))
        p.gone(title)
    for n in range(times):
        title = portalk_config_dialog(p, item)
        if n == times - 1:
            p.click("tab", "Upload Settings", title)
            p.click("radio", "By scan number range", title)
            p.wait(lambda: p.find("radio", "By scan number range", title).checked, "the upload by scan range chosen")
        p.click("button", "OK", title)
        p.gone(title)
    print(f"        {PORTALK} | Configure | {item}: Default, Cancel and OK pressed {times} times each",
          file=p.log, flush=True)
    with open(portalk_settings(p), "rb") as f:
        section = f.read().split(b"[TWL69plus]\r\n")[1].split(b"\r\n[")[0]
    if b"\r\nOptByScanRangeValue=True\r\n" not in b"\r\n" + section:
        raise Failure("Portalk.ini does not hold the upload style chosen in the configuration dialog")
    # Another type taken by OK: the settings name it and the Configure menu checks it.
    p.click("button", "OK", portalk_config_dialog(p, "TWL 89..."))
    p.gone("TWL 89 Configuration Options")
    with open(portalk_settings(p), "rb") as f:
        if b"\r\nLastInstType=TWL89\r\n" not in f.read():
            raise Failure("Portalk.ini does not name the TWL 89 as the last type")
    checked = [e.plain for e in portalk_submenu(p, None, "Configure") if e.checked]
    close_menus(p)
    if checked != ["TWL 89..."]:
        raise Failure(f"the Configure menu checks {checked}, not the TWL 89")


def portalk_first_start(p, record):
    """Portalk started on a settings file it cannot read, a simulated TWL
    69plus of the classic commands on COM 1 recording to `record`: the
    message and the first-run setup answered (a TWL 69plus), the main window
    up. The simulator's process, for the caller to end."""
    sim = simulated_instrument(p, "TWL69plus", "--commands", "classic", "--record", record)
    os.makedirs(os.path.dirname(portalk_settings(p)), exist_ok=True)
    with open(portalk_settings(p), "wb") as f:
        f.write(b"Portalk Initialization 6.12\r\nCycleBaud=\r\n")
    p.start()
    p.window("Portalk", timeout=TIMEOUT + 3)
    p.click("button", "OK", "Portalk")
    p.window("Portalk Setup")
    combo = p.find("combo", id=1002, window="Portalk Setup")
    p.press(combo)
    p.key("ctrl+a")
    p.type("TWL69plus")
    p.wait(lambda: p.find("combo", id=1002, window="Portalk Setup").text == "TWL69plus", "the type typed")
    p.click("button", "OK", "Portalk Setup")
    p.window(PORTALK)
    return sim


@scenario
def portalk(name):
    """Portalk with a settings file it cannot read: the message and the
    first-run setup answered (a TWL 69plus on COM 1, a simulated one of the
    classic commands); connected, "ds" typed with the keys and the status in
    the window; every toolbar button pressed ten times (its menus' items
    ten times over in the portalk-menu-rounds scenarios), Help Contents and About, the configuration dialog from
    each Configure entry (portalk_configure), and File's Exit: the settings
    file it wrote is whole and reads back as a headless run writes it."""
    p = Program("Portalk", name)
    sim = None
    record = p.file("exchange.txt")
    try:
        sim = portalk_first_start(p, record)
        # Connected, "ds" typed into the terminal: the status shows there.
        before = set(p.windows())
        p.click("tool", "Connect", PORTALK)
        portalk_settle(p, before)
        main = p.find("window", PORTALK)
        ink = terminal_ink(p)
        xdotool("mousemove", main.x + main.w // 2, main.y + main.h // 2, "click", 1)
        p.type("ds")
        p.key("Return")
        p.wait(lambda: terminal_ink(p) > ink + 500, "the status in the terminal window")
        with open(record, encoding="latin-1") as f:
            if "TWL 69plus V 1.4" not in f.read():
                raise Failure("the instrument's record holds no status reply")
        portalk_tools(p)
        portalk_help_box(p)
        portalk_configure(p)
        about_box(p, "Help", "About...", "About Portalk")
        p.menu("File", "Exit", PORTALK)
        p.ended()
        portalk_reads_back(p)
    finally:
        p.stop()
        if sim:
            sim.terminate()
            sim.wait()


LENGTH["portalk"] = 480


# The ten menu rounds, two in each of five scenarios that run side by side:
# a round's View Toolbar hides the tool bar and the next shows it again, so
# each scenario meets every item in both states.
PORTALK_ROUNDS_EACH = 2


def portalk_menu_rounds(part):
    """The scenario portalk-menu-rounds-<part + 1>: Portalk after its
    first-run setup: every item of its menus (but Configure's types, Help
    Contents and Exit, which portalk works) chosen in PORTALK_ROUNDS_EACH
    rounds of the ten, a round each time from the connected program, each
    choice settled as a command is; then File's Exit: the settings file it
    wrote is whole and reads back as a headless run writes it."""
    def rounds(name):
        p = Program("Portalk", name)
        sim = None
        try:
            sim = portalk_first_start(p, p.file("exchange.txt"))
            for n in range(PORTALK_ROUNDS_EACH):
                # By the menu: a round's View Toolbar hides the tool bar every other round.
                before = set(p.windows())
                p.menu("Communications", "Connect", PORTALK)
                portalk_settle(p, before)
                portalk_menus(p)
                print(f"        {PORTALK}: menu round {part * PORTALK_ROUNDS_EACH + n + 1} of {TIMES} done",
                      file=p.log, flush=True)
            p.menu("File", "Exit", PORTALK)
            p.ended()
            portalk_reads_back(p)
        finally:
            p.stop()
            if sim:
                sim.terminate()
                sim.wait()

    rounds.__name__ = f"portalk_menu_rounds_{part + 1}"
    rounds.__doc__ = portalk_menu_rounds.__doc__.replace("<part + 1>", str(part + 1))
    LENGTH[rounds.__name__] = 90 * PORTALK_ROUNDS_EACH + 60
    return scenario(rounds)


for _part in range(TIMES // PORTALK_ROUNDS_EACH):
    portalk_menu_rounds(_part)


# The settings of a scan-range upload of a TWL 69plus, no header asked.
TWL69PLUS_SCAN_RANGE = ("OptByScanRangeValue=True\r\nOpt1CastValue=False\r\nOpt1FileValue=False\r\n"
                        "OptHeaderPromptValue=False\r\n")


@contextlib.contextmanager
def portalk_connected_session(name, preset="cast", instrument=("TWL69plus",), options=TWL69PLUS_SCAN_RANGE):
    """Portalk against a simulated classic `instrument` (its type and
    SimulateInstrument's further words) on COM 1, the instrument's
    `options` in its section of the settings and the data folder the
    scenario's; started with the upload file's name `preset` (none: the
    upload asks for it) and connected. Gives the program; the program and
    the simulator are ended when it is left."""
    p = Program("Portalk", name)
    sim = None
    try:
        sim = simulated_instrument(p, instrument[0], "--commands", "classic", *instrument[1:])
        os.makedirs(os.path.dirname(portalk_settings(p)), exist_ok=True)
        with open(portalk_settings(p), "wb") as f:
            f.write((f"Portalk Initialization 6.12\r\nLastInstType={instrument[0]}\r\nDataPath={p.folder}/\r\n"
                     f"[{instrument[0]}]\r\n{options}").encode())
        p.start(*(("-r", preset) if preset else ()))
        p.window(PORTALK, timeout=TIMEOUT + 3)
        before = set(p.windows())
        p.click("tool", "Connect", PORTALK)
        portalk_settle(p, before)
        yield p
    finally:
        p.stop()
        if sim:
            sim.terminate()
            sim.wait()


def portalk_upload_range(p, first, last):
    """Upload pressed, the range `first` to `last` typed and OK pressed: the
    windows there were before OK."""
    p.click("tool", "Upload", PORTALK)
    p.window("Upload Parameters")
    for id, text in ((1003, first), (1005, last)):
        p.press(p.find("edit", id=id, window="Upload Parameters"))
        p.key("ctrl+a")
        p.type(text)
    before = set(p.windows())
    p.click("button", "OK", "Upload Parameters")
    return before


@contextlib.contextmanager
def portalk_upload_session(name, first, last, preset="cast", instrument=("TWL69plus",),
                           options=TWL69PLUS_SCAN_RANGE):
    """Portalk connected (portalk_connected_session), Upload pressed, the
    range `first` to `last` typed and OK pressed. Gives the program and the
    windows there were before OK."""
    with portalk_connected_session(name, preset, instrument, options) as p:
        yield p, portalk_upload_range(p, first, last)


def hex_scans(path):
    """The data lines of an upload or a .hex file (after *END*), each with its CR LF."""
    with open(path, "rb") as f:
        data = f.read()
    end = data.find(b"*END*\r\n")
    if end < 0:
        raise Failure(f"{path} has no *END* line")
    return data[end + 7:]


def simulated_cast_scans(p, cast_type=3):
    """The data lines of the cast a simulated classic instrument holds (SimulateCast's --type; 3 the TWL 69plus)."""
    run = subprocess.run([os.path.join(BIN, "SimulateCast"), "--type", str(cast_type), "--out", p.file("simulated")],
                         capture_output=True, env=p.env)
    if run.returncode != 0:
        raise Failure(f"SimulateCast failed: {run.stderr!r}")
    return hex_scans(p.file("simulated.hex"))


@scenario
def portalk_upload(name):
    """Portalk given an upload file name with -r and a settings file for a
    scan-range upload of a simulated classic TWL 69plus: connected, Upload
    pressed, the range 1 to 1681 typed, the progress window shown; its Cancel
    clicked in the second block or later: the box says the upload stopped, and
    the file holds whole scans only, the simulated cast's first ones in order."""
    with portalk_upload_session(name, "1", "1681") as (p, _):
        progress = "TWL69plus Upload progress"
        p.window(progress, timeout=30)
        # The first block of 341 scans takes some 9 s at 9600 baud; Cancel in a later one.
        time.sleep(13)
        if progress not in p.windows():
            raise Failure("the progress window went before Cancel")
        p.click("button", "Cancel", progress)
        p.window("Portalk", timeout=30)  # the box: "Upload stopped after scan ... cancelled."
        p.click("button", "OK", "Portalk")
        p.wait(lambda: "Portalk" not in p.windows() and progress not in p.windows(), "the box closing")
        uploaded = hex_scans(p.file("cast.hex"))
        if not uploaded or not uploaded.endswith(b"\r\n"):
            raise Failure("the upload file does not end with a whole scan")
        scans = uploaded.count(b"\r\n")
        if scans % 341 != 0 or not 341 <= scans < 1681:
            raise Failure(f"the upload file holds {scans} scans, not whole blocks of 341 short of the range")
        if not simulated_cast_scans(p).startswith(uploaded):
            raise Failure("the uploaded scans are not the simulated cast's first ones")
        print(f"        {PORTALK} | Upload | Cancel: stopped after scan {scans}, the file whole", file=p.log,
              flush=True)
        p.menu("File", "Exit", PORTALK)
        p.ended()


LENGTH["portalk_upload"] = 60


@scenario
def portalk_upload_new_name(name):
    """Portalk's upload asks for its file in an open dialog that does not
    need the file to exist: a simulated classic TWL 69plus connected, Upload
    pressed, the scans 1 to 20 asked, a name no file has yet typed into the
    dialog and Return pressed: the dialog takes it, and the upload lands in
    that file, the simulated cast's first 20 scans."""
    with portalk_upload_session(name, "1", "20", preset=None) as (p, before):
        target = p.file("newcast.hex")
        dialog = p.wait(lambda: [w for w in (set(p.windows()) - before) | x_dialogs(before)],
                        "the upload's file dialog", 30)[0]
        p.type(target)
        p.key("Return")
        p.gone(dialog)  # taken, not answered that the file is not found

        def landed():
            try:
                return hex_scans(target).count(b"\r\n") == 20
            except (Failure, OSError):
                return False
        p.wait(lambda: landed() and "TWL69plus Upload progress" not in p.windows(), "the 20 scans in the new file", 60)
        if not simulated_cast_scans(p).startswith(hex_scans(target)):
            raise Failure("the uploaded scans are not the simulated cast's first ones")
        print(f"        {PORTALK} | Upload into the new name {os.path.basename(target)}: 20 scans", file=p.log,
              flush=True)
        p.menu("File", "Exit", PORTALK)
        p.ended()


LENGTH["portalk_upload_new_name"] = 40


def status_texts_whole(p, window, texts, panes=9):
    """Each of `texts` drawn whole in a pane of `window`'s status bar, its
    `panes` panes all painted in the bar, and no pane's text there cut."""
    for text in texts:
        status_pane_whole(p, window, text)
    painted = [e for e in p.entries() if e.kind == "pane" and e.window == window]
    cut = [e.text for e in painted if e.text and not e.checked]
    if cut or len(painted) != panes:
        p.fail(f"{window}'s status bar paints {len(painted)} of its {panes} panes, cuts {cut}: {painted}")
    print(f"        {window}: the status bar draws {list(texts)} whole", file=p.log, flush=True)


def not_a_folder(p):
    """A plain file where an upload's folder should be: no file can be made
    in it, by root neither."""
    path = p.file("not a folder")
    with open(path, "w") as f:
        f.write("x")
    return path


def name_in_file_dialog(p, before, path):
    """The file dialog that opened over the `before` windows given `path`
    typed and Return: it closes."""
    dialog = p.wait(lambda: [w for w in (set(p.windows()) - before) | x_dialogs(before)], "the file dialog", 30)[0]
    p.type(path)
    p.key("Return")
    p.gone(dialog)


def box_tells(p, title, text, timeout=30):
    """The message box `title` up, reading `text` as the screen draws it; closed by its OK."""
    p.window(title, timeout=timeout)
    p.wait(lambda: [e for e in p.entries() if e.kind == "label" and e.window == title and e.text == text],
           f"the box {title!r} reading {text!r}")
    print(f"        {title}: {text!r}", file=p.log, flush=True)
    p.click("button", "OK", title)
    p.gone(title)


@scenario
def portalk_terminal(name):
    """Portalk connected to a simulated classic TWL 69plus on COM 1 (no
    upload file name given): the status bar draws its texts whole, the port
    and its settings among them; "ds" typed into the terminal six times,
    each status's last line painted inside the terminal as it comes, the
    terminal filled past its height; then an upload of the scans 1 to 20
    into a file where its folder should be (which fails for root too): the
    box names the file and why, and the file stays a file. File's Exit."""
    with portalk_connected_session(name, preset=None) as p:
        status_texts_whole(p, PORTALK, ("TWL69plus", "Ver 1.4", "COM 1", "9600,8,1,N", "by scan range", "PROFILE"))
        newest_reply_in_view(p, PORTALK, "ds", "mode = profile", times=6, kind="surface")
        target = os.path.join(not_a_folder(p), "cast.hex")
        name_in_file_dialog(p, portalk_upload_range(p, "1", "20"), target)
        box_tells(p, "Portalk", f"Can't create {target}: The system cannot find the path specified.")
        if os.path.isdir(os.path.dirname(target)):
            p.fail(f"the upload made a folder where {os.path.dirname(target)} was a file")
        p.menu("File", "Exit", PORTALK)
        p.ended()


LENGTH["portalk_terminal"] = 30


# ---- the classic auto-fire terminal PortalkAF

PORTALKAF = "PortalkAF Version 1.25"


def portalkaf_settings(p):
    return os.path.join(p.folder, "home", ".config", "PortalkAF.ini")


def stack_answers(record, device):
    """How often `device` of the sampler stack took a request and answered
    with its prompt ("A>" the module, "S>" the CTD), as the stack's record
    tells: a request noted, then the prompt sent."""
    prompt = "A>" if device == "AFM" else "S>"
    taken, answered = 0, 0
    with open(record, encoding="latin-1") as f:
        waiting = False
        for line in f:
            if f'EV "{device} took ' in line:
                taken += 1
                waiting = True
            elif " TX " in line and prompt in line and waiting:
                answered += 1
                waiting = False
    return taken, answered


def portalkaf_connect(p, item, device, record):
    """A Connect item of the Communications menu: the device it names takes
    the wake-up and answers with its prompt, and the success box is closed."""
    taken, answered = stack_answers(record, device)
    before = set(p.windows())
    p.menu("Communications", item, PORTALKAF)
    portalk_settle(p, before)
    now_taken, now_answered = stack_answers(record, device)
    if now_taken <= taken or now_answered <= answered:
        p.shoot()
        raise Failure(f"{item}: the {device} did not answer with its prompt ({taken}, {answered} before; "
                      f"{now_taken}, {now_answered} after)")


def write_portalkaf_twl69plus_settings(p):
    """A PortalkAF.ini of the module with a TWL 69plus at 9600 8N1 on COM 1,
    its configuration file and data in the scenario's folder."""
    folder = p.folder + "/"
    records = ['"TWL69plus"', '"AFM"', '"unknown"', "0", '"9600,N,8"', '"unknown"', f'"{folder}TWL69plus.ini"',
               "#FALSE#", "525", "1195", "11075", "7275", f'"{folder}"', f'"{folder}"', "#TRUE#"]
    os.makedirs(os.path.dirname(portalkaf_settings(p)), exist_ok=True)
    with open(portalkaf_settings(p), "wb") as f:
        f.write("".join(r + "\r\n" for r in records).encode())


def portalkaf_reads_back(p):
    """PortalkAF.ini holds its fifteen lines and reads back as a headless run
    writes it: a run with nobody at the screen reads it and writes it again
    at its end, byte for byte."""
    settings = portalkaf_settings(p)
    with open(settings, "rb") as f:
        written = f.read()
    if written.count(b"\r\n") != 15 or not written.endswith(b"\r\n"):
        raise Failure(f"PortalkAF.ini has not its 15 lines: {written!r}")
    run = headless("PortalkAF", env=p.env)
    if run.returncode == 0 or "nobody at the screen" not in run.stderr:
        raise Failure(f"the headless run did not end as it should: {run.returncode} {run.stderr!r}")
    with open(settings, "rb") as f:
        again = f.read()
    if again != written:
        raise Failure(f"PortalkAF.ini read and written headless is not the same: {written!r} then {again!r}")


def portalkaf_config_dialog(p, item, title):
    """The configuration dialog `title` opened by the Configure entry `item`."""
    p.menu("Configure", item, PORTALKAF)
    p.window(title)


def portalkaf_config_file(p):
    """The configuration file in force, as PortalkAF.ini names it (its line 7)."""
    with open(portalkaf_settings(p), "rb") as f:
        return f.read().split(b"\r\n")[6].strip(b'"').decode("latin-1")


def portalkaf_configure(p, times=TIMES):
    """The configuration dialog of the module with a TWL 69, through its five
    tabs; Default pressed `times` times (its question answered Cancel and OK
    in turn), Cancel `times` times (the pair's file unchanged each time), OK
    `times` times, the last after the number of bottles and a bottle's
    position changed on the pressures page: the file holds both."""
    item, title = "AFM with TWL 69...", "AFM with TWL69 Configuration Options"
    portalkaf_config_dialog(p, item, title)
    tabs = [e.plain for e in p.entries() if e.kind == "tab" and e.window == title]
    if len(tabs) != 5:
        raise Failure(f"the configuration dialog has the tabs {tabs}, not five")
    for tab in tabs + tabs[:1]:
        p.click("tab", tab, title)
    for n in range(times):
        p.click("button", "Default", title)
        p.window("PortalkAF")
        p.click("button", "Cancel" if n % 2 == 0 else "OK", "PortalkAF")
        p.gone("PortalkAF")
    p.click("button", "OK", title)
    p.gone(title)
    path = portalkaf_config_file(p)
    with open(path, "rb") as f:
        kept = f.read()
    for _ in range(times):
        portalkaf_config_dialog(p, item, title)
        p.click("button", "Cancel", title)
        p.gone(title)
        with open(path, "rb") as f:
            if f.read() != kept:
                raise Failure(f"Cancel changed {path}")
    for n in range(times):
        portalkaf_config_dialog(p, item, title)
        if n == times - 1:
            p.click("tab", "Bottle Closure  Pressures/Times", title)
            choose_in_list(p, p.find("combo", id=2151, window=title), "Up", "23")
            position = p.find("edit", id=2232, window=title)
            p.press(position)
            p.key("End", "BackSpace", "BackSpace")
            p.type("9")
            p.wait(lambda: p.find("edit", id=2232, window=title).text == "9", "the position typed")
        p.click("button", "OK", title)
        p.gone(title)
    with open(path, "rb") as f:
        lines = f.read().split(b"\r\n")
    if lines[50] != b'"23"' or lines[55] != b'"9"':
        raise Failure(f"{path} does not hold the bottles and the position chosen: {lines[50]!r}, {lines[55]!r}")
    print(f"        {PORTALKAF} | Configure | {item}: its tabs, Default, Cancel and OK pressed {times} times each, "
          f"the bottles and a position kept in {os.path.basename(path)}", file=p.log, flush=True)


@contextlib.contextmanager
def portalkaf_session(name):
    """PortalkAF on a fresh settings folder against a simulated auto-fire
    module with a TWL 69 behind it on COM 1, its first-run setup answered.
    Gives the program and the simulator's record; the program and the
    simulator are ended when it is left."""
    p = Program("PortalkAF", name)
    record = p.file("exchange.txt")
    sim = None
    try:
        # The TWL 69 at its class's line (600 7E1), awake: the classic
        # terminal wakes instruments with carriage returns alone.
        sim = simulated_instrument(p, "AFM", "--ctd", "TWL69", "--baud", "600", "--framing", "7E1", "--awake",
                                   "--sleep-after", "0", "--record", record)
        p.start()
        p.window("PortalkAF Setup", timeout=TIMEOUT + 3)
        p.click("button", "OK", "PortalkAF Setup")
        p.window(PORTALKAF)
        yield p, record
    finally:
        p.stop()
        if sim:
            sim.terminate()
            sim.wait()


def portalkaf_exit(p):
    """File's Exit: the settings file it wrote has its fifteen lines and
    reads back as a headless run writes it."""
    p.menu("File", "Exit", PORTALKAF)
    # The port menus changed the settings: the question about saving them is answered No.
    if p.wait(lambda: p.process.poll() is not None or "PortalkAF" in p.windows(), "the question or the end"):
        if p.process.poll() is None:
            p.window("PortalkAF")
            p.click("button", "No", "PortalkAF")
    p.ended()
    portalkaf_reads_back(p)


@scenario
def portalkaf(name):
    """PortalkAF after its first-run setup (portalkaf_session): Connect
    AFM and Connect CTD from the menu ten times each, the module and the CTD
    answering with their prompts in turn; File's Exit (portalkaf_exit). Its
    tool bar is the scenario portalkaf-buttons, its menus portalkaf-menus,
    the fire log's road portalkaf-fire-log."""
    with portalkaf_session(name) as (p, record):
        for _ in range(TIMES):
            portalkaf_connect(p, "Connect AFM or TWL 96", "AFM", record)
            portalkaf_connect(p, "Connect CTD", "TWL69", record)
        print(f"        {PORTALKAF} | Communications | Connect AFM and Connect CTD: {TIMES} times each, "
              f"each answered", file=p.log, flush=True)
        portalkaf_exit(p)


@scenario
def portalkaf_buttons(name):
    """PortalkAF after its first-run setup (portalkaf_session), the
    module and then the CTD connected: every toolbar button pressed ten
    times, the CTD's and the module's; File's Exit (portalkaf_exit)."""
    with portalkaf_session(name) as (p, record):
        portalkaf_connect(p, "Connect AFM or TWL 96", "AFM", record)
        portalkaf_connect(p, "Connect CTD", "TWL69", record)
        # The buttons follow the current instrument: those of the CTD (current
        # since the last connect) pressed, then those of the module.
        portalk_tools(p, main=PORTALKAF, keys=[k for k in portalk_enabled_tools(p, PORTALKAF) if k != "Connect AFM"])
        portalk_tools(p, main=PORTALKAF, keys=["Connect AFM"])
        portalk_tools(p, main=PORTALKAF, keys=[k for k in portalk_enabled_tools(p, PORTALKAF) if k != "Connect CTD"])
        portalkaf_exit(p)


@scenario
def portalkaf_menus(name):
    """PortalkAF after its first-run setup (portalkaf_session), the
    module connected and then disconnected by the tool bar, as the buttons
    of portalkaf-buttons leave it: every item of its menus chosen, each Configure
    pair, the configuration dialog's pages, Default, Cancel and OK
    (portalkaf_configure), Help Contents, About and its System Info, and
    File's Exit (portalkaf_exit)."""
    with portalkaf_session(name) as (p, record):
        portalkaf_connect(p, "Connect AFM or TWL 96", "AFM", record)
        portalk_tools(p, times=1, main=PORTALKAF, keys=["Discon"])
        portalk_menus(p, main=PORTALKAF, skip=("Help Contents...", "Exit"))
        portalk_help_box(p, main=PORTALKAF, item="Help Contents...")
        # Each pair of the Configure menu, the first-run setup's last.
        pairs = [e.plain for e in portalk_submenu(p, None, "Configure", PORTALKAF) if e.plain != "Header Form..."]
        close_menus(p)
        for item in pairs + ["AFM with TWL 69..."]:
            before = set(p.windows())
            p.menu("Configure", item, PORTALKAF)
            portalk_settle(p, before)
        portalkaf_configure(p)
        # About, and its System Info's box.
        p.menu("Help", "About...", PORTALKAF)
        p.window("About PortalkAF")
        p.click("button", "System Info...", "About PortalkAF")
        p.wait(lambda: "PortalkAF" in p.windows(), "the System Info box")
        p.click("button", "OK", "PortalkAF")
        p.wait(lambda: "PortalkAF" not in p.windows(), "the System Info box closing")
        p.click("button", "OK", "About PortalkAF")
        p.gone("About PortalkAF")
        portalkaf_exit(p)


@scenario
def portalkaf_terminal(name):
    """PortalkAF after its first-run setup (portalkaf_session), the CTD
    connected: the status bar draws its nine panes and their texts whole,
    the port and its settings among them; "ds" typed into the terminal five
    times, each status's last line painted inside the terminal as it comes,
    the terminal filled past its height; then the module connected and its
    fire log's Upload asked into a file where its folder should be (which
    fails for root too): the box names the file and why. File's Exit
    (portalkaf_exit)."""
    with portalkaf_session(name) as (p, record):
        portalkaf_connect(p, "Connect CTD", "TWL69", record)
        status_texts_whole(p, PORTALKAF, ("TWL69", "COM 1", "600,7,1,E"), panes=9)
        newest_reply_in_view(p, PORTALKAF, "ds", "casts = ", times=5, kind="surface")
        # The module's fire log asks for its file at once.
        portalkaf_connect(p, "Connect AFM or TWL 96", "AFM", record)
        target = os.path.join(not_a_folder(p), "cast.afm")
        before = set(p.windows())
        p.click("tool", "Upload", PORTALKAF)
        name_in_file_dialog(p, before, target)
        box_tells(p, "PortalkAF", f"Can't create {target}: The system cannot find the path specified.")
        p.wait(lambda: p.find("tool", "Upload", PORTALKAF).enabled, "the tool bar enabled again", 30)
        portalkaf_exit(p)


LENGTH["portalkaf_terminal"] = 45
LENGTH["portalkaf"] = 200
LENGTH["portalkaf_buttons"] = 300
LENGTH["portalkaf_menus"] = 360
LENGTH["portalkaf_fire_log"] = 75


def kept_by_headless_test(p, binary, test, output):
    """The file `output` that test `test` ("Suite.Name") of the test program
    `binary` keeps under TW_KEEP_OUTPUTS (named after the test), from a
    headless run of that test alone."""
    keep = p.file("headless")
    os.makedirs(keep, exist_ok=True)
    env = dict(os.environ, TW_KEEP_OUTPUTS=keep, QT_QPA_PLATFORM="offscreen")
    for variable in ("DISPLAY", "TW_DISPLAY", "TW_SCREEN_MAP"):
        env.pop(variable, None)
    r = subprocess.run([os.path.join(os.path.dirname(BIN), "tests", binary), f"--gtest_filter={test}"], env=env,
                       cwd=keep, capture_output=True, text=True, timeout=600)
    kept = os.path.join(keep, test.split(".")[1] + "_" + output)
    if r.returncode != 0 or not os.path.exists(kept):
        raise Failure(f"the headless run of {test} failed: {r.stdout[-2000:]}")
    return kept


# The headless road of portalkaf_fire_log: the same settings, clicks and cast.
PORTALKAF_FIRE_LOG_TEST = "AutoFireUploadTest.AModuleArmedForItsCastFiresItsFourBottlesAndTheirLogUploads"


def portalkaf_after_format(record):
    """The requests the module took after the CTD last took its output format."""
    with open(record, encoding="latin-1") as f:
        lines = f.read().splitlines()
    last = max((n for n, line in enumerate(lines) if 'EV "TWL69plus took \\"outputformat=4' in line), default=None)
    return 0 if last is None else sum(1 for line in lines[last:] if 'EV "AFM took ' in line)


@scenario
def portalkaf_fire_log(name):
    """PortalkAF with a TWL 69plus behind the module, both simulated on COM 1,
    the module riding a cast to 600 m (a hundred times faster than time) once
    armed: Connect AFM; in the configuration dialog the upcast and four
    bottles (500, 300, 100 and 10 dbar at positions 1 to 4), OK; Program and
    Arm from the Utilities menu, each reaching the module; the cast fires the
    four positions; Upload from the tool bar, its file dialog answered, the
    progress window shown until it goes by itself. The .afm is that of the
    headless run of the same road (PORTALKAF_FIRE_LOG_TEST) but for its name,
    upload time and the module's clock."""
    p = Program("PortalkAF", name)
    sim = None
    record = p.file("exchange.txt")
    afm = p.file("cast.afm")
    title = "AFM with TWL69plus Configuration Options"
    try:
        sim = simulated_instrument(p, "AFM", "--ctd", "TWL69plus", "--commands", "classic", "--awake",
                                   "--sleep-after", "0", "--record", record, "--cast-when-armed", "600:100")
        write_portalkaf_twl69plus_settings(p)
        p.start()
        p.window(PORTALKAF, timeout=TIMEOUT + 3)
        portalkaf_connect(p, "Connect AFM or TWL 96", "AFM", record)

        portalkaf_config_dialog(p, "AFM with TWL 69plus...", title)
        tabs = [e.plain for e in p.entries() if e.kind == "tab" and e.window == title]
        shown = lambda kind, id: [e for e in p.entries() if e.kind == kind and e.id == id and e.window == title]
        for tab in tabs:
            p.click("tab", tab, title)
            if p.until(lambda: shown("radio", 2131), 1):
                break
        p.click("radio", id=2131, window=title)  # "Close on upcast"
        p.wait(lambda: p.find("radio", id=2131, window=title).checked, "the upcast chosen")
        bottom = shown("check", 2103)
        if bottom and bottom[0].enabled and bottom[0].checked:
            p.press(bottom[0])
            p.wait(lambda: not p.find("check", id=2103, window=title).checked, "no bottom bottle")
        for tab in tabs:
            p.click("tab", tab, title)
            if p.until(lambda: shown("combo", 2151), 1):
                break
        count = p.find("combo", id=2151, window=title)
        if count.text != "4":
            opened = len(p.windows())
            p.press(count)
            p.wait(lambda: len(p.windows()) > opened, "the list of the number of bottles")
            p.key("Home", "Down", "Down", "Down", "Return")
            p.wait(lambda: p.find("combo", id=2151, window=title).text == "4", "four bottles chosen")
        for i, pressure in enumerate(("500", "300", "100", "10")):
            type_into(p, title, 2230 + i, str(i + 1))
            type_into(p, title, 2260 + i, pressure)
        p.click("button", "OK", title)
        p.gone(title)

        # Program, then Arm, each with no message. Both end with the CTD's
        # output format set (under DTR off) and the module woken again;
        # programming holds the main window disabled until after its last
        # command, and a disabled window drops a click: Arm is chosen again
        # until its own setting of the format reaches the CTD.
        before = set(p.windows())
        p.menu("Utilities", "Program Auto Fire", PORTALKAF)
        p.wait(lambda: requests_of(record, 'ba33\\n'), "Program Auto Fire at the module", 60)
        p.wait(lambda: portalkaf_after_format(record) >= 2, "the module woken after the CTD's format", 60)
        formats = lambda: stack_requests(record, "TWL69plus", "outputformat=4")
        for _ in range(5):
            was = formats()
            p.menu("Utilities", "Arm Auto Fire", PORTALKAF)
            if p.until(lambda: formats() > was, 8):
                break
        p.wait(lambda: stack_requests(record, "AFM", "arm"), "Arm Auto Fire at the module", 60)
        if set(p.windows()) - before:
            p.fail(f"Program and Arm ended with {sorted(set(p.windows()) - before)}")
        fired = lambda: sum(1 for line in open(record, encoding="latin-1") if ' EV "fired position ' in line)
        p.wait(lambda: fired() == 4, "the four firings of the cast", 120)

        before = set(p.windows())
        p.click("tool", "Upload", PORTALKAF)
        dialog = p.wait(lambda: [w for w in (set(p.windows()) - before) | x_dialogs(before)], "the fire log's file dialog",
                        30)[0]
        p.type(afm)
        p.key("Return")
        p.gone(dialog)
        progress = "AFM Upload progress"
        p.window(progress, timeout=30)
        p.gone(progress, 60)
        p.wait(lambda: p.find("tool", "Upload", PORTALKAF).enabled, "the tool bar enabled again", 30)
        if set(p.windows()) - before:
            p.fail(f"the upload ended with {sorted(set(p.windows()) - before)}")
        print(f"        {PORTALKAF} | Program, Arm, the cast's four firings, Upload: {os.path.basename(afm)}",
              file=p.log, flush=True)
        p.menu("File", "Exit", PORTALKAF)
        if p.wait(lambda: p.process.poll() is not None or "PortalkAF" in p.windows(), "the question or the end"):
            if p.process.poll() is None:
                p.click("button", "No", "PortalkAF")
        p.ended()
    finally:
        p.stop()
        if sim:
            sim.terminate()
            sim.wait()
    if not os.path.exists(afm):
        raise Failure(f"the upload wrote no {afm}")
    headless_afm = kept_by_headless_test(p, "classic_portalkaf_tests", PORTALKAF_FIRE_LOG_TEST, "cast.afm")
    if afm_of_one_deployment(afm) != afm_of_one_deployment(headless_afm):
        raise Failure(f"{afm} is not the .afm of the headless run ({headless_afm})")


def stack_requests(record, device, request):
    """How often `device` of the sampler stack took `request` (with its line end)."""
    with open(record, encoding="latin-1") as f:
        return sum(1 for line in f if f'EV "{device} took \\"{request}\\\\r' in line)


@scenario
def portalkaf_ctd(name):
    """PortalkAF configured for a TWL 69plus behind the module, a simulated
    one of the classic commands on COM 1: connected to the CTD from the menu,
    then Instrument Status, Data Headers and Prepare Diagnostics (its file
    dialog cancelled) chosen ten times each, each request reaching the CTD;
    File's Exit."""
    p = Program("PortalkAF", name)
    sim = None
    record = p.file("exchange.txt")
    try:
        sim = simulated_instrument(p, "AFM", "--ctd", "TWL69plus", "--commands", "classic", "--awake",
                                   "--sleep-after", "0", "--record", record)
        write_portalkaf_twl69plus_settings(p)
        p.start()
        p.window(PORTALKAF, timeout=TIMEOUT + 3)
        portalkaf_connect(p, "Connect CTD", "TWL69plus", record)
        for top, item, requests in (("Utilities", "Instrument Status", ("ds", "*ds")), ("Data", "Data Headers...", ("dh",)),
                                    ("Utilities", "Prepare Diagnostics", ())):
            counts = [stack_requests(record, "TWL69plus", r) for r in requests]
            for _ in range(TIMES):
                before = set(p.windows())
                p.menu(top, item, PORTALKAF)
                portalk_settle(p, before)
            now = [stack_requests(record, "TWL69plus", r) for r in requests]
            for request, was, got in zip(requests, counts, now):
                if got < was + TIMES:
                    p.shoot()
                    raise Failure(f"{item}: the CTD took {request!r} {got - was} times, not {TIMES}")
            print(f"        {PORTALKAF} | {top} | {item}: {TIMES} times, each answered", file=p.log, flush=True)
        p.menu("File", "Exit", PORTALKAF)
        p.ended()
    finally:
        p.stop()
        if sim:
            sim.terminate()
            sim.wait()


LENGTH["portalkaf_ctd"] = 70


@scenario
def portalk_cast(name):
    """Portalk given an upload file name with -r and a settings file for an
    upload by cast from a simulated classic TWL 72 of three casts: connected,
    Upload pressed, casts 1 to 2 typed, the progress window shown until the
    upload ends; each cast streamed whole at its upload rate into a file of
    its own, cast001.hex and cast002.hex, whose lines are the simulated
    cast's scans that its header line names."""
    by_cast = ("Baud=9600\r\nUpBaud=19200\r\nTempSerial=4711\r\nCondSerial=4711\r\nOptByScanRangeValue=False\r\n"
               "OptByCastRangeValue=True\r\nOpt1CastValue=False\r\nOpt1FileValue=False\r\n"
               "OptHeaderPromptValue=False\r\n")
    with portalk_upload_session(name, "1", "2", instrument=("TWL72", "--framing", "7E1", "--profiles", "3"),
                                options=by_cast) as (p, _):
        progress = "TWL72 Upload progress"
        p.window(progress, timeout=30)
        p.wait(lambda: progress not in p.windows(), "the upload ending", timeout=120)
        if "Portalk" in p.windows():
            raise Failure("the upload ended with a message box")
        simulated = simulated_cast_scans(p, 5).split(b"\r\n")
        for cast in (1, 2):
            path = p.file(f"cast{cast:03d}.hex")
            with open(path, "rb") as f:
                header = f.read().split(b"*END*")[0]
            m = re.search(rb"\* cast %d .*smpls (\d+) to (\d+)" % cast, header)
            if not m:
                raise Failure(f"{path} names no scans of cast {cast}")
            first, last = int(m.group(1)), int(m.group(2))
            want = b"".join(line + b"\r\n" for line in simulated[first:last + 1])
            if hex_scans(path) != want:
                raise Failure(f"{path} does not hold the simulated scans {first} to {last}")
            print(f"        {PORTALK} | Upload | cast {cast}: scans {first} to {last} whole", file=p.log, flush=True)
        p.menu("File", "Exit", PORTALK)
        p.ended()


LENGTH["portalk_cast"] = 60

def run(fn, failures, lock):
    name = fn.__name__.replace("_", "-")
    started = time.monotonic()
    try:
        fn(name)
        line = f"passed  {name} ({time.monotonic() - started:.1f} s)"
    except Exception as e:
        detail = str(e) if isinstance(e, Failure) else traceback.format_exc()
        line = f"FAILED  {name}: {detail}\n        see {os.path.join(WORK, name)}"
        with failures.get_lock():
            failures.value += 1
    with lock:
        print(line, flush=True)


def main():
    """The scenarios wanted, side by side, one at a time on each display of
    TW_SCREEN_DISPLAY_LIST (a space-separated list; else DISPLAY alone).
    Each display has a driver process of its own: one process driving many
    displays spends its time waiting for its own interpreter, not for the
    programs."""
    global BIN, WORK
    BIN, WORK = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    wanted = set(sys.argv[3:])
    known = [fn.__name__.replace("_", "-") for fn in SCENARIOS]
    unknown = sorted(wanted - set(known))
    if unknown:
        print(f"no scenario {', '.join(unknown)}; the scenarios are: {', '.join(known)}", file=sys.stderr)
        return 2
    os.makedirs(WORK, exist_ok=True)
    # The longest first, so that the displays finish together.
    todo = sorted((fn for fn in SCENARIOS if not wanted or fn.__name__.replace("_", "-") in wanted),
                  key=lambda fn: -LENGTH.get(fn.__name__, 0))
    displays = os.environ.get("TW_SCREEN_DISPLAY_LIST", "").split() or [os.environ.get("DISPLAY", "")]
    # Forked, the drivers share the scenarios' list and the globals above.
    context = multiprocessing.get_context("fork")
    taken, failures, lock = context.Value("i", 0), context.Value("i", 0), context.Lock()

    def worker(screen):
        LOCAL.display = screen
        while True:
            with taken.get_lock():
                if taken.value >= len(todo):
                    return
                fn = todo[taken.value]
                taken.value += 1
            run(fn, failures, lock)

    drivers = [context.Process(target=worker, args=(d,)) for d in displays]
    for driver in drivers:
        driver.start()
    for driver in drivers:
        driver.join()
    # A driver that died outside a scenario leaves its scenario unreported.
    lost = sum(1 for driver in drivers if driver.exitcode != 0)
    if lost:
        print(f"{lost} of the drivers ended with an error", flush=True)
    failed = failures.value + lost
    print(f"{failed} of the scenarios failed" if failed else "every scenario passed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
