#!/usr/bin/python3
"""The real program as a screen reader or an automation tool sees it: through AT-SPI (pyatspi), on
a virtual X display and a D-Bus session bus of the test's own, both torn down at the end.

Usage: accessibility_test.py PATH-TO-Tiltwriter [unittest arguments]
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest
import warnings

EXE = None
session = None


class Session:
    """Xvfb, a session bus (which starts the accessibility bus on demand) and the program."""

    def __init__(self):
        read, write = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24", "-dpi", "96", "-nolisten", "tcp"],
            pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
        os.close(write)
        with os.fdopen(read) as f:
            number = f.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        os.environ["DISPLAY"] = ":" + number
        # The bus and the services it starts (the accessibility bus and its registry) form one
        # process group, ended as one at the end.
        self.bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                                    stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
                                    start_new_session=True)
        address = self.bus.stdout.readline().strip()
        if not address:
            raise RuntimeError("dbus-daemon did not start")
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = address
        os.environ["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        os.environ["QT_QPA_PLATFORM"] = "xcb"
        os.environ.pop("WAYLAND_DISPLAY", None)
        self.program = None

    def start(self, environment=None):
        """Starts the program, in this environment (the session's when None)."""
        self.program = subprocess.Popen([EXE], env=environment, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def stop_program(self):
        if self.program is not None and self.program.poll() is None:
            self.program.terminate()
            try:
                self.program.wait(10)
            except subprocess.TimeoutExpired:
                self.program.kill()
                self.program.wait()
        self.program = None

    def close(self):
        self.stop_program()
        self.bus.stdout.close()
        for process in (self.bus, self.xvfb):
            try:
                os.killpg(process.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
            try:
                process.wait(10)
            except subprocess.TimeoutExpired:
                os.killpg(process.pid, signal.SIGKILL)
                process.wait()


def setUpModule():
    global session, pyatspi
    warnings.simplefilter("ignore")  # the bindings' own deprecation notes
    session = Session()
    import pyatspi as module  # after the bus address is set: the library looks it up once
    pyatspi = module


def tearDownModule():
    if session is not None:
        session.close()


def wait_for(what, condition, seconds=10):
    """The first true value of condition(), asked again for a few seconds; fails with what."""
    deadline = time.monotonic() + seconds
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError("timed out waiting for " + what)
        time.sleep(0.05)


def find(node, role, name):
    """The first accessible below node (depth first) with this role name and name."""
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is None:
            continue
        if child.getRoleName() == role and child.name == name:
            return child
        if child.getRoleName() not in ("list", "list item"):
            found = find(child, role, name)
            if found is not None:
                return found
    return None


def text_of(node):
    text = node.queryText()
    return text.getText(0, text.characterCount)


def states(node):
    return node.getState()


def items(combo):
    """The entries of a combo box's list."""
    view = combo.getChildAtIndex(0)
    return [view.getChildAtIndex(i) for i in range(view.childCount)]


def selected_entries(combo):
    return [item.name for item in items(combo) if states(item).contains(pyatspi.STATE_SELECTED)]


def press(node, action):
    act = node.queryAction()
    names = [act.getName(i) for i in range(act.nActions)]
    if action not in names:
        raise AssertionError("%s has no action %r, only %r" % (node.name, action, names))
    act.doAction(names.index(action))


def screen():
    """The screen as (width, height, rgb bytes), read from the X server."""
    ppm = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"], check=True, capture_output=True).stdout
    fields = []
    pos = 0
    while len(fields) < 4:  # magic, width, height, maximum, separated by white space
        while ppm[pos:pos + 1].isspace():
            pos += 1
        end = pos
        while not ppm[end:end + 1].isspace():
            end += 1
        fields.append(ppm[pos:end])
        pos = end
    if fields[0] != b"P6" or fields[3] != b"255":
        raise RuntimeError("unexpected screenshot format %r" % fields)
    return int(fields[1]), int(fields[2]), ppm[pos + 1:]


def program_on_the_bus():
    """The program's application on the accessibility bus, once it has its window."""
    desktop = pyatspi.Registry.getDesktop(0)

    def app():
        for a in desktop:
            if a is not None and a.name == "Tiltwriter" and a.childCount > 0:
                return a
        return None

    return wait_for("the program on the accessibility bus", app, 30)


class ProgramTest(unittest.TestCase):
    def setUp(self):
        session.start()
        self.addCleanup(session.stop_program)
        self.app = program_on_the_bus()
        self.window = self.app.getChildAtIndex(0)
        self.image = find(self.window, "image", "Rotated text")
        self.button = find(self.window, "push button", "Rotate")
        self.string = find(self.window, "text", "String:")
        self.angle = find(self.window, "combo box", "Angle:")
        self.font_color = find(self.window, "combo box", "Font Color")
        self.background = find(self.window, "combo box", "Background Color")
        for node in (self.image, self.button, self.string, self.angle, self.font_color, self.background):
            self.assertIsNotNone(node)
        self.angle_field = self.angle.getChildAtIndex(1)

    # --- helpers -----------------------------------------------------------------------------

    def keys(self, *keys):
        subprocess.run(["xdotool", "key", "--delay", "40"] + list(keys), check=True)

    def rotate(self):
        """Presses Rotate through its action; the description once it has changed."""
        before = self.image.description
        press(self.button, "Press")
        wait_for("the drawing area's description to change", lambda: self.image.description != before)
        return self.image.description

    def ink(self, colour):
        """Pixels nearer this colour than the white background in each quarter of the drawing area
        around its centre, read from the screen (however the glyphs' edges are blended):
        {"upper left": n, "upper right": n, "lower left": n, "lower right": n}."""
        x, y, w, h = self.image.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        width, _, pixels = screen()
        cx, cy = x + w // 2, y + h // 2
        counts = {"upper left": 0, "upper right": 0, "lower left": 0, "lower right": 0}
        for py in range(y, y + h):
            row = py * width * 3
            for px in range(x, x + w):
                p = row + px * 3
                to_colour = abs(pixels[p] - colour[0]) + abs(pixels[p + 1] - colour[1]) + abs(pixels[p + 2] - colour[2])
                to_white = 765 - pixels[p] - pixels[p + 1] - pixels[p + 2]
                if to_colour < to_white:
                    counts[("upper " if py < cy else "lower ") + ("left" if px < cx else "right")] += 1
        return counts

    def assertDrawnIn(self, quarter, colour=(0, 0, 0)):
        """The ink of that colour lies in that quarter of the drawing area: at least 200 pixels
        there, and elsewhere less than a quarter as many. The window repaints on its own time, so
        the screen is read again for a few seconds while it does not hold."""
        deadline = time.monotonic() + 5
        while True:
            counts = self.ink(colour)
            others = [n for other, n in counts.items() if other != quarter]
            if counts[quarter] > 200 and all(n < counts[quarter] / 4 for n in others):
                return
            if time.monotonic() > deadline:
                self.fail("expected the ink in the %s quarter, found %r" % (quarter, counts))
            time.sleep(0.2)

    def assertSoon(self, read, expected):
        """read() gives expected within a few seconds (keys and repaints take their time)."""
        deadline = time.monotonic() + 5
        while read() != expected and time.monotonic() < deadline:
            time.sleep(0.05)
        self.assertEqual(read(), expected)

    def set_angle_text(self, text):
        self.angle_field.queryEditableText().setTextContents(text)
        wait_for("the field to show " + text, lambda: text_of(self.angle_field) == text)

    # --- tests -------------------------------------------------------------------------------

    def test_every_control_is_named_by_its_label_and_shows_its_value(self):
        rows = [
            # what, node, role, name, text or value, description
            ("window", self.window, "frame", "Tiltwriter", None, ""),
            ("button", self.button, "push button", "Rotate", None, ""),
            ("drawing area", self.image, "image", "Rotated text", None, "Nothing drawn yet"),
            ("string field", self.string, "text", "String:", "旋轉字串", ""),
            ("angle box", self.angle, "combo box", "Angle:", "0", ""),
            ("angle field", self.angle_field, "text", "Angle:", "0", ""),
            ("font colour box", self.font_color, "combo box", "Font Color", "clBlack", "black"),
            ("background colour box", self.background, "combo box", "Background Color", "clWhite", "white"),
        ]
        for what, node, role, name, value, description in rows:
            with self.subTest(what):
                self.assertEqual(node.getRoleName(), role)
                self.assertEqual(node.name, name)
                if value is not None:
                    self.assertEqual(text_of(node), value)
                self.assertEqual(node.description, description)
        with self.subTest("the window holds the controls with no unnamed container between"):
            children = [self.window.getChildAtIndex(i) for i in range(self.window.childCount)]
            self.assertEqual([(c.getRoleName(), c.name) for c in children],
                             [("push button", "Rotate"), ("image", "Rotated text"), ("panel", "Setup")])
        with self.subTest("the application holds the window directly"):
            self.assertEqual(self.window.parent.getRoleName(), "application")
        with self.subTest("each list is named by its box's label"):
            for box in (self.angle, self.font_color, self.background):
                self.assertEqual((box.getChildAtIndex(0).getRoleName(), box.getChildAtIndex(0).name), ("list", box.name))
        with self.subTest("colour entries keep their identifiers and are described in words"):
            entries = items(self.background)
            self.assertEqual(len(entries), 50)
            self.assertEqual([(e.name, e.description) for e in (entries[0], entries[16], entries[24], entries[45])],
                             [("clBlack", "black"), ("clMoneyGreen", "money green"), ("clBtnFace", "button face"),
                              ("cl3DDkShadow", "3D dark shadow")])
        with self.subTest("the chosen entries are marked selected"):
            self.assertEqual(selected_entries(self.angle), ["0"])
            self.assertEqual(selected_entries(self.font_color), ["clBlack"])
            self.assertEqual(selected_entries(self.background), ["clWhite"])

    def test_rotate_through_its_action_draws_and_the_picture_says_what(self):
        self.assertEqual(self.rotate(), "旋轉字串, turned 0 degrees, black on white")
        self.assertDrawnIn("lower right")

    def test_picking_the_current_row_again_after_editing_draws_at_that_entry(self):
        self.angle_field.queryComponent().grabFocus()
        wait_for("the focus in the angle box", lambda: states(self.angle).contains(pyatspi.STATE_FOCUSED))
        self.keys("ctrl+a", "4")  # completes to 45
        self.assertSoon(lambda: text_of(self.angle_field), "45")
        self.assertEqual(self.rotate(), "旋轉字串, turned 45 degrees, black on white")
        self.keys("ctrl+a", "x")
        self.assertSoon(lambda: text_of(self.angle_field), "x")
        self.assertEqual(selected_entries(self.angle), [])
        press(self.angle, "ShowMenu")
        entry = items(self.angle)[2]
        self.assertEqual(entry.name, "45")
        wait_for("the open list", lambda: states(entry).contains(pyatspi.STATE_SHOWING))
        ex, ey, ew, eh = entry.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        subprocess.run(["xdotool", "mousemove", str(ex + ew // 2), str(ey + eh // 2), "click", "1"], check=True)
        wait_for("the field to show 45", lambda: text_of(self.angle_field) == "45")
        # Another string, so that the press changes the description whatever angle it draws at.
        self.string.queryEditableText().setTextContents("字串旋轉")
        self.assertEqual(self.rotate(), "字串旋轉, turned 45 degrees, black on white")
        self.assertEqual(text_of(self.angle_field), "45")
        self.assertDrawnIn("upper right")

    def test_text_set_through_editable_text_selects_the_entry_it_equals_or_none(self):
        rows = [
            # text set, description after the press, field after the press, where the ink is
            ("180", "旋轉字串, turned 180 degrees, black on white", "180", "upper left"),
            ("270", "旋轉字串, turned 270 degrees, black on white", "270", "lower left"),
            ("100", "旋轉字串, turned 0 degrees, black on white", "0", "lower right"),
            ("", "旋轉字串, turned 0 degrees, black on white", "0", "lower right"),
        ]
        for text, description, field, quarter in rows:
            with self.subTest(text=text):
                self.set_angle_text("90")
                self.rotate()
                self.set_angle_text(text)
                self.assertEqual(selected_entries(self.angle), [text] if field == text else [])
                self.assertEqual(self.rotate(), description)
                self.assertEqual(text_of(self.angle_field), field)
                self.assertEqual(selected_entries(self.angle), [field])
                self.assertDrawnIn(quarter)

    def test_the_selection_follows_keyboard_changes(self):
        self.font_color.queryComponent().grabFocus()
        wait_for("the focus on the font colour box", lambda: states(self.font_color).contains(pyatspi.STATE_FOCUSED))
        self.keys("Down", "Down")
        self.assertSoon(lambda: text_of(self.font_color), "clGreen")
        self.assertEqual(self.font_color.description, "green")
        self.assertEqual(selected_entries(self.font_color), ["clGreen"])
        self.keys("End")
        self.assertSoon(lambda: selected_entries(self.font_color), ["clWindowText"])
        self.assertEqual(self.font_color.description, "window text")

        self.background.queryComponent().grabFocus()
        wait_for("the focus on the background box", lambda: states(self.background).contains(pyatspi.STATE_FOCUSED))
        self.keys("Up")
        self.assertSoon(lambda: selected_entries(self.background), ["clAqua"])

        self.angle.queryComponent().grabFocus()
        wait_for("the focus in the angle box", lambda: states(self.angle).contains(pyatspi.STATE_FOCUSED))
        self.keys("Down")
        self.assertSoon(lambda: text_of(self.angle_field), "30")
        self.assertEqual(selected_entries(self.angle), ["30"])
        self.keys("BackSpace")
        self.assertSoon(lambda: text_of(self.angle_field), "3")
        self.assertEqual(selected_entries(self.angle), [])
        self.keys("ctrl+a", "4")
        self.assertSoon(lambda: text_of(self.angle_field), "45")
        self.assertEqual(selected_entries(self.angle), ["45"])

        self.assertEqual(self.rotate(), "旋轉字串, turned 45 degrees, window text on aqua")
        self.assertDrawnIn("upper right", colour=(0, 0, 0))


def taiwan_locale(folder):
    """The environment of a user in Taiwan: LANG=zh_TW.UTF-8 and nothing over it. Where the machine
    has no zh_TW.UTF-8 locale, localedef makes it in the folder, and LOCPATH points there."""
    environment = dict(os.environ, LANG="zh_TW.UTF-8")
    for name in ("LC_ALL", "LC_MESSAGES", "LANGUAGE"):
        environment.pop(name, None)
    installed = subprocess.run(["locale", "-a"], capture_output=True, text=True).stdout.split()
    if "zh_TW.utf8" not in installed:
        subprocess.run(["localedef", "-i", "zh_TW", "-f", "UTF-8", os.path.join(folder, "zh_TW.UTF-8")],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        environment["LOCPATH"] = folder
    return environment


class TraditionalChineseTest(unittest.TestCase):
    """The real program as a user in Taiwan starts it: its own texts and Qt's in Chinese, the
    window's specified captions and labels as they are."""

    def setUp(self):
        folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, folder)
        self.taiwan = taiwan_locale(folder)
        self.english = dict(self.taiwan, LANG="C.UTF-8")

    def start(self, environment):
        session.start(environment)
        self.addCleanup(session.stop_program)
        app = program_on_the_bus()
        return app, app.getChildAtIndex(0)

    def menu(self, window):
        """The picture's context menu as the screen shows it (Qt leaves popup menus out of the
        accessibility tree), opened by a right click on the drawing area and closed again: the
        rows of pixels of the part of the screen the menu changed."""
        image = find(window, "image", "Rotated text")
        x, y, _, _ = image.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        _, _, before = screen()
        subprocess.run(["xdotool", "mousemove", str(x + 40), str(y + 40), "click", "3"], check=True)
        shots = [before]

        def drawn():  # the screen changed, and is the same in two shots in a row
            shots.append(screen()[2])
            return shots[-1] != before and shots[-1] == shots[-2]

        wait_for("the menu on the screen", drawn)
        width, _, after = screen()
        subprocess.run(["xdotool", "key", "Escape"], check=True)
        changed = [i // 3 for i in range(0, len(after), 3) if after[i:i + 3] != before[i:i + 3]]
        left, right = min(p % width for p in changed), max(p % width for p in changed)
        top, bottom = min(p // width for p in changed), max(p // width for p in changed)
        rows = [after[(r * width + left) * 3:(r * width + right + 1) * 3] for r in range(top, bottom + 1)]
        return rows

    def test_the_menu_and_qts_save_dialog_are_chinese_and_the_window_keeps_its_labels(self):
        app, window = self.start(self.taiwan)
        with self.subTest("the specified captions and labels"):
            for role, name in (("push button", "Rotate"), ("panel", "Setup"), ("label", "String:"), ("label", "Angle:"),
                               ("label", "Font Color"), ("label", "Background Color")):
                self.assertIsNotNone(find(window, role, name), name)
            self.assertEqual(text_of(find(window, "text", "String:")), "旋轉字串")
            self.assertEqual(selected_entries(find(window, "combo box", "Font Color")), ["clBlack"])
        chinese_menu = self.menu(window)

        with self.subTest("Qt's Save dialog"):
            self.keys("ctrl+s")
            dialog = wait_for("the Save dialog", lambda: next(
                (app.getChildAtIndex(i) for i in range(app.childCount)
                 if app.getChildAtIndex(i) is not None and app.getChildAtIndex(i).getRoleName() == "dialog"), None))
            self.assertEqual(dialog.name, "另存圖片")
            for role, name in (("label", "尋找於："), ("label", "檔名(N)："), ("label", "檔案型態："),
                               ("push button", "儲存(S)"), ("push button", "取消"), ("combo box", "PNG 圖片 (*.png)")):
                self.assertIsNotNone(find(dialog, role, name), name)
            self.keys("Escape")
            wait_for("the dialog to close", lambda: all(
                app.getChildAtIndex(i) is None or app.getChildAtIndex(i).getRoleName() != "dialog"
                for i in range(app.childCount)))
        session.stop_program()

        # The same menu of the program in English is another picture.
        _, window = self.start(self.english)
        english_menu = self.menu(window)
        self.assertNotEqual(chinese_menu, english_menu, "the menu reads the same in Chinese and in English")

    def keys(self, *keys):
        subprocess.run(["xdotool", "key", "--delay", "40"] + list(keys), check=True)


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    EXE = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
