#!/usr/bin/python3
"""The page in a real browser: headless Chromium, driven through ChromeDriver,
loads build/web from a local static server and is typed a whole session with
real key events (defaults, phases, editing keys, A D M R C L, Q, then a
restart, Ctrl+C, Ctrl+Pause and a fault). At every "Hit any key", menu and
end, the canvas must hold, pixel for pixel, what the native wavesynth-replay
draws for the same keys (the blinking cursor being the one thing the dump
does not draw). At a prompt the page must be idle: no timer, no animation
frame and next to no processor time, but the cursor's blink.

    browser_test.py WEB_BUILD_DIR NATIVE_REPLAY [--screenshot PNG]

Chromium and ChromeDriver are found on PATH (chromium, chromedriver) or in
WAVESYNTH_CHROMIUM and WAVESYNTH_CHROMEDRIVER."""

import argparse
import base64
import functools
import http.server
import json
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import threading
import time

from PIL import Image
from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

# Counts every timer and animation frame the page asks for and runs, before
# any of the page's own scripts.
TIMER_PROBE = """
(() => {
  const s = {timeouts: 0, timeoutRuns: 0, intervals: 0, intervalRuns: 0, frames: 0, frameRuns: 0,
             live: new Set()};
  window.__timers = s;
  const setT = window.setTimeout, setI = window.setInterval, clearI = window.clearInterval,
        frame = window.requestAnimationFrame;
  window.setTimeout = function(f, ...rest) {
    s.timeouts++;
    return setT.call(window, function(...a) { s.timeoutRuns++; return f.apply(this, a); }, ...rest);
  };
  window.setInterval = function(f, ...rest) {
    s.intervals++;
    const id = setI.call(window, function(...a) { s.intervalRuns++; return f.apply(this, a); }, ...rest);
    s.live.add(id);
    return id;
  };
  window.clearInterval = function(id) { s.live.delete(id); return clearI.call(window, id); };
  window.requestAnimationFrame = function(f) {
    s.frames++;
    return frame.call(window, function(t) { s.frameRuns++; return f(t); });
  };
  // And every tone: its wave, frequency and times on the audio clock.
  const tones = [];
  window.__tones = tones;
  const start = OscillatorNode.prototype.start, stop = OscillatorNode.prototype.stop;
  OscillatorNode.prototype.start = function(when) {
    this.__tone = {type: this.type, frequency: this.frequency.value, start: when || 0, stop: null};
    tones.push(this.__tone);
    return start.apply(this, arguments);
  };
  OscillatorNode.prototype.stop = function(when) {
    if (this.__tone && this.__tone.stop === null) this.__tone.stop = when || this.context.currentTime;
    return stop.apply(this, arguments);
  };
})();
"""

TICK = 65536 / 1193182  # seconds a tick of the PC's timer

# The canvas's pixels as palette indices (255 for a colour not in it), in
# base64.
READ_CANVAS = """
const palette = arguments[0];
const canvas = document.getElementById('screen');
const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
const index = new Map(palette.map((rgb, i) => [(rgb[0] << 16) | (rgb[1] << 8) | rgb[2], i]));
let text = '';
for (let i = 0; i < data.length; i += 4) {
  const found = index.get((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
  text += String.fromCharCode(found === undefined ? 255 : found);
}
return [canvas.width, canvas.height, btoa(text)];
"""

K = Keys


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def find_program(setting, name):
    found = os.environ.get(setting) or shutil.which(name)
    if not found:
        sys.exit("browser test: %s not found (scripts/bootstrap installs it; or set %s)" % (name, setting))
    return found


