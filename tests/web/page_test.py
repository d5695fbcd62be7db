#!/usr/bin/env python3
# The page in headless Chromium against the native program: its frames, its console and its fatal message.
import argparse
import base64
import functools
import http.server
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import unittest

from PIL import Image, ImageChops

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

options = None


def frame_number(seconds):
    return round(seconds / float(STEP))


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, format, *args):
        pass


class PageServer:
    """Serves one folder on 127.0.0.1 at a port the system picks."""

    def __init__(self, folder):
        handler = functools.partial(QuietHandler, directory=folder)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def url(self, query):
        return "http://127.0.0.1:%d/dungeon.html%s" % (self.server.server_address[1], query)

    def close(self):
        self.server.shutdown()
        self.server.server_close()


class Browser:
    """Headless Chromium driven through its DevTools pipe: one page, its console, its screenshots."""

    def __init__(self, profile):
        flags = [
            "--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
            "--disable-background-networking", "--disable-component-update", "--disable-sync",
            "--no-first-run", "--disable-quic", "--user-data-dir=" + profile,
            "--window-size=%d,%d" % (WIDTH, HEIGHT), "--remote-debugging-pipe",
            # A page that renders for minutes in a hidden tab must not be slowed down.
            "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
        ]
        if os.geteuid() == 0:
            flags.append("--no-sandbox")
        to_browser_read, self.to_browser = os.pipe()
        self.from_browser, from_browser_write = os.pipe()
        self.process = subprocess.Popen(
            [options.chromium] + flags + ["about:blank"],
            # The pipe's ends become descriptors 3 and 4 in the child, where Chromium looks for them.
            close_fds=False,
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            preexec_fn=lambda: (os.dup2(to_browser_read, 3), os.dup2(from_browser_write, 4)))
        os.close(to_browser_read)
        os.close(from_browser_write)
        self.pending = b""
        self.next_id = 0
        self.console = []
        self.browser_log = []
        targets = self.call("Target.getTargets")["targetInfos"]
        page = next(t for t in targets if t["type"] == "page")
        self.session = self.call("Target.attachToTarget", targetId=page["targetId"], flatten=True)["sessionId"]
        for domain in ("Runtime.enable", "Log.enable", "Page.enable"):
            self.call(domain, session=True)
        self.call("Emulation.setDeviceMetricsOverride", session=True, width=WIDTH, height=HEIGHT,
                  deviceScaleFactor=1, mobile=False)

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

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", session=True, expression=expression, returnByValue=True)
        return result["result"].get("value")

    def open(self, url):
        self.console = []
        self.browser_log = []
        self.call("Page.navigate", session=True, url=url)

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

    def screenshot(self, path):
        shot = self.call("Page.captureScreenshot", session=True, format="png",
                         clip={"x": 0, "y": 0, "width": WIDTH, "height": HEIGHT, "scale": 1})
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


def film_native_frames():
    """dungeon-film's frames of the moments, and what it printed, in a folder of the output."""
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
            or line.startswith("File: src\\render")]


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


class Page(unittest.TestCase):
    """One browser for the whole class: its start-up is paid once."""

    @classmethod
    def setUpClass(cls):
        cls.native_frames, cls.native_output = film_native_frames()
        cls.profile = tempfile.mkdtemp(prefix="dungeon-chromium-")
        cls.server = PageServer(options.page)
        cls.browser = Browser(cls.profile)

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.server.close()
        shutil.rmtree(cls.profile, ignore_errors=True)

    def run_to(self, seconds):
        """Opens the page at a fixed step and seed and waits for it to stop after the moment's frame."""
        frames = frame_number(seconds)
        started = time.monotonic()
        self.browser.open(self.server.url("?dt=%s&seed=%s&stop=%s" % (STEP, SEED, seconds)))
        stopped = self.browser.wait_for_console(lambda line: line.startswith("Stopped after frame"), PAGE_SECONDS)
        self.assertEqual(stopped, "Stopped after frame %d" % frames,
                         "console: %s" % [text for _, text in self.browser.console][-10:])
        return time.monotonic() - started

    def test_start_up_prints_what_the_native_program_prints(self):
        elapsed = self.run_to(float(STEP))
        print("\npage: start-up to the first frame %.2f s" % elapsed, file=sys.stderr)
        printed = [text for kind, text in self.browser.console if kind == "log"]
        native = self.native_output
        self.assertGreaterEqual(len(printed), 3, printed)
        self.assertTrue(printed[0].startswith("GL_VERSION: OpenGL ES 3.0"), printed[0])
        self.assertTrue(printed[1].startswith("GL_SHADER_VERISON: OpenGL ES GLSL ES 3.00"), printed[1])
        # The script's greeting follows the two version lines, word for word as on the desktop.
        self.assertEqual(native[0].split(":")[0], "GL_VERSION")
        self.assertEqual(native[1].split(":")[0], "GL_SHADER_VERISON")
        self.assertEqual(printed[2], native[2])
        self.assertEqual(webgl_complaints(self.browser), [])

    def test_frames_show_the_native_scene(self):
        results = []
        for seconds in MOMENTS:
            elapsed = self.run_to(seconds)
            shot = os.path.join(options.out, "page_%05.2f.png" % seconds)
            self.browser.screenshot(shot)
            self.assertEqual(webgl_complaints(self.browser), [], "at %.2f s" % seconds)
            native = os.path.join(self.native_frames, "frame_%06d.png" % frame_number(seconds))
            within, mean = compare(shot, native)
            results.append((seconds, within, mean))
            print("\npage at %5.2f s (%d frames in %.1f s): %.2f %% of pixels within %d, mean difference %.2f"
                  % (seconds, frame_number(seconds), elapsed, within * 100, PIXEL_TOLERANCE, mean),
                  file=sys.stderr)
        for seconds, within, mean in results:
            self.assertGreaterEqual(within, MATCHING_SHARE, "at %.2f s, mean difference %.2f" % (seconds, mean))
        # The comparison tells moments apart: a frame does not pass for another moment's.
        first, last = MOMENTS[0], MOMENTS[-1]
        within, _ = compare(os.path.join(options.out, "page_%05.2f.png" % last),
                            os.path.join(self.native_frames, "frame_%06d.png" % frame_number(first)))
        self.assertLess(within, MATCHING_SHARE)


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
        expected = "Image load error: Couldn't open " + self.MISSING
        deadline = time.monotonic() + 120
        shown = ""
        while time.monotonic() < deadline:
            shown = self.browser.evaluate(
                "(function(){var f=document.getElementById('fatal');"
                "return f && f.style.display==='block' ? f.textContent : '';})()") or ""
            if shown:
                break
            time.sleep(0.2)
        self.browser.screenshot(os.path.join(options.out, "page_missing_asset.png"))
        self.assertEqual(shown, expected)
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
