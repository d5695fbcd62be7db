#!/usr/bin/env python3
# The page in headless Chromium as a visitor meets it: its frames against the native program's, its loading, keys,
# map, help and pause, end and restart, address options, window sizes and failures.
import argparse
import base64
import fcntl
import functools
import http.server
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import unittest

from PIL import Image, ImageChops

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "web"))
from serve import PageHandler  # noqa: E402

# A coarser step than the native loop's usual one keeps the software rasterisers' work within minutes.
STEP = "0.1"
SEED = "1"
WIDTH, HEIGHT = 1280, 800
# The moments of the route that are compared, in seconds: the portcullis, the gold behind it, the corridor.
MOMENTS = (2.0, 4.0, 10.5)
# Two rasterisers and two maths libraries differ in detail: a channel may be this far off, a few pixels further.
PIXEL_TOLERANCE = 4
MATCHING_SHARE = 0.99
# Start-up, download and frames on a software rasteriser of two cores, with room to spare.
PAGE_SECONDS = 900
# What the page shows once the walk has ended, until a key or a click.
ENDED = "Ended — press any key or click to start again"
# How Chromium draws WebGL. On the virtual X server the display's GL is Mesa's llvmpipe, the rasteriser the native
# frames are filmed on and the quickest in software; SwiftShader is Chromium's own, what a visitor without a usable
# GPU gets, and it draws the frames too.
RENDERERS = {
    "display": ["--use-angle=gl", "--ignore-gpu-blocklist"],
    "swiftshader": ["--use-angle=swiftshader", "--enable-unsafe-swiftshader"],
}

options = None


def frame_number(seconds):
    return round(seconds / float(STEP))


class QuietHandler(PageHandler):
    # Bytes per tenth of a second for the package, 0 for full speed; None sends its headers and then nothing.
    package_rate = 0

    def log_message(self, format, *args):
        pass

    def copyfile(self, source, destination):
        try:
            if not self.path.startswith("/assets.data") or self.package_rate == 0:
                return super().copyfile(source, destination)
            if self.package_rate is None:
                destination.flush()
                time.sleep(120)
            while True:
                chunk = source.read(self.package_rate)
                if not chunk:
                    return
                destination.write(chunk)
                destination.flush()
                time.sleep(0.1)
        # The page gives up its other downloads once one has failed.
        except (BrokenPipeError, ConnectionResetError):
            pass


class PageServer:
    """Serves one folder on 127.0.0.1 at a port the system picks; the package at the rate asked for."""

    def __init__(self, folder, package_rate=0):
        handler = functools.partial(type("Handler", (QuietHandler,), {"package_rate": package_rate}), directory=folder)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def url(self, query):
        return "http://127.0.0.1:%d/dungeon.html%s" % (self.server.server_address[1], query)

    def close(self):
        self.server.shutdown()
        self.server.server_close()


def hand_over_pipe(to_browser_read, from_browser_write):
    """In the child: the two ends onto descriptors 3 and 4, wherever os.pipe() put them."""
    # An end that is already 3 or 4 could be overwritten by the other's dup2, and a dup2 onto itself keeps the
    # close-on-exec flag: copies above both move them safely.
    reading = fcntl.fcntl(to_browser_read, fcntl.F_DUPFD, 5)
    writing = fcntl.fcntl(from_browser_write, fcntl.F_DUPFD, 5)
    os.dup2(reading, 3)
    os.dup2(writing, 4)
    os.close(reading)
    os.close(writing)


class Browser:
    """Headless Chromium driven through its DevTools pipe: one page, its console, its screenshots."""

    def __init__(self, profile, extra_flags=(), renderer="display"):
        flags = RENDERERS[renderer] + [
            "--headless=new", "--disable-background-networking", "--disable-component-update", "--disable-sync",
            "--no-first-run", "--disable-quic", "--user-data-dir=" + profile,
            "--window-size=%d,%d" % (WIDTH, HEIGHT), "--remote-debugging-pipe",
            # A page that renders for minutes in a hidden tab must not be slowed down.
            "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
        ]
        flags += list(extra_flags)
        if os.geteuid() == 0:
            flags.append("--no-sandbox")
        to_browser_read, self.to_browser = os.pipe()
        self.from_browser, from_browser_write = os.pipe()
        self.process = subprocess.Popen(
            [options.chromium] + flags + ["about:blank"],
            # The pipe's ends become descriptors 3 and 4 in the child, where Chromium looks for them.
            close_fds=False,
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            preexec_fn=lambda: hand_over_pipe(to_browser_read, from_browser_write))
        os.close(to_browser_read)
        os.close(from_browser_write)
        self.pending = b""
        self.next_id = 0
        self.console = []
        self.browser_log = []
        targets = self.call("Target.getTargets")["targetInfos"]
        page = next(t for t in targets if t["type"] == "page")
        self.session = self.call("Target.attachToTarget", targetId=page["targetId"], flatten=True)["sessionId"]
        for domain in ("Runtime.enable", "Log.enable", "Page.enable", "Network.enable"):
            self.call(domain, session=True)
        self.set_window(WIDTH, HEIGHT)

    def set_window(self, width, height, scale=1):
        self.width, self.height = width, height
        self.call("Emulation.setDeviceMetricsOverride", session=True, width=width, height=height,
                  deviceScaleFactor=scale, mobile=False)

    def send(self, method, session, params):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params}
        if session:
            message["sessionId"] = self.session
        os.write(self.to_browser, json.dumps(message).encode() + b"\0")
        return self.next_id

    def receive(self):
        while b"\0" not in self.pending:
            chunk = os.read(self.from_browser, 1 << 20)
            if not chunk:
                raise RuntimeError("Chromium ended")
            self.pending += chunk
        message, self.pending = self.pending.split(b"\0", 1)
        message = json.loads(message)
        method = message.get("method")
        if method == "Runtime.consoleAPICalled":
            text = " ".join(str(a.get("value", a.get("description", ""))) for a in message["params"]["args"])
            self.console.append((message["params"]["type"], text))
        elif method == "Log.entryAdded":
            entry = message["params"]["entry"]
            self.browser_log.append((entry["level"], entry["source"], entry["text"]))
        return message

    def call(self, method, session=False, **params):
        wanted = self.send(method, session, params)
        while True:
            message = self.receive()
            if message.get("id") == wanted:
                if "error" in message:
                    raise RuntimeError("%s: %s" % (method, message["error"]))
                return message["result"]

    def webgl_renderer(self):
        """What draws the page's WebGL 2, as the browser names it."""
        return self.evaluate("(function(){var g=document.createElement('canvas').getContext('webgl2');"
                             "if (!g) return 'no WebGL 2';var i=g.getExtension('WEBGL_debug_renderer_info');"
                             "return g.getParameter(i ? i.UNMASKED_RENDERER_WEBGL : g.RENDERER);})()")

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", session=True, expression=expression, returnByValue=True)
        return result["result"].get("value")

    def open(self, url):
        self.console = []
        self.browser_log = []
        self.call("Page.navigate", session=True, url=url)

    def wait_for(self, expression, seconds):
        """Waits until the expression is truthy in the page; returns its value, or None at the deadline."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            value = self.evaluate(expression)
            if value:
                return value
            time.sleep(0.2)
        return None

    # The modifiers held, as DevTools counts them.
    ALT, CTRL = 1, 2

    def press(self, key, code, key_code, modifiers=0):
        for kind in ("keyDown", "keyUp"):
            self.call("Input.dispatchKeyEvent", session=True, type=kind, key=key, code=code, modifiers=modifiers,
                      windowsVirtualKeyCode=key_code, nativeVirtualKeyCode=key_code)

    def click(self, x, y):
        for kind in ("mousePressed", "mouseReleased"):
            self.call("Input.dispatchMouseEvent", session=True, type=kind, x=x, y=y, button="left", clickCount=1)

    def wait_for_console(self, predicate, seconds):
        """Waits until a console line meets the predicate; returns the line, or None at the deadline."""
        deadline = time.monotonic() + seconds
        seen = 0
        while time.monotonic() < deadline:
            for _, text in self.console[seen:]:
                if predicate(text):
                    return text
            seen = len(self.console)
            time.sleep(0.2)
            self.evaluate("0")
        return None

    def screenshot(self, path, clip=None):
        """The window, or the clip of it in CSS pixels, at one image pixel per CSS pixel."""
        clip = clip or {"x": 0, "y": 0, "width": self.width, "height": self.height}
        shot = self.call("Page.captureScreenshot", session=True, format="png", clip=dict(clip, scale=1))
        with open(path, "wb") as f:
            f.write(base64.b64decode(shot["data"]))

    def close(self):
        try:
            self.send("Browser.close", False, {})
            self.process.wait(timeout=20)
        except Exception:
            self.process.kill()
            self.process.wait()
        os.close(self.to_browser)
        os.close(self.from_browser)


@functools.lru_cache(maxsize=None)
def film_native_frames():
    """dungeon-film's frames of the moments, and what it printed, in a folder of the output; filmed once."""
    folder = os.path.join(options.out, "native")
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    at = ",".join(str(seconds) for seconds in MOMENTS)
    film = subprocess.run([options.film, "--dt", STEP, "--seed", SEED, "--seconds", str(max(MOMENTS)), "--at", at,
                           "--out", folder], cwd=os.path.dirname(options.film), check=True,
                          stdout=subprocess.PIPE, text=True)
    return folder, [line for line in film.stdout.splitlines() if line.strip()]