class Check:
    def __init__(self, web, replay, work):
        self.replay = replay
        self.work = work
        self.script = ""   # the key script of every key typed so far in this run
        self.failures = 0
        self.compared = 0
        self.run = 0

        handler = functools.partial(QuietHandler, directory=str(web))
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

        options = webdriver.ChromeOptions()
        options.binary_location = find_program("WAVESYNTH_CHROMIUM", "chromium")
        for argument in ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                         "--disable-component-update", "--disable-sync", "--disable-quic",
                         "--window-size=1320,1110", "--user-data-dir=" + str(work / "profile")]:
            options.add_argument(argument)
        # Chromium will not start as root with its sandbox.
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            options.add_argument("--no-sandbox")
        service = Service(find_program("WAVESYNTH_CHROMEDRIVER", "chromedriver"))
        self.driver = webdriver.Chrome(service=service, options=options)
        self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": TIMER_PROBE})
        self.driver.execute_cdp_cmd("Performance.enable", {})
        self.driver.get("http://127.0.0.1:%d/" % self.server.server_address[1])
        self.wait_for("waiting")

    def close(self):
        self.driver.quit()
        self.server.shutdown()

    def fail(self, message):
        self.failures += 1
        print("browser test: " + message)

    def state(self):
        return self.driver.find_element(By.ID, "screen").get_attribute("data-state")

    def wait_for(self, state, seconds=20):
        deadline = time.time() + seconds
        steady = 0
        while time.time() < deadline:
            steady = steady + 1 if self.state() == state else 0
            if steady >= 3:
                return
            time.sleep(0.05)
        raise RuntimeError("the page did not reach the state %r (it is %r)" % (state, self.state()))

    def keys(self, script, *presses):
        """Presses the keys (text, or Keys names, or (modifier, key) pairs) in the
        browser; script is the same keys in the runner's key-script form."""
        chain = ActionChains(self.driver)
        for press in presses:
            if isinstance(press, tuple):
                modifier, key = press
                chain.key_down(modifier).send_keys(key).key_up(modifier)
            else:
                chain.send_keys(press)
        chain.perform()
        self.script += script

    def paste(self, text, script):
        """Pastes the text (the browser's clipboard event, as a person's paste
        gives it; headless Chromium has no clipboard of its own)."""
        self.driver.execute_script(
            "const data = new DataTransfer(); data.setData('text/plain', arguments[0]);"
            "window.dispatchEvent(new ClipboardEvent('paste', {clipboardData: data}));", text)
        self.script += script

    def native(self, script):
        folder = self.work / ("native-%d-%d" % (self.run, self.compared))
        (self.work / "keys").write_text(script, encoding="utf-8")
        subprocess.run([self.replay, str(self.work / "keys"), str(folder)], check=True)
        image = Image.open(folder / "screen.png")
        palette = image.getpalette()[:48]
        return image, [palette[i:i + 3] for i in range(0, 48, 3)], folder

    def canvas(self, palette):
        width, height, pixels = self.driver.execute_script(READ_CANVAS, palette)
        return width, height, base64.b64decode(pixels)

    def compare(self, what, cursor=False, script=None, state="waiting"):
        """The canvas against the native dump of the keys so far. With a cursor,
        its cell's two foot rows (the overwrite cursor) may be shown or not,
        and must be seen both ways: it blinks."""
        self.wait_for(state)
        self.compared += 1
        image, palette, folder = self.native(self.script if script is None else script)
        want = image.tobytes()
        seen = set()
        for attempt in range(12 if cursor else 1):
            width, height, got = self.canvas(palette)
            if (width, height) != image.size:
                return self.fail("%s: the canvas is %dx%d, the dump %dx%d" % (what, width, height, *image.size))
            allowed = set()
            if cursor:
                at = json.loads((folder / "state.json").read_text())["cursor"]
                column = min(max(at["column"], 1), 80)
                for y in range((at["row"] - 1) * 16 + 14, at["row"] * 16):
                    for x in range((column - 1) * 8, column * 8):
                        allowed.add(y * width + x)
                shown = all(got[i] in (7, 15) for i in allowed)
                seen.add(shown)
            wrong = [i for i in range(len(want)) if got[i] != want[i] and i not in allowed]
            if wrong:
                first = wrong[0]
                Image.frombytes("P", (width, height), got).save(self.work / ("canvas-%d.png" % self.compared))
                return self.fail("%s: %d pixels differ from wavesynth-replay's, the first at (%d, %d): "
                                 "canvas %d, dump %d (dump in %s)" % (what, len(wrong), first % width,
                                                                      first // width, got[first], want[first],
                                                                      folder))
            if not cursor or len(seen) == 2:
                break
            time.sleep(0.07)
        if cursor and len(seen) != 2:
            self.fail("%s: the cursor does not blink (seen %s)" % (what, seen))
        print("browser test: %s: the canvas is the replay's, pixel for pixel" % what)

    def idle(self, what, blinking):
        """Over two seconds at a prompt: no new timer or frame, and the one
        interval that blinks the cursor (none where the cursor is hidden)."""
        time.sleep(1.0)  # the sound's own timer ends after its tone
        before = self.driver.execute_script("return Object.assign({}, window.__timers)")
        cpu_before = self.task_seconds()
        time.sleep(2.0)
        after = self.driver.execute_script(
            "const s = window.__timers; return Object.assign({liveCount: s.live.size}, s)")
        cpu = self.task_seconds() - cpu_before
        new = {k: after[k] - before[k] for k in ("timeouts", "timeoutRuns", "intervals", "frames", "frameRuns")}
        blinks = after["intervalRuns"] - before["intervalRuns"]
        live = after["liveCount"]
        problems = [k for k, v in new.items() if v]
        if blinking and not (live == 1 and 4 <= blinks <= 10):
            problems.append("%d intervals live, %d runs in 2 s" % (live, blinks))
        if not blinking and (live or blinks):
            problems.append("%d intervals live, %d runs" % (live, blinks))
        if cpu > 0.1:
            problems.append("%.3f s of the main thread's time in 2 s" % cpu)
        if problems:
            return self.fail("%s: the page is not idle: %s" % (what, ", ".join(problems)))
        print("browser test: %s: idle (%d blinks, %.1f ms of work in 2 s)" % (what, blinks, cpu * 1000))

    def tones(self):
        return self.driver.execute_script("return window.__tones")

    def sounded(self, what, frequency, ticks, after=None):
        """The last tone: a square wave of that frequency and length, started
        at or after the end of the tone before it, if given."""
        tones = self.tones()
        if not tones:
            return self.fail("%s: no tone was played" % what)
        tone = tones[-1]
        length = (tone["stop"] or 0) - tone["start"]
        if (tone["type"] != "square" or tone["frequency"] != frequency or abs(length - ticks * TICK) > 1e-3
                or (after is not None and tone["start"] < after["stop"] - 1e-6)):
            return self.fail("%s: the tone is %s, not a %d Hz square wave for %.4f s%s" % (
                what, tone, frequency, ticks * TICK, " after %s" % after if after else ""))
        print("browser test: %s: a %d Hz square wave for %.1f ms" % (what, frequency, length * 1000))

    def task_seconds(self):
        metrics = self.driver.execute_cdp_cmd("Performance.getMetrics", {})["metrics"]
        return next(m["value"] for m in metrics if m["name"] == "TaskDuration")

    def restart(self):
        button = self.driver.find_element(By.ID, "again")
        if not button.is_displayed():
            self.fail("no button to start again")
            return
        button.click()
        self.run += 1
        self.script = ""

    def ended(self, what, script):
        self.compare(what + ": the last screen stays, with the button", script=script, state="ended")
        if not self.driver.find_element(By.ID, "again").is_displayed():
            self.fail(what + ": the button to start again is not shown")