def webgl_complaints(browser):
    """Everything the console holds that tells of a GL fault: WebGL's warnings and the program's error lines."""
    lines = [text for _, text in browser.console] + [text for _, _, text in browser.browser_log]
    return [line for line in lines if line.startswith("WebGL:") or "[.WebGL" in line or "GL_INVALID" in line
            or line.startswith("File: ")]


def compare(page_path, native_path):
    """The share of pixels whose channels all lie within the tolerance, and the mean channel difference."""
    page = Image.open(page_path).convert("RGB")
    native = Image.open(native_path).convert("RGB")
    if page.size != native.size:
        raise AssertionError("page frame %s, native frame %s" % (page.size, native.size))
    difference = ImageChops.difference(page, native)
    channels = difference.split()
    worst = ImageChops.lighter(ImageChops.lighter(channels[0], channels[1]), channels[2])
    histogram = worst.histogram()
    pixels = page.size[0] * page.size[1]
    within = sum(histogram[:PIXEL_TOLERANCE + 1]) / pixels
    total = difference.convert("L").histogram()
    mean = sum(value * count for value, count in enumerate(total)) / pixels
    return within, mean


def shown_text(element_id):
    """An expression for the element's text while the page shows it, '' while it is hidden."""
    return ("(function(){var e=document.getElementById('%s');"
            "return e && !e.hidden && e.offsetParent !== null ? e.textContent : '';})()" % element_id)


def shown(browser, element_id):
    return browser.evaluate(shown_text(element_id)) or ""


def box(browser, selector):
    return browser.evaluate("(function(){var r=document.querySelector('%s').getBoundingClientRect();"
                            "return {x: r.left, y: r.top, width: r.width, height: r.height};})()" % selector)


def wait_until_started(test, browser):
    """Waits for the first frame: the loading overlay goes once the program draws."""
    started = browser.wait_for("(function(){var l=document.getElementById('loading');"
                               "return l && l.hidden && document.getElementById('failure').hidden;})()", PAGE_SECONDS)
    test.assertTrue(started, "loading %r, failure %r, console %s" % (
        shown(browser, "loading"), shown(browser, "fatal"), [text for _, text in browser.console][-10:]))


def wait_frames(browser, count):
    """Waits for the browser to hand out this many more animation frames, one frame of the walk each."""
    browser.call("Runtime.evaluate", session=True, awaitPromise=True, expression=(
        "new Promise(function(done){var left=%d;"
        "(function next(){if(--left<0) done(0); else requestAnimationFrame(next);})();})" % count))


def fit_picture_at_full_size(browser):
    """Sizes the window so that the page's stage, and so its canvas, is the picture's own 1280 x 800."""
    browser.set_window(WIDTH + 400, HEIGHT + 200)
    spare = browser.wait_for("(function(){var s=document.getElementById('stage');"
                             "return s && [innerWidth - s.clientWidth, innerHeight - s.clientHeight];})()", 60)
    browser.set_window(WIDTH + spare[0], HEIGHT + spare[1])


def canvas_shot(test, browser, path):
    """A screenshot of the canvas at its own size, which the window must have been fitted to."""
    canvas = box(browser, "#canvas")
    test.assertEqual((canvas["width"], canvas["height"]), (WIDTH, HEIGHT), canvas)
    browser.screenshot(path, canvas)


class PageSession(unittest.TestCase):
    """One browser for the whole class, on the class's renderer: its start-up is paid once."""

    renderer = "display"

    @classmethod
    def setUpClass(cls):
        cls.native_frames, cls.native_output = film_native_frames()
        cls.profile = tempfile.mkdtemp(prefix="dungeon-chromium-")
        cls.server = PageServer(options.page)
        cls.browser = Browser(cls.profile, renderer=cls.renderer)
        cls.webgl = cls.browser.webgl_renderer()
        print("\n%s: WebGL 2 drawn by %s" % (cls.__name__, cls.webgl), file=sys.stderr)

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.server.close()
        shutil.rmtree(cls.profile, ignore_errors=True)

    def run_to(self, seconds, extra=""):
        """Opens the page at a fixed step and seed and waits for it to stop after the moment's frame."""
        frames = frame_number(seconds)
        started = time.monotonic()
        self.browser.open(self.server.url("?%sdt=%s&seed=%s&stop=%s" % (extra, STEP, SEED, seconds)))
        fit_picture_at_full_size(self.browser)
        stopped = self.browser.wait_for_console(lambda line: line.startswith("Stopped after frame"), PAGE_SECONDS)
        self.assertEqual(stopped, "Stopped after frame %d" % frames,
                         "console: %s" % [text for _, text in self.browser.console][-10:])
        return time.monotonic() - started


class NativeScene:
    """The start-up's lines and frames of the route against the native program's, on the class's renderer."""

    def test_start_up_prints_what_the_native_program_prints(self):
        elapsed = self.run_to(float(STEP))
        print("\n%s: start-up to the first frame %.2f s" % (self.renderer, elapsed), file=sys.stderr)
        printed = [text for kind, text in self.browser.console if kind == "log"]
        native = self.native_output
        self.assertGreaterEqual(len(printed), 3, printed)
        self.assertTrue(printed[0].startswith("GL_VERSION: OpenGL ES 3.0"), printed[0])
        self.assertTrue(printed[1].startswith("GL_SHADER_VERISON: OpenGL ES GLSL ES 3.00"), printed[1])
        # The script's greeting follows the two version lines, word for word as on the desktop.
        self.assertEqual(native[0].split(":")[0], "GL_VERSION")
        self.assertEqual(native[1].split(":")[0], "GL_SHADER_VERISON")
        self.assertEqual(printed[2], native[2])
        # The program's window is made by now, and the tab keeps the page's own title.
        self.assertEqual(self.browser.evaluate("document.title"), "Dungeon walk")
        self.assertEqual(webgl_complaints(self.browser), [])
        # A start-up without faults leaves no error on the console, blank or not.
        self.assertEqual([text for kind, text in self.browser.console if kind == "error"], [])
        self.assertEqual([entry for entry in self.browser.browser_log if entry[0] == "error"], [])

    def test_frames_show_the_native_scene(self):
        def shot_path(seconds):
            return os.path.join(options.out, "page_%s%05.2f.png" % (self.shots, seconds))

        results = []
        for seconds in MOMENTS:
            elapsed = self.run_to(seconds)
            canvas_shot(self, self.browser, shot_path(seconds))
            self.assertEqual(webgl_complaints(self.browser), [], "at %.2f s" % seconds)
            native = os.path.join(self.native_frames, "frame_%06d.png" % frame_number(seconds))
            within, mean = compare(shot_path(seconds), native)
            results.append((seconds, within, mean))
            print("\n%s: page at %5.2f s (%d frames in %.1f s): %.2f %% of pixels within %d, mean difference %.2f"
                  % (self.renderer, seconds, frame_number(seconds), elapsed, within * 100, PIXEL_TOLERANCE, mean),
                  file=sys.stderr)
        for seconds, within, mean in results:
            self.assertGreaterEqual(within, MATCHING_SHARE, "at %.2f s, mean difference %.2f" % (seconds, mean))
        # The comparison tells moments apart: a frame does not pass for another moment's.
        first, last = MOMENTS[0], MOMENTS[-1]
        within, _ = compare(shot_path(last), os.path.join(self.native_frames, "frame_%06d.png" % frame_number(first)))
        self.assertLess(within, MATCHING_SHARE)