def session(check, screenshot):
    c = check
    c.compare("the first question", cursor=True)
    c.keys("240\n", "240\n")
    c.keys("\n2\n", "\n", "2\n")                             # three waves (default), two cycles
    c.keys("\n45\n\n\n", "\n", "45\n", "\n", "\n")           # wave 1: a phase
    # Wave 2: 190 typed as 90, Left, Left, Ins, 1; a manual amplitude; a cosine.
    c.keys("3\n90{Left}{Left}{Ins}1\nM\n.5\nC\n", "3\n", "90", K.LEFT, K.LEFT, K.INSERT, "1\n",
           "M\n", ".5\n", "C\n")
    # Wave 3: Backspace, Home and Del, End.
    c.keys("5\n3x{Backspace}0\n", "5\n", "3x", K.BACKSPACE, "0\n")
    c.keys("\n", "\n")
    c.keys("9S{Home}{Del}{End}\n", "9S", K.HOME, K.DELETE, K.END, "\n")
    c.compare("Hit any key after three waves")
    c.sounded("the graph's beep", 2048, 0.5)
    c.idle("Hit any key", blinking=False)
    c.keys(" ", " ")
    c.compare("the menu", cursor=True)
    c.idle("the menu", blinking=True)
    if screenshot:
        c.driver.save_screenshot(str(screenshot))
    beep = c.tones()[-1]
    c.keys("{Up}", K.UP)  # refused in a reply: the console bell
    c.compare("the menu after Up", cursor=True)
    c.sounded("the bell", 800, 3, after=beep)
    c.keys("A\n7\n\n\n\n", "A\n", "7\n", "\n", "\n", "\n")   # Add: wave 4
    c.compare("Hit any key after A")
    c.keys(" D\n2\n", " ", "D\n", "2\n")                     # Delete wave 2
    c.compare("Hit any key after D")
    c.keys(" M\n1\n2\n{Esc}60\n\nC\n", " ", "M\n", "1\n", "2\n", K.ESCAPE, "60\n", "\n", "C\n")
    c.compare("Hit any key after M")
    c.keys(" R\n100\n", " ", "R\n", "100\n")
    c.compare("Hit any key after R")
    c.keys(" C\n3\n", " ", "C\n", "3\n")
    c.compare("Hit any key after C")
    c.keys(" L\nH\n", " ", "L\n", "H\n")
    c.compare("Hit any key after L")
    c.keys(" {Tab}{Tab}", " ", K.TAB, K.TAB)
    c.compare("the menu after Tab", cursor=True)
    c.keys("{Esc}q", K.ESCAPE, "q")
    c.compare("the menu with q typed", cursor=True)
    shown = c.script
    c.keys("\n", "\n")
    c.ended("Q", shown)

    c.restart()
    c.compare("the first question again", cursor=True)
    c.paste("r\u00e9s\u2665\u21a8\r\n5", "r\u00e9s{Chr 23}\n5")  # a line break is Enter
    c.compare("a paste: a PC letter, the pictures of codes 3 (not typed) and 23, a line break",
              cursor=True)
    c.keys("12{Ctrl+C}", "12", (K.CONTROL, "c"))
    c.ended("Ctrl+C", c.script)

    c.restart()
    c.keys("\n\n7{Ctrl+Break}", "\n", "\n", "7", (K.CONTROL, K.PAUSE))
    c.ended("Ctrl+Pause", c.script)

    c.restart()
    c.keys("1E39\n", "1E39\n")                                 # beyond the single range
    c.compare("the fault report")
    c.keys(" ", " ")
    c.ended("the fault report's key", c.script)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("web")
    parser.add_argument("replay")
    parser.add_argument("--screenshot", type=pathlib.Path)
    args = parser.parse_args()
    web = pathlib.Path(args.web).resolve()
    for name in ("index.html", "wavesynth.js", "wavesynth.wasm"):
        if not (web / name).exists():
            sys.exit("browser test: %s has no %s (scripts/web builds it)" % (web, name))

    work = pathlib.Path(tempfile.mkdtemp(prefix="wavesynth-browser-"))
    check = Check(web, args.replay, work)
    try:
        session(check, args.screenshot)
    except Exception as error:  # a page that stops answering is a failure too
        check.fail("%s: %s" % (type(error).__name__, error))
    finally:
        check.close()
    if check.failures:
        print("browser test: the dumps and the canvas pictures are in %s" % work)
    else:
        shutil.rmtree(work, ignore_errors=True)
    print("%d passed, %d failed" % (check.compared - check.failures, check.failures))
    return 1 if check.failures else 0


if __name__ == "__main__":
    sys.exit(main())