class Page(NativeScene, PageSession):
    """The page as a visitor meets it, drawn by the display's GL."""

    shots = ""

    def open_free_walk(self):
        self.browser.set_window(WIDTH, HEIGHT)
        self.browser.open(self.server.url("?route=0&dt=%s&seed=%s" % (STEP, SEED)))
        fit_picture_at_full_size(self.browser)
        wait_until_started(self, self.browser)

    def test_unknown_parameters_are_passed_over_with_one_line_each(self):
        # A tracking parameter, one that is not even valid percent-encoding, and one repeated.
        self.run_to(float(STEP), extra="utm_source=newsletter&x=%ZZ&fbclid=1&fbclid=1&")
        ignored = [text for _, text in self.browser.console if text.startswith("Page option ignored")]
        self.assertEqual(ignored, ["Page option ignored: utm_source=newsletter", "Page option ignored: x=%ZZ",
                                   "Page option ignored: fbclid=1", "Page option ignored: fbclid=1"])
        self.assertEqual(shown(self.browser, "fatal"), "")

    def test_bad_values_of_known_options_are_refused_on_the_page(self):
        cases = [
            ("dt=abc", "dt=abc"),
            ("route=2", "route=2"),
            ("seed=-1", "seed=-1"),
            ("stop=0", "stop=0"),
            ("dt=%200.1", "dt= 0.1"),
            # Not valid percent-encoding: handed over as written, and still refused.
            ("dt=%E0%A4%A", "dt=%E0%A4%A"),
        ]
        for query, argument in cases:
            with self.subTest(query=query):
                self.browser.open(self.server.url("?utm_source=x&" + query))
                text = self.browser.wait_for(shown_text("fatal"), 120)
                self.assertEqual(text, "The address asks the walk for “%s”, which it cannot take." % argument)
                self.assertIn("seed a whole number", shown(self.browser, "advice"))
                # The way out is a link to the walk without the address's options.
                self.assertEqual(self.browser.evaluate("document.querySelector('#advice a').href"),
                                 self.server.url(""))
                # What the program said stays on the console for whoever looks there.
                self.assertIn("Page option not understood: " + argument, [text for _, text in self.browser.console])
        self.browser.screenshot(os.path.join(options.out, "page_bad_option.png"))

    def test_window_sizes(self):
        # Wider and narrower than the picture, HiDPI screens, a short laptop window, a phone held upright and tall
        # narrow windows that list the keys below.
        for width, height, scale in ((1024, 640, 1), (1920, 1080, 1), (1280, 800, 2), (700, 900, 1), (800, 500, 1),
                                     (1280, 800, 1), (390, 844, 3), (2560, 1440, 1)):
            with self.subTest(size="%dx%d@%d" % (width, height, scale)):
                self.browser.set_window(width, height, scale)
                self.browser.open(self.server.url("?dt=%s&seed=%s&stop=%s" % (STEP, SEED, STEP)))
                wait_until_started(self, self.browser)
                self.browser.screenshot(os.path.join(options.out, "page_window_%dx%d@%d.png" % (width, height, scale)))
                layout = self.browser.evaluate(
                    "[document.documentElement.scrollWidth, document.documentElement.scrollHeight,"
                    " innerWidth, innerHeight, devicePixelRatio]")
                self.assertLessEqual(layout[0], layout[2], "scrolls sideways")
                self.assertLessEqual(layout[1], layout[3], "scrolls down")
                canvas, stage = box(self.browser, "#canvas"), box(self.browser, "#stage")
                pixel = 1 / scale
                self.assertGreaterEqual(canvas["x"], stage["x"])
                self.assertGreaterEqual(canvas["y"], stage["y"])
                self.assertLessEqual(canvas["x"] + canvas["width"], stage["x"] + stage["width"] + 0.01)
                self.assertLessEqual(canvas["y"] + canvas["height"], stage["y"] + stage["height"] + 0.01)
                # The picture keeps its shape to a device pixel, fills the stage one way and is centred the other.
                self.assertAlmostEqual(canvas["height"], canvas["width"] * HEIGHT / WIDTH, delta=pixel)
                self.assertTrue(stage["width"] - canvas["width"] <= pixel or stage["height"] - canvas["height"] <= pixel,
                                (canvas, stage))
                self.assertAlmostEqual(canvas["x"] - stage["x"], stage["x"] + stage["width"] - canvas["x"] - canvas["width"],
                                       delta=pixel)
                # Whole device pixels: the browser scales the picture without a half-pixel blur. Boxes lie on 64ths
                # of a CSS pixel, so a third of one is as near as a box can come.
                layout_unit = scale / 64
                self.assertAlmostEqual(canvas["width"] * scale, round(canvas["width"] * scale), delta=layout_unit)
                self.assertAlmostEqual(canvas["height"] * scale, round(canvas["height"] * scale), delta=layout_unit)
                # The frame is drawn at those device pixels, not scaled up or down from a fixed size.
                self.assertEqual(self.browser.evaluate("(function(){var c=document.getElementById('canvas');"
                                                       "return [c.width, c.height];})()"),
                                 [round(canvas["width"] * scale), round(canvas["height"] * scale)])
                # What the page is, the way to the free walk and which keys to press are in view too, unscrolled.
                for selector in ("h1", "#fullscreen", "#free-walk", "aside tr:first-child"):
                    part = box(self.browser, selector)
                    self.assertTrue(part["width"] > 0 and 0 <= part["x"] and part["x"] + part["width"] <= width and
                                    0 <= part["y"] and part["y"] + part["height"] <= height, (selector, part))
                # From the size of a laptop's screen up, every key is listed without scrolling.
                if width >= 1280 and height >= 800:
                    keys = self.browser.evaluate("(function(){var a=document.querySelector('aside');"
                                                 "return [a.scrollHeight, a.clientHeight];})()")
                    self.assertLessEqual(keys[0], keys[1], "the keys scroll")
        self.browser.set_window(WIDTH, HEIGHT)

    def test_the_frame_follows_a_window_resized_during_the_walk(self):
        self.browser.set_window(1024, 640)
        self.browser.open(self.server.url("?dt=%s&seed=%s" % (STEP, SEED)))
        wait_until_started(self, self.browser)
        for width, height, scale in ((1920, 1080, 1), (1280, 800, 2), (1024, 640, 1)):
            with self.subTest(size="%dx%d@%d" % (width, height, scale)):
                self.browser.set_window(width, height, scale)
                wait_frames(self.browser, 3)
                canvas = box(self.browser, "#canvas")
                self.assertEqual(self.browser.evaluate("(function(){var c=document.getElementById('canvas');"
                                                       "return [c.width, c.height];})()"),
                                 [round(canvas["width"] * scale), round(canvas["height"] * scale)])
                # Drawn over the whole canvas: a frame of the old size would leave its upper right black.
                path = os.path.join(options.out, "page_resized_%dx%d@%d.png" % (width, height, scale))
                self.browser.screenshot(path, canvas)
                shot = Image.open(path).convert("L")
                corner = shot.crop((shot.width * 3 // 4, 0, shot.width, shot.height // 4))
                self.assertGreater(sum(corner.getdata()) / (corner.width * corner.height), 2.0)
        self.browser.set_window(WIDTH, HEIGHT)

    def test_keys_move_the_player_in_a_free_walk(self):
        self.open_free_walk()
        shots = {}
        # Forward, where a message holds the walk until Enter, and back again: the view changes, then comes back.
        steps = (("start", []), ("forward", [("w", "KeyW", 87)]), ("back", [("Enter", "Enter", 13), ("s", "KeyS", 83)]))
        for name, keys in steps:
            for key in keys:
                self.browser.press(*key)
                wait_frames(self.browser, 20)
            wait_frames(self.browser, 20)
            shots[name] = os.path.join(options.out, "page_free_walk_%s.png" % name)
            canvas_shot(self, self.browser, shots[name])
        _, moved = compare(shots["start"], shots["forward"])
        _, returned = compare(shots["start"], shots["back"])
        print("\npage free walk: mean difference %.2f after a step, %.2f back again" % (moved, returned),
              file=sys.stderr)
        self.assertGreater(moved, 4 * returned)

    def test_the_browser_keeps_its_own_keys(self):
        # Each key event, heard before the page's handlers and read once they all are done: whether its default was
        # prevented.
        watch = self.browser.call("Page.addScriptToEvaluateOnNewDocument", session=True, source=(
            "window.keyLog = []; ['keydown', 'keyup'].forEach(function(type) { addEventListener(type, function(e) {"
            " setTimeout(function() { keyLog.push([type, e.code, e.defaultPrevented]); }); }, true); });"))
        try:
            self.open_free_walk()
        finally:
            self.browser.call("Page.removeScriptToEvaluateOnNewDocument", session=True, identifier=watch["identifier"])
        ctrl = Browser.CTRL
        browsers = (("F5", "F5", 116, 0), ("r", "KeyR", 82, ctrl), ("l", "KeyL", 76, ctrl), ("=", "Equal", 187, ctrl),
                    ("+", "NumpadAdd", 107, ctrl), ("F3", "F3", 114, 0), ("F12", "F12", 123, 0), ("Tab", "Tab", 9, 0))
        # The walk's keys as the start-up script binds them, and the fixed ones; Escape is the quit key's last test.
        walks = (("w", "KeyW", 87), ("a", "KeyA", 65), ("Enter", "Enter", 13), ("l", "KeyL", 76), ("m", "KeyM", 77),
                 ("m", "KeyM", 77), ("F1", "F1", 112), ("F1", "F1", 112), ("Escape", "Escape", 27))

        def pressed(key, code, key_code, modifiers=0):
            self.browser.press(key, code, key_code, modifiers)
            # A timer set now runs after those the two events set.
            return self.browser.call("Runtime.evaluate", session=True, awaitPromise=True, returnByValue=True,
                                     expression="new Promise(function(done) {"
                                                " setTimeout(function() { done(keyLog.splice(0)); }); })")["result"]["value"]

        for key, code, key_code, modifiers in browsers:
            with self.subTest(browsers=code, modifiers=modifiers):
                self.assertEqual(pressed(key, code, key_code, modifiers),
                                 [["keydown", code, False], ["keyup", code, False]])
        # Tab did what it does on any page: the focus left the picture.
        self.assertNotEqual(self.browser.evaluate("document.activeElement.id"), "canvas")
        for key, code, key_code in walks:
            with self.subTest(walks=code):
                self.assertEqual(pressed(key, code, key_code), [["keydown", code, True], ["keyup", code, True]])
        # The walk ended on Escape as ever.
        self.assertEqual(self.browser.wait_for(shown_text("ended"), 60), ENDED)
        self.assertEqual(shown(self.browser, "fatal"), "")

    def test_map_help_and_pause_in_a_free_walk(self):
        self.open_free_walk()
        keys = {"m": ("m", "KeyM", 77), "F1": ("F1", "F1", 112), "p": ("p", "KeyP", 80)}

        def shot(name, frames=10):
            wait_frames(self.browser, frames)
            path = os.path.join(options.out, "page_overlays_%s.png" % name)
            canvas_shot(self, self.browser, path)
            return Image.open(path).convert("RGB")

        def changed(before, after):
            return ImageChops.difference(before, after).getbbox()

        def letters_above(picture):
            """The box of the near-white letters in the picture's top quarter, the compass's corner aside."""
            top = picture.crop((0, 0, WIDTH - 100, HEIGHT // 4)).convert("L")
            return top.point(lambda value: 255 if value > 200 else 0).getbbox()

        walking = shot("walking")
        walking_on = shot("walking_on")
        self.assertIsNone(letters_above(walking_on))
        # Paused, frame after frame shows the same picture, with the notice near the top, about the middle.
        self.browser.press(*keys["p"])
        paused = shot("paused")
        self.assertIsNone(changed(paused, shot("paused_later", 20)), "the picture moved while paused")
        notice = letters_above(paused)
        self.assertIsNotNone(notice, "no pause notice")
        self.assertLess(abs((notice[0] + notice[2]) / 2 - WIDTH / 2), 40, notice)
        # Each panel, shown over the still picture and hidden again, changes it about its middle and nowhere else.
        for name, least_width in (("m", 200), ("F1", 400)):
            with self.subTest(key=name):
                self.browser.press(*keys[name])
                panel = changed(paused, shot("paused_with_" + name))
                self.browser.press(*keys[name])
                self.assertIsNotNone(panel, "no panel on %s" % name)
                self.assertLessEqual(abs((panel[0] + panel[2]) / 2 - WIDTH / 2), 1, panel)
                self.assertLessEqual(abs((panel[1] + panel[3]) / 2 - HEIGHT / 2), 1, panel)
                self.assertGreater(panel[2] - panel[0], least_width, panel)
                self.assertIsNone(changed(paused, shot("paused_without_" + name)), "%s left something" % name)
        # P again: the walk goes on, and the flames and the flicker move the picture once more.
        self.browser.press(*keys["p"])
        going_on = shot("going_on")
        self.assertIsNotNone(changed(going_on, shot("going_on_later", 20)), "the picture stood still after P")
        self.assertIsNotNone(changed(walking, walking_on), "the picture stood still before the pause")
        self.assertEqual(shown(self.browser, "fatal"), "")

    def test_the_levels_packed_with_the_page_are_chosen_by_name(self):
        self.browser.set_window(WIDTH, HEIGHT)
        links = ("[].map.call(document.querySelectorAll('%s a'), function(a) {"
                 " return [a.textContent, a.getAttribute('href')]; })")
        levels = sorted(name[:-4] for name in os.listdir(os.path.join(options.assets, "levels")) if name.endswith(".lua"))
        self.assertIn("cell", levels)
        # A page opened with a long fragment, which names nothing the page reads.
        self.browser.open(self.server.url("?level=dungeon&dt=%s&seed=%s&stop=0.5#%s" % (STEP, SEED, "x" * 100000)))
        wait_until_started(self, self.browser)
        chooser = self.browser.evaluate(links % "#levels")
        self.assertEqual(sorted(chooser), [[name, "?level=" + name] for name in levels])
        self.assertEqual(chooser[0][0], "dungeon")
        # The chooser's link opens its level, whose free walk is a link away.
        link = box(self.browser, '#levels a[href="?level=cell"]')
        self.browser.click(link["x"] + link["width"] / 2, link["y"] + link["height"] / 2)
        wait_until_started(self, self.browser)
        self.assertEqual(self.browser.evaluate("location.search"), "?level=cell")
        self.assertEqual(self.browser.evaluate("document.getElementById('free-walk').getAttribute('href')"),
                         "?level=cell&route=0")
        self.assertEqual(self.browser.evaluate("document.querySelector('#levels [aria-current]').textContent"), "cell")
        self.browser.screenshot(os.path.join(options.out, "page_level_cell.png"))
        # Names that are no level's, hostile or not: each told in words at once, with the levels as links, and
        # nothing downloaded for them. A longer address than the one here is refused by the server.
        cases = (("no_such_level", "no_such_level"), ("..%2F", "../"), ("..%2Flua%2Fsample_script", "../lua/sample_script"),
                 ("cell%00", "cell\ufffd"), ("%F0%9F%90%89", "\U0001f409"), ("", ""),
                 ("x" * 8000, "x" * 60 + "…"), ("%E0%A4%A", "%E0%A4%A"))
        for value, named in cases:
            with self.subTest(level=value[:20]):
                self.browser.open(self.server.url("?level=" + value))
                text = self.browser.wait_for(shown_text("fatal"), 10)
                self.assertEqual(text, "This page has no level named “%s”." % named)
                self.assertEqual(self.browser.evaluate(links % "#advice"), chooser)
                self.assertEqual(self.browser.evaluate("performance.getEntriesByType('resource').filter(function(e) {"
                                                       " return /assets|dungeon\\./.test(e.name); }).length"), 0)
        self.browser.screenshot(os.path.join(options.out, "page_no_such_level.png"))

    def test_escape_ends_the_walk_and_a_key_or_click_starts_it_again(self):
        self.open_free_walk()
        first = os.path.join(options.out, "page_before_end.png")
        canvas_shot(self, self.browser, first)
        canvas = box(self.browser, "#canvas")
        restarts = (("key", lambda: self.browser.press("x", "KeyX", 88)),
                    ("click", lambda: self.browser.click(canvas["x"] + canvas["width"] / 2,
                                                         canvas["y"] + canvas["height"] / 2)))
        for name, restart in restarts:
            with self.subTest(restart=name):
                self.browser.press("Escape", "Escape", 27)
                self.assertEqual(self.browser.wait_for(shown_text("ended"), 60), ENDED)
                self.browser.screenshot(os.path.join(options.out, "page_ended.png"))
                # Ended, the page stays ended until asked: frames go by, the message stays.
                wait_frames(self.browser, 10)
                self.assertEqual(shown(self.browser, "ended"), ENDED)
                greetings = sum(text.startswith("Hello from") for _, text in self.browser.console)
                restart()
                self.assertTrue(self.browser.wait_for("document.getElementById('ended').hidden", 60))
                self.assertTrue(self.browser.wait_for_console(lambda line: line.startswith("Hello from"), 60))
                self.assertEqual(sum(text.startswith("Hello from") for _, text in self.browser.console), greetings + 1)
                wait_frames(self.browser, 5)
                again = os.path.join(options.out, "page_restarted_by_%s.png" % name)
                canvas_shot(self, self.browser, again)
                # The new scene starts where the first one did.
                within, mean = compare(first, again)
                self.assertGreaterEqual(within, 0.9, "mean difference %.2f" % mean)
                self.assertEqual(shown(self.browser, "fatal"), "")


    def test_fullscreen_keeps_escape_for_leaving_it(self):
        self.open_free_walk()
        fullscreen = "document.fullscreenElement && document.fullscreenElement.id"
        # F11 and Alt+Enter do what the button does, each way.
        self.browser.press("F11", "F11", 122)
        self.assertEqual(self.browser.wait_for(fullscreen, 30), "stage")
        self.browser.press("Enter", "Enter", 13, Browser.ALT)
        self.assertTrue(self.browser.wait_for("!document.fullscreenElement", 30))
        button = box(self.browser, "#fullscreen")
        self.browser.click(button["x"] + button["width"] / 2, button["y"] + button["height"] / 2)
        self.assertEqual(self.browser.wait_for(fullscreen, 30), "stage")
        wait_frames(self.browser, 5)
        self.browser.screenshot(os.path.join(options.out, "page_fullscreen.png"))
        canvas, window = box(self.browser, "#canvas"), self.browser.evaluate("[innerWidth, innerHeight]")
        # The stage is the whole screen: the picture fills it one way, to a pixel.
        self.assertTrue(window[0] - canvas["width"] <= 1 or window[1] - canvas["height"] <= 1, (canvas, window))
        self.browser.press("Escape", "Escape", 27)
        self.assertTrue(self.browser.wait_for("!document.fullscreenElement", 30))
        wait_frames(self.browser, 10)
        self.assertEqual(shown(self.browser, "ended"), "")
        # Once out of fullscreen, Escape is the walk's again.
        time.sleep(1.5)
        self.browser.press("Escape", "Escape", 27)
        self.assertEqual(self.browser.wait_for(shown_text("ended"), 60), ENDED)

    def test_a_hidden_tab_resumes_without_a_jump(self):
        # At measured time the walk stops once it has run this long; a hidden spell longer than that must not count.
        self.browser.set_window(WIDTH, HEIGHT)
        self.browser.open(self.server.url("?seed=%s&stop=3" % SEED))
        wait_until_started(self, self.browser)
        other = self.browser.call("Target.createTarget", url="about:blank")
        self.assertTrue(self.browser.wait_for("document.visibilityState === 'hidden'", 30))
        time.sleep(5)
        self.browser.call("Target.closeTarget", targetId=other["targetId"])
        self.assertTrue(self.browser.wait_for("document.visibilityState === 'visible'", 30))
        frames = self.browser.call("Runtime.evaluate", session=True, awaitPromise=True, returnByValue=True, expression=(
            "new Promise(function(done){var frames=0;(function next(){"
            "if (printed.some(function(l){return l.indexOf('Stopped after frame')===0;})) done(frames);"
            "else {++frames; requestAnimationFrame(next);}})();})"))["result"]["value"]
        # Even at a quarter of a second a frame, the rest of the walk takes several frames after the return.
        self.assertGreaterEqual(frames, 5)

    def test_a_trap_in_the_program_shows_on_the_page(self):
        self.open_free_walk()
        # A stack pointer past the end of memory: the next frame's first store traps in the machine code.
        self.browser.evaluate("Module.stackRestore(-64)")
        text = self.browser.wait_for(shown_text("fatal"), 60)
        self.browser.screenshot(os.path.join(options.out, "page_trap.png"))
        self.assertEqual(text, "The walk stopped on a fault in the program.")
        self.assertEqual(shown(self.browser, "detail"), "memory access out of bounds")
        self.assertEqual(shown(self.browser, "advice"), "Reload the page to try again.")


    def test_sound_starts_with_the_first_key_or_click(self):
        # Every audio context the page makes, each with an analyser on what it sends to the speakers.
        watch = self.browser.call("Page.addScriptToEvaluateOnNewDocument", session=True, source=(
            "window.audioContexts = []; (function() {"
            " var Made = window.AudioContext, connect = AudioNode.prototype.connect;"
            " window.AudioContext = function(settings) {"
            "  var context = new Made(settings); context.heard = context.createAnalyser();"
            "  context.heard.fftSize = 2048; audioContexts.push(context); return context; };"
            " AudioNode.prototype.connect = function(target) {"
            "  if (target instanceof AudioDestinationNode && this.context.heard) connect.call(this, this.context.heard);"
            "  return connect.apply(this, arguments); };"
            "})();"))["identifier"]
        # The loudest sample that reaches the speakers over a second and a half, 0 without a running context.
        loudest = ("new Promise(function(done) { var c = audioContexts[audioContexts.length - 1], most = 0, n = 0;"
                   " if (!c || c.state !== 'running') return done(0);"
                   " var d = new Float32Array(c.heard.fftSize), timer = setInterval(function() {"
                   "  c.heard.getFloatTimeDomainData(d); for (var i = 0; i < d.length; ++i) most = Math.max(most, Math.abs(d[i]));"
                   "  if (++n === 30) { clearInterval(timer); done(most); } }, 50); })")

        def heard():
            return self.browser.call("Runtime.evaluate", session=True, awaitPromise=True, returnByValue=True,
                                     expression=loudest)["result"]["value"]

        def click_canvas():
            canvas = box(self.browser, "#canvas")
            self.browser.click(canvas["x"] + canvas["width"] / 2, canvas["y"] + canvas["height"] / 2)

        cases = (
            ("key", "", lambda: self.browser.press("w", "KeyW", 87), "Sound on."),
            ("click", "", click_canvas, "Sound on."),
            ("muted", "mute=1&", lambda: self.browser.press("w", "KeyW", 87), "Sound off."),
        )
        try:
            for name, extra, gesture, line in cases:
                with self.subTest(first=name):
                    self.browser.set_window(WIDTH, HEIGHT)
                    # The route walks, turns and shows its first message before anyone presses anything.
                    self.browser.open(self.server.url("?%sdt=%s&seed=%s" % (extra, STEP, SEED)))
                    wait_until_started(self, self.browser)
                    wait_frames(self.browser, 20)
                    before = shown(self.browser, "sound")
                    self.assertEqual(before, "Sound off." if extra else "Sound starts with your first key or click.")
                    # No context before the first gesture: one made then would hold back the walk's sounds and
                    # play them all at once later.
                    self.assertEqual(self.browser.evaluate("audioContexts.length"), 0)
                    gesture()
                    self.assertTrue(self.browser.wait_for(shown_text("sound") + " === %s" % json.dumps(line), 30),
                                    shown(self.browser, "sound"))
                    if extra:
                        wait_frames(self.browser, 10)
                        self.assertEqual(self.browser.evaluate("audioContexts.length"), 0)
                    else:
                        self.assertTrue(self.browser.wait_for("audioContexts.length === 1 && "
                                                              "audioContexts[0].state === 'running'", 30))
                        # The torch and the ambience at least: far above the rounding of silence.
                        self.assertGreater(heard(), 0.005)
                    self.browser.screenshot(os.path.join(options.out, "page_sound_%s.png" % name))
                    self.assertEqual([text for kind, text in self.browser.console if kind == "error"], [])
                    self.assertEqual([entry for entry in self.browser.browser_log if entry[0] == "error"], [])
                    # The browser's own word that a context was made too early.
                    self.assertEqual([text for _, _, text in self.browser.browser_log if "AudioContext" in text], [])
            # A new start after the end opens a new device at once, the visitor's key having asked for it.
            self.browser.open(self.server.url("?route=0&dt=%s&seed=%s" % (STEP, SEED)))
            wait_until_started(self, self.browser)
            # Escape as the first key opens the device and closes it in the same frame, which must end the walk
            # as ever: a context closed while the browser still resumes it would reject, and the page show a crash.
            self.browser.press("Escape", "Escape", 27)
            self.assertEqual(self.browser.wait_for(shown_text("ended"), 60), ENDED)
            self.assertTrue(self.browser.wait_for("audioContexts.length === 1 && audioContexts[0].state === 'closed'", 30))
            self.assertEqual(shown(self.browser, "fatal"), "")
            self.browser.press("x", "KeyX", 88)
            self.assertTrue(self.browser.wait_for("audioContexts.length === 2 && audioContexts[1].state === 'running'", 30))
            self.assertGreater(heard(), 0.005)
            self.assertEqual(shown(self.browser, "sound"), "Sound on.")
            # A hidden tab is silent, the torch's and the ambience's loops too, and its sound comes back with it.
            other = self.browser.call("Target.createTarget", url="about:blank")
            self.assertTrue(self.browser.wait_for("document.visibilityState === 'hidden' && "
                                                  "audioContexts[1].state === 'suspended'", 30))
            self.browser.call("Target.closeTarget", targetId=other["targetId"])
            self.assertTrue(self.browser.wait_for("document.visibilityState === 'visible' && "
                                                  "audioContexts[1].state === 'running'", 30))
            self.assertGreater(heard(), 0.005)
        finally:
            self.browser.call("Page.removeScriptToEvaluateOnNewDocument", session=True, identifier=watch)


class SwiftShader(NativeScene, PageSession):
    """The same start-up and frames drawn by Chromium's own software rasteriser."""

    renderer = "swiftshader"
    shots = "swiftshader_"

    def test_webgl_is_drawn_by_swiftshader(self):
        self.assertIn("SwiftShader", self.webgl)


class Loading(unittest.TestCase):
    """A package that comes slowly: the bar shows the bytes and share of every file the walk needs, fetched side by
    side, then the page says it is starting."""

    STATUS = re.compile(r"Downloading the dungeon: (\d+\.\d) MB of (\d+\.\d) MB \((\d+) %\)$")

    def setUp(self):
        self.profile = tempfile.mkdtemp(prefix="dungeon-chromium-")
        # 2.5 MB a second: several seconds of download on any machine.
        self.server = PageServer(options.page, package_rate=256 * 1024)
        self.browser = Browser(self.profile)

    def tearDown(self):
        self.browser.close()
        self.server.close()
        shutil.rmtree(self.profile, ignore_errors=True)

    def test_loading_bar(self):
        # Every text the status line shows, as it changes.
        self.browser.call("Page.addScriptToEvaluateOnNewDocument", session=True, source=(
            "window.statuses = []; new MutationObserver(function() {"
            " var s = document.getElementById('status');"
            " if (s && statuses[statuses.length - 1] !== s.textContent) statuses.push(s.textContent);"
            "}).observe(document, {subtree: true, childList: true, characterData: true});"))
        self.browser.open(self.server.url("?dt=%s&seed=%s&stop=%s" % (STEP, SEED, STEP)))
        bar = self.browser.wait_for("(function(){var b=document.querySelector('#bar div');"
                                    "return b && parseFloat(b.style.width) > 20 && b.style.width;})()", 120)
        self.assertTrue(bar)
        self.browser.screenshot(os.path.join(options.out, "page_loading.png"))
        wait_until_started(self, self.browser)
        statuses = self.browser.evaluate("statuses")
        files = ("assets.data", "dungeon.wasm", "dungeon.js", "assets.js")
        everything = sum(os.path.getsize(os.path.join(options.page, name)) for name in files)
        shares = []
        for status in statuses[1:-1]:
            match = self.STATUS.match(status)
            self.assertTrue(match, status)
            self.assertEqual(match.group(2), "%.1f" % (everything / 1e6))
            shares.append(int(match.group(3)))
        # Each file was asked for as the package was, not after it had come.
        times = self.browser.evaluate("performance.getEntriesByType('resource').map(function(e) {"
                                      " return [e.name.split('/').pop(), e.startTime, e.responseEnd]; })")
        began = {name: start for name, start, _ in times}
        package_start, package_end = next((start, end) for name, start, end in times if name == "assets.data")
        self.assertGreater(package_end - package_start, 2000, times)
        for name in files:
            self.assertLess(began[name] - package_start, 500, times)
        self.assertEqual(statuses[0], "Loading…")
        self.assertEqual(statuses[-1], "Starting…")
        self.assertGreater(len(shares), 3, statuses)
        self.assertEqual(shares, sorted(shares))
        self.assertTrue(any(0 < share < 100 for share in shares), shares)


class FailedDownloads(unittest.TestCase):
    """Every download that does not arrive ends in a message on the page, never in black."""

    def open_and_wait_for_failure(self, browser, server, seconds=120):
        browser.open(server.url("?dt=%s&seed=%s" % (STEP, SEED)))
        text = browser.wait_for(shown_text("fatal"), seconds)
        return text, shown(browser, "advice")

    def test_failures(self):
        def blocked(browser, folder):
            browser.call("Network.setBlockedURLs", session=True, urls=["*assets.data"])

        def remove(name):
            def spoil(browser, folder):
                for path in (os.path.join(folder, name), os.path.join(folder, name + ".gz")):
                    if os.path.lexists(path):
                        os.remove(path)
            return spoil

        cases = [
            ("blocked", blocked, 0, "The dungeon could not be downloaded: the connection failed."),
            ("missing", remove("assets.data"), 0,
             "The dungeon could not be downloaded: the server answered 404 File not found."),
            ("stalled", None, None,
             "The dungeon could not be downloaded: the download stalled: no data came for 30 seconds."),
            ("program missing", remove("dungeon.js"), 0, "Part of the page, dungeon.js, could not be downloaded: "),
            # Told at once, while the package has not even begun to come.
            ("machine code missing", remove("dungeon.wasm"), None,
             "Part of the page, dungeon.wasm, could not be downloaded: the server answered 404 File not found."),
        ]
        for name, spoil, rate, expected in cases:
            with self.subTest(failure=name):
                folder = tempfile.mkdtemp(prefix="dungeon-page-")
                profile = tempfile.mkdtemp(prefix="dungeon-chromium-")
                for part in os.listdir(options.page):
                    os.symlink(os.path.abspath(os.path.join(options.page, part)), os.path.join(folder, part))
                server = PageServer(folder, package_rate=rate)
                browser = Browser(profile)
                try:
                    if spoil:
                        spoil(browser, folder)
                    text, advice = self.open_and_wait_for_failure(browser, server)
                    browser.screenshot(os.path.join(options.out, "page_failed_%s.png" % name.replace(" ", "_")))
                finally:
                    browser.close()
                    server.close()
                    shutil.rmtree(folder, ignore_errors=True)
                    shutil.rmtree(profile, ignore_errors=True)
                self.assertTrue(text and text.startswith(expected), text)
                self.assertTrue(advice, name)


class Caching(unittest.TestCase):
    """The big files come compressed on a first visit and from the browser's cache on the next."""

    def test_repeat_visit(self):
        profile = tempfile.mkdtemp(prefix="dungeon-chromium-")
        server = PageServer(options.page)
        browser = Browser(profile)
        sizes = "(function(){var e=performance.getEntriesByType('resource').filter(function(e){" \
                "return e.name.endsWith('/%s');})[0];return e && [e.transferSize, e.encodedBodySize, e.decodedBodySize];})()"
        try:
            visits = []
            for _ in range(2):
                browser.open(server.url("?dt=%s&seed=%s&stop=%s" % (STEP, SEED, STEP)))
                wait_until_started(self, browser)
                visits.append({name: browser.evaluate(sizes % name)
                               for name in ("assets.data", "dungeon.wasm")})
        finally:
            browser.close()
            server.close()
            shutil.rmtree(profile, ignore_errors=True)
        for name in ("assets.data", "dungeon.wasm"):
            first, again = visits[0][name], visits[1][name]
            decoded = os.path.getsize(os.path.join(options.page, name))
            self.assertEqual(first[2], decoded, name)
            self.assertLess(first[1], decoded * 0.9, "%s did not come compressed" % name)
            # A revalidated answer: headers only.
            self.assertLess(again[0], 2000, "%s came again" % name)
            self.assertEqual(again[2], decoded, name)


class NoWebGL2(unittest.TestCase):
    """A browser set to give no WebGL 2 gets words about that, and nothing is downloaded for nothing."""

    def test_message(self):
        profile = tempfile.mkdtemp(prefix="dungeon-chromium-")
        server = PageServer(options.page)
        browser = Browser(profile, extra_flags=["--disable-webgl2"])
        try:
            browser.open(server.url(""))
            text = browser.wait_for(shown_text("fatal"), 60)
            browser.screenshot(os.path.join(options.out, "page_no_webgl2.png"))
            self.assertTrue(text and "this browser or its settings give no WebGL 2; " in text, text)
            self.assertEqual(browser.evaluate("performance.getEntriesByType('resource').map(function(e){"
                                              "return e.name;}).filter(function(n){return /assets|dungeon\\.js/.test(n);})"),
                             [])
        finally:
            browser.close()
            server.close()
            shutil.rmtree(profile, ignore_errors=True)


class MissingAsset(unittest.TestCase):
    """A page whose asset package lacks a texture shows the start-up's fatal message instead of the canvas."""

    MISSING = "assets/texture/gold_diffuse.png"

    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="dungeon-page-")
        self.profile = tempfile.mkdtemp(prefix="dungeon-chromium-")
        for name in ("dungeon.html", "dungeon.js", "dungeon.wasm"):
            shutil.copy(os.path.join(options.page, name), self.folder)
        assets = os.path.join(self.folder, "assets")
        shutil.copytree(options.assets, assets)
        os.remove(os.path.join(self.folder, self.MISSING))
        subprocess.run([options.file_packager, "assets.data", "--preload", "assets", "--js-output=assets.js"],
                       cwd=self.folder, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        shutil.rmtree(assets)
        self.server = PageServer(self.folder)
        self.browser = Browser(self.profile)

    def tearDown(self):
        self.browser.close()
        self.server.close()
        shutil.rmtree(self.folder, ignore_errors=True)
        shutil.rmtree(self.profile, ignore_errors=True)

    def test_fatal_message_on_the_page(self):
        self.browser.open(self.server.url("?dt=%s&seed=%s" % (STEP, SEED)))
        text = self.browser.wait_for(shown_text("fatal"), 120)
        self.browser.screenshot(os.path.join(options.out, "page_missing_asset.png"))
        self.assertEqual(text, "The walk could not start: the page's files are incomplete or damaged.")
        # The program's own line, for whoever is told of it.
        self.assertEqual(shown(self.browser, "detail"), "Image load error: Couldn't open " + self.MISSING)
        self.assertTrue(shown(self.browser, "advice"))
        self.assertEqual(self.browser.evaluate("document.getElementById('canvas').style.display"), "none")


def main():
    global options
    parser = argparse.ArgumentParser()
    parser.add_argument("--page", required=True, help="the folder with dungeon.html, its .js, .wasm and assets")
    parser.add_argument("--assets", required=True, help="the assets/ folder that the page's package holds")
    parser.add_argument("--film", required=True, help="the native run tree's dungeon-film, run on the current display")
    parser.add_argument("--out", required=True, help="where the screenshots are kept")
    parser.add_argument("--chromium", default="chromium")
    parser.add_argument("--file-packager", default="/usr/share/emscripten/tools/file_packager")
    options, rest = parser.parse_known_args()
    options.out = os.path.abspath(options.out)
    os.makedirs(options.out, exist_ok=True)
    unittest.main(argv=[sys.argv[0], "-v"] + rest)


if __name__ == "__main__":
    main()
