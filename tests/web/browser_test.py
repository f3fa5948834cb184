#!/usr/bin/python3
"""The page in a real browser: headless Chromium, driven through ChromeDriver,
opens the single file build/web/site/wavesynth.html from file:// and is typed
a whole session with real key events (defaults, phases, editing keys, A D M R
C L, Q, then a restart, Ctrl+C, Ctrl+Pause and a fault). At every "Hit any
key", menu and end, the canvas must hold, pixel for pixel, what the native
wavesynth-replay draws for the same keys (the blinking cursor being the one
thing the dump does not draw). At a prompt the page must be idle: no timer,
no animation frame and next to no processor time, but the cursor's blink.

Then what a class uses: a session in the address (#keys=), a bad one and one
with markup; the saved picture (1x and the page's scale) and session, the
copied link, a session opened and one dropped, all against the native
runner; the Tab order and the way off the screen; what a screen reader gets
(Chromium's accessibility tree holding the screen's rows as screen.txt has
them, the live region's lines) and axe-core's report, at the start, a graph
and the menu. The page asks for no address but its own file, and works the
same served by a web server.

Last, the page on touch screens (Chromium's touch emulation at two tablets'
sizes and a phone's): the layout fits, and a session typed by taps, the
touch keyboard's text (inserted, with key code 229, composed, pasted) and
the row of keys it lacks gives the native runner's screens.

    browser_test.py WEB_BUILD_DIR NATIVE_REPLAY [--axe AXE_MIN_JS] [--screenshot PNG]
                    [--touch-screenshots FOLDER]

Chromium and ChromeDriver are found on PATH (chromium, chromedriver) or in
WAVESYNTH_CHROMIUM and WAVESYNTH_CHROMEDRIVER; axe-core's script by default
in tests/web/node_modules (npm ci --prefix tests/web)."""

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
import struct
import urllib.parse
import wave

from PIL import Image
from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import Select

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
  // And every wave sounded: its buffer and times on the audio clock.
  const waves = [];
  window.__waves = waves;
  const play = AudioBufferSourceNode.prototype.start, end = AudioBufferSourceNode.prototype.stop;
  AudioBufferSourceNode.prototype.start = function(when) {
    this.__wave = {buffer: this.buffer, start: when || 0, stop: null, asked: this.context.currentTime};
    waves.push(this.__wave);
    return play.apply(this, arguments);
  };
  AudioBufferSourceNode.prototype.stop = function(when) {
    if (this.__wave && this.__wave.stop === null) this.__wave.stop = when || this.context.currentTime;
    return end.apply(this, arguments);
  };
})();
"""

TICK = 65536 / 1193182  # seconds a tick of the PC's timer

# The screen's pixels on the canvas as palette indices (255 for a colour not
# in it), in base64: the canvas's rows from the top, as many as the screen
# has (data-rows), the rest of it out of sight; and the rows its box shows.
READ_CANVAS = """
const palette = arguments[0];
const canvas = document.getElementById('screen');
const rows = Number(canvas.dataset.rows);
const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, rows).data;
const index = new Map(palette.map((rgb, i) => [(rgb[0] << 16) | (rgb[1] << 8) | rgb[2], i]));
let text = '';
for (let i = 0; i < data.length; i += 4) {
  const found = index.get((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
  text += String.fromCharCode(found === undefined ? 255 : found);
}
const box = canvas.getBoundingClientRect();
return [canvas.width, rows, btoa(text), box.height * canvas.width / box.width];
"""

# What does not fit the window: anything past its sides or scrolling
# sideways, a key of the row smaller than a fingertip or without a name, the
# screen outside the window or not at the largest whole scale that fits.
LAYOUT = """
const problems = [], width = document.documentElement.clientWidth, height = innerHeight;
const ratio = devicePixelRatio;
if (document.documentElement.scrollWidth > width)
  problems.push('the page is ' + document.documentElement.scrollWidth + ' px wide in ' + width);
for (const e of document.querySelectorAll('#page *')) {
  if (e.closest('.unseen') || !e.getClientRects().length) continue;
  const r = e.getBoundingClientRect(), name = e.id || e.tagName;
  if (r.left < -0.5 || r.right > width + 0.5) problems.push(name + ' spans ' + r.left + ' to ' + r.right);
  if (e.scrollWidth > e.clientWidth + 1 && getComputedStyle(e).overflowX !== 'visible')
    problems.push(name + ' scrolls sideways');
}
const row = document.getElementById('touch-keys');
if (!row.getClientRects().length) problems.push('the key row is hidden');
for (const key of row.querySelectorAll('button')) {
  const r = key.getBoundingClientRect();
  if (r.width < 44 || r.height < 44) problems.push(key.textContent + ' is ' + r.width + ' x ' + r.height);
  if (!key.getAttribute('aria-label')) problems.push(key.textContent + ' has no name');
  if (r.bottom > height) problems.push(key.textContent + ' is below the window');
}
const canvas = document.getElementById('screen'), box = document.getElementById('box');
const rows = Number(canvas.dataset.rows), r = canvas.getBoundingClientRect();
const scale = r.width * ratio / canvas.width;
if (Math.abs(scale - Math.round(scale)) > 1e-3 || Math.abs(r.height * ratio / rows - scale) > 1e-3)
  problems.push('the screen is ' + r.width + ' x ' + r.height + ' px at a ratio of ' + ratio);
if ((scale + 1) * canvas.width / ratio <= box.clientWidth - 8 && (scale + 1) * rows / ratio <= box.clientHeight - 8)
  problems.push('the screen at ' + scale + 'x would fit at ' + (scale + 1) + 'x');
if (r.top < 0 || r.bottom > height) problems.push('the screen spans ' + r.top + ' to ' + r.bottom + ' px');
return problems;
"""

K = Keys
HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parents[1]
MOST_BYTES = 340_000  # the single file's budget (the wave's sound and numbers took it past 300 kB)


def find_program(setting, name):
    found = os.environ.get(setting) or shutil.which(name)
    if not found:
        sys.exit("browser test: %s not found (scripts/bootstrap ci installs it; or set %s)" % (name, setting))
    return found


class Check:
    def __init__(self, page, replay, work, axe):
        self.page = page.as_uri()
        self.replay = replay
        self.work = work
        self.axe = axe.read_text(encoding="utf-8")
        self.script = ""   # the key script of every key typed so far in this run
        self.failures = 0
        self.compared = 0
        self.passed = 0
        self.run = 0
        self.downloads = work / "downloads"
        self.downloads.mkdir()

        options = webdriver.ChromeOptions()
        options.binary_location = find_program("WAVESYNTH_CHROMIUM", "chromium")
        for argument in ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                         "--disable-component-update", "--disable-sync", "--disable-quic",
                         "--window-size=1600,1250", "--user-data-dir=" + str(work / "profile")]:
            options.add_argument(argument)
        # Chromium will not start as root with its sandbox.
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            options.add_argument("--no-sandbox")
        # Every request the page makes, to see that it asks for no address.
        options.set_capability("goog:loggingPrefs", {"performance": "ALL"})
        service = Service(find_program("WAVESYNTH_CHROMEDRIVER", "chromedriver"))
        self.driver = webdriver.Chrome(service=service, options=options)
        self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": TIMER_PROBE})
        self.driver.execute_cdp_cmd("Performance.enable", {})
        self.driver.execute_cdp_cmd("Browser.setDownloadBehavior",
                                    {"behavior": "allow", "downloadPath": str(self.downloads)})
        self.open()

    def open(self, fragment="", state="waiting"):
        """Opens the page anew (a blank page between, so that a new fragment
        is a new document, not a jump within the old one)."""
        self.driver.get("about:blank")
        self.driver.get(self.page + fragment)
        self.wait_for(state)
        self.run += 1
        self.script = ""

    def close(self):
        self.driver.quit()

    def ok(self, message):
        self.passed += 1
        print("browser test: " + message)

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
            "document.activeElement.dispatchEvent("
            "  new ClipboardEvent('paste', {clipboardData: data, bubbles: true}));", text)
        self.script += script

    def native(self, script):
        folder = self.work / ("native-%d-%d" % (self.run, self.compared))
        (self.work / "keys").write_text(script, encoding="utf-8")
        subprocess.run([self.replay, str(self.work / "keys"), str(folder)], check=True)
        image = Image.open(folder / "screen.png")
        palette = image.getpalette()[:48]
        return image, [palette[i:i + 3] for i in range(0, 48, 3)], folder

    def canvas(self, palette):
        width, height, pixels, shown = self.driver.execute_script(READ_CANVAS, palette)
        if abs(shown - height) > 0.5:
            self.fail("the canvas's box shows %.1f rows of pixels, the screen has %d" % (shown, height))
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
            return self.fail("%s: the cursor does not blink (seen %s)" % (what, seen))
        self.ok("%s: the canvas is the replay's, pixel for pixel" % what)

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
        self.ok("%s: idle (%d blinks, %.1f ms of work in 2 s)" % (what, blinks, cpu * 1000))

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
        self.ok("%s: a %d Hz square wave for %.1f ms" % (what, frequency, length * 1000))

    def task_seconds(self):
        metrics = self.driver.execute_cdp_cmd("Performance.getMetrics", {})["metrics"]
        return next(m["value"] for m in metrics if m["name"] == "TaskDuration")

    def restart(self):
        button = self.driver.find_element(By.ID, "again")
        if not button.is_displayed():
            self.fail("no button to start again")
            return
        if self.active() != "again":
            self.fail("the button to start again does not have the focus")
        button.click()
        self.run += 1
        self.script = ""

    def ended(self, what, script):
        self.compare(what + ": the last screen stays, with the button", script=script, state="ended")
        if not self.driver.find_element(By.ID, "again").is_displayed():
            self.fail(what + ": the button to start again is not shown")

    # What a class uses: the buttons, the address, the screen reader's view.

    def dump(self, script, name, options=()):
        """The native runner's dump of the script, in a folder of that name."""
        keys = self.work / (name + ".keys")
        keys.write_text(script, encoding="utf-8")
        folder = self.work / name
        subprocess.run([self.replay, *options, str(keys), str(folder)], check=True)
        return folder

    def same_screen(self, what, script, want):
        """The native runner gives the same screen for the script as for the
        keys typed (want)."""
        got, expected = self.dump(script, what + "-got"), self.dump(want, what + "-want")
        if picture(got / "screen.png") != picture(expected / "screen.png") or \
                (got / "screen.txt").read_bytes() != (expected / "screen.txt").read_bytes():
            return self.fail("%s: wavesynth-replay draws another screen for %r than for the keys typed %r"
                             % (what, script, want))
        self.ok("%s: wavesynth-replay draws the screen of the keys typed" % what)

    def element(self, name):
        return self.driver.find_element(By.ID, name)

    def focus_screen(self):
        self.element("screen").click()

    def runs(self):
        return int(self.element("screen").get_attribute("data-runs") or 0)

    def wait_for_run(self, before, seconds=20):
        deadline = time.time() + seconds
        while self.runs() == before and time.time() < deadline:
            time.sleep(0.05)
        if self.runs() == before:
            raise RuntimeError("the page did not start the program again")
        self.run += 1

    def downloaded(self, suffix):
        """The file the browser downloaded, taken out of its folder (two files
        saved within a second have the same name)."""
        deadline = time.time() + 20
        while time.time() < deadline:
            names = [p.name for p in self.downloads.iterdir()]
            if len(names) == 1 and names[0].endswith(suffix):
                self.compared += 1
                kept = self.work / ("saved-%d-%s" % (self.compared, names[0]))
                (self.downloads / names[0]).rename(kept)
                return kept
            time.sleep(0.05)
        raise RuntimeError("no %s file was saved" % suffix)

    def save(self, button, suffix):
        """Presses the button and returns the file the browser downloaded."""
        self.element(button).click()
        return self.downloaded(suffix)

    def saved_picture(self, what):
        """Save picture, at 1x and at the page's own scale (the size chosen at
        first): the pixels of the native runner's screen.png at that scale."""
        choice = Select(self.element("picture-scale"))
        shown = self.driver.execute_script(
            "const c = document.getElementById('screen');"
            "return c.getBoundingClientRect().width * (window.devicePixelRatio || 1) / c.width")
        offered = int(choice.first_selected_option.get_attribute("value"))
        if offered != round(shown):
            self.fail("%s: the picture's size offered is %dx, the page shows %.2fx" % (what, offered, shown))
        for scale in sorted({1, offered}):
            choice.select_by_value(str(scale))
            saved = self.save("save-picture", ".png")
            want = self.dump(self.script, "picture-%d-%d" % (self.compared, scale), ["--scale=%d" % scale])
            size = saved.stat().st_size
            if picture(saved) != picture(want / "screen.png"):
                self.fail("%s: the picture saved at %dx is not wavesynth-replay's (%s, %s)"
                          % (what, scale, saved, want))
            elif size > 100_000:  # deflated by the browser: 1.2 MB stored at 2x
                self.fail("%s: the picture saved at %dx is %d bytes: not compressed" % (what, scale, size))
            else:
                self.ok("%s: the picture saved at %dx (%d bytes) has the pixels of wavesynth-replay --scale=%d"
                        % (what, scale, size, scale))
        choice.select_by_value(str(offered))

    def saved_session(self, what):
        saved = self.save("save-session", ".keys").read_text(encoding="utf-8")
        self.same_screen(what + ": the session saved", saved, self.script)
        return saved

    def copied_link(self, what):
        self.element("copy-link").click()
        link = self.element("link").get_attribute("value")
        status = self.element("link-status").text
        if not link.startswith(self.page + "#keys=") or not status:
            return self.fail("%s: the link is %r, the page says %r" % (what, link, status))
        self.same_screen(what + ": the link copied", urllib.parse.unquote(link.split("#keys=", 1)[1]),
                         self.script)
        return link

    # The wave's sound and the graph's numbers.

    def graph_buttons(self, what, enabled):
        states = {name: self.element(name).is_enabled() for name in ("hear", "save-sound", "save-data")}
        if any(state != enabled for state in states.values()):
            return self.fail("%s: the sound's and the data's buttons are %s" % (what, states))
        self.ok("%s: Hear the wave, Save sound and Save data are %s" % (what, "enabled" if enabled else "disabled"))

    def wave_frames(self, index=-1):
        """The frames of a wave the page sounded, as 16-bit steps."""
        return self.driver.execute_script(
            "const w = window.__waves.at(arguments[0]);"
            "return [w.buffer.sampleRate, Array.from(w.buffer.getChannelData(0), x => Math.round(x * 32768))]",
            index)

    def runner_wav(self, name):
        folder = self.dump(self.script, name, ["--sound", str(self.work / (name + ".wav"))])
        del folder
        return wav_frames(self.work / (name + ".wav"))

    def saved_sound_and_data(self, what):
        """Save sound: within a 16-bit step of the runner's --sound, frame for
        frame; Save data: the runner's --data, byte for byte."""
        saved = wav_frames(self.save("save-sound", ".wav"))
        want = self.runner_wav("sound-%d" % self.compared)
        worst = max((abs(a - b) for a, b in zip(saved[1], want[1])), default=None)
        if saved[0] != want[0] or len(saved[1]) != len(want[1]) or worst is None or worst > 1:
            self.fail("%s: the sound saved is not wavesynth-replay --sound's (%s, %d frames against %d, off by %s)"
                      % (what, saved[0], len(saved[1]), len(want[1]), worst))
        else:
            self.ok("%s: the sound saved is wavesynth-replay --sound's within %d step of 16 bits" % (what, worst))
        data = self.save("save-data", ".csv").read_bytes()
        csv = self.work / ("data-%d.csv" % self.compared)
        self.dump(self.script, "data-%d" % self.compared, ["--data", str(csv)])
        if data != csv.read_bytes():
            self.fail("%s: the data saved is not wavesynth-replay --data's (%s, %s)" % (what, csv, data[:200]))
        else:
            self.ok("%s: the data saved is wavesynth-replay --data's, byte for byte (%d bytes)" % (what, len(data)))

    def heard(self, what):
        """Hear the wave sounds the runner's --sound at once."""
        before = len(self.driver.execute_script("return window.__waves"))
        self.element("hear").click()
        waves = self.driver.execute_script("return window.__waves.map(w => [w.start, w.asked])")
        if len(waves) != before + 1:
            return self.fail("%s: Hear the wave sounded %d waves" % (what, len(waves) - before))
        rate, frames = self.wave_frames()
        want = self.runner_wav("heard-%d" % self.compared)
        worst = max((abs(a - b) for a, b in zip(frames, want[1])), default=None)
        if rate != 48000 or len(frames) != len(want[1]) or worst is None or worst > 1:
            return self.fail("%s: the wave heard is not wavesynth-replay --sound's (%d Hz, %d frames, off by %s)"
                             % (what, rate, len(frames), worst))
        self.ok("%s: Hear the wave sounds wavesynth-replay --sound's wave (within %d step)" % (what, worst))

    def heard_after_beep(self, what, waves_before):
        """With Hear each graph, a new graph's wave starts after its beep, and
        a wave still sounding is stopped 10 ms after the new one is asked."""
        waves = self.driver.execute_script(
            "return window.__waves.map(w => ({start: w.start, stop: w.stop, asked: w.asked}))")
        if len(waves) != waves_before + 1:
            return self.fail("%s: %d waves sounded, not one" % (what, len(waves) - waves_before))
        beep, wave = self.tones()[-1], waves[-1]
        if wave["start"] < beep["stop"] - 1e-6:
            return self.fail("%s: the wave starts at %.4f, before the beep ends (%.4f)" % (what, wave["start"], beep["stop"]))
        old = waves[-2] if len(waves) > 1 else None
        if old and old["stop"] is not None and abs(old["stop"] - (wave["asked"] + 0.01)) > 2e-3:
            return self.fail("%s: the wave before stops at %.4f, not 10 ms after %.4f" % (what, old["stop"], wave["asked"]))
        self.ok("%s: the graph's wave sounds after its beep" % what)

    def left_out(self):
        """A wave of 22 kHz (harmonic 100 at 220 Hz) is left out of the sound,
        and the page's status line and its screen reader say so."""
        script = "120\n1\n1\n100\n\n\n\n"
        self.open("#keys=" + urllib.parse.quote(script))
        self.element("hear").click()
        status = self.element("sound-status").text
        want = "Not heard, at 20 kHz or more: wave 1."
        if status != want or want not in self.spoken():
            return self.fail("a wave of 22 kHz: the page says %r, its screen reader %r" % (status, self.spoken()[-2:]))
        self.ok("a wave of 22 kHz: the page says %r" % want)

    def spoken(self):
        return self.driver.execute_script(
            "return Array.from(document.querySelectorAll('#spoken p'), p => p.textContent)")

    def said(self, what, before, expected):
        """What the live region said since it held before lines."""
        lines = self.spoken()[len(before):] if len(before) < 100 else self.spoken()[-len(expected):]
        if lines != expected:
            return self.fail("%s: the live region said %r, not %r" % (what, lines, expected))
        self.ok("%s: the live region said %r" % (what, expected))

    def screen_reader(self, what):
        """Chromium's accessibility tree: the screen by its name, and under
        "Screen text" the rows of the native screen.txt that hold anything,
        each as it stands there (its trailing blanks dropped)."""
        self.wait_for("waiting")
        nodes = self.driver.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]
        by_id = {n["nodeId"]: n for n in nodes}
        role = lambda n: n.get("role", {}).get("value")
        name = lambda n: n.get("name", {}).get("value", "")
        if not any(role(n) == "application" and name(n) == "wavesynth screen" for n in nodes):
            self.fail("%s: no element of the accessibility tree is the screen by its name" % what)
        live = [n for n in nodes if role(n) == "log" and name(n) == "What the program says"]
        politeness = [p.get("value", {}).get("value") for n in live for p in n.get("properties", [])
                      if p.get("name") == "live"]
        if politeness != ["polite"]:
            self.fail("%s: the live region is %r in the accessibility tree" % (what, politeness))
        regions = [n for n in nodes if role(n) == "region" and name(n) == "Screen text"]
        if len(regions) != 1:
            return self.fail("%s: %d regions named Screen text in the accessibility tree" % (what, len(regions)))
        texts = []

        def walk(node):
            if role(node) == "StaticText":
                texts.append(name(node))
                return
            for child in node.get("childIds", []):
                if child in by_id:
                    walk(by_id[child])
        walk(regions[0])
        texts = [text for text in texts if text.strip()]  # the markup's own line breaks
        folder = self.dump(self.script, "reader-%d" % self.compared)
        rows = [row.rstrip(" ") for row in (folder / "screen.txt").read_text(encoding="utf-8").splitlines()]
        want = ["Screen text"] + [row for row in rows if row]
        if texts != want:
            return self.fail("%s: the accessibility tree holds %r, screen.txt %r" % (what, texts, want))
        self.ok("%s: the accessibility tree holds the %d rows of screen.txt with text" % (what, len(want) - 1))

    def axe_report(self, what):
        if "axe" not in self.driver.execute_script("return Object.keys(window)"):
            self.driver.execute_cdp_cmd("Runtime.evaluate", {"expression": self.axe})
        self.driver.set_script_timeout(60)
        found = self.driver.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            "axe.run(document).then(r => done(r.violations.map(v => ({id: v.id, impact: v.impact,"
            "  help: v.help, nodes: v.nodes.map(n => n.target.join(' '))}))),"
            "  e => done([{id: 'axe failed', help: String(e), nodes: []}]));")
        if found:
            return self.fail("%s: axe-core reports %s" % (what, json.dumps(found)))
        self.ok("%s: axe-core reports no violation" % what)

    def active(self):
        return self.driver.execute_script("return document.activeElement && document.activeElement.id")

    def keyboard(self, what):
        """The buttons come before the screen in the Tab order; on the screen
        Tab is the program's; Ctrl+Shift+L leaves it for the first button,
        which Space and Enter work; Tab through the buttons comes back."""
        self.driver.find_element(By.TAG_NAME, "h1").click()  # Tab from the top of the page
        order = []
        for _ in range(12):
            ActionChains(self.driver).send_keys(K.TAB).perform()
            order.append(self.active())
            if order[-1] == "screen":
                break
        want = ["save-picture", "picture-scale", "save-session", "open-session", "copy-link", "hear",
                "hear-each", "save-sound", "save-data", "keys-shown", "screen"]
        if order != want:
            self.fail("%s: Tab goes through %r, not %r" % (what, order, want))
        else:
            self.ok("%s: Tab goes through the buttons to the screen" % what)
        ActionChains(self.driver).key_down(K.CONTROL).key_down(K.SHIFT).send_keys("l") \
            .key_up(K.SHIFT).key_up(K.CONTROL).perform()
        if self.active() != "save-picture":
            self.fail("%s: Ctrl+Shift+L leaves the focus on %r" % (what, self.active()))
        else:
            self.ok("%s: Ctrl+Shift+L leaves the screen for the first button" % what)
        for key, name in ((K.SPACE, "Space"), (K.ENTER, "Enter")):
            ActionChains(self.driver).send_keys(key).perform()
            self.downloaded(".png")
            self.ok("%s: %s on Save picture saves it" % (what, name))
        ActionChains(self.driver).send_keys(K.TAB * 10).perform()
        if self.active() != "screen":
            self.fail("%s: Tab from the last button reaches %r, not the screen" % (what, self.active()))
        self.compare(what + ": after the keys that worked the buttons", cursor=True)

    def address(self):
        """Sessions in the address: one typed ahead and typed on, one that does
        not parse, ones with markup."""
        graph = (ROOT / "docs" / "graph.keys").read_text(encoding="utf-8")
        self.open("#keys=" + urllib.parse.quote(graph, safe=""))
        self.script = graph
        self.compare("#keys= with docs/graph.keys (at the menu)", cursor=True)
        self.keys(" ", " ")
        self.compare("typing on after the address's session", cursor=True)
        # Start again types the address's session again; where that session
        # ends the program by itself, it starts the program without it.
        self.keys("q\n", "q\n")
        self.ended("the address's session quit", self.script[:-1])
        self.restart()
        self.script = graph
        self.compare("Start again: the address's session again", cursor=True)
        ending = graph + " q\n"
        self.open("#keys=" + urllib.parse.quote(ending, safe=""), state="ended")
        self.restart()
        self.compare("Start again after an address's session that quits: the program alone", cursor=True)
        self.open("#keys=" + urllib.parse.quote(graph, safe=""))
        self.script = graph
        # Another session in the address of the open page: a link followed
        # in the same tab.
        other = "\n\n2\n"
        before = self.runs()
        self.driver.execute_script("window.location.hash = arguments[0]",
                                   "#keys=" + urllib.parse.quote(other, safe=""))
        self.wait_for_run(before)
        self.script = other
        self.compare("another #keys= in the open page's address", cursor=True)

        bad = self.work / "bad.keys"
        for text in ("12}3", "<b id=bold>bold</b>}<img src=x onerror=\"window.__markup=1\">"):
            bad.write_text(text, encoding="utf-8")
            refused = subprocess.run([self.replay, str(bad), str(self.work / "bad")], capture_output=True,
                                     text=True).stderr.strip()
            runner = refused.split(str(bad), 1)[1]  # ":1:3: ..." after the runner's name for the script
            self.open("#keys=" + urllib.parse.quote(text, safe=""))
            message = self.element("message")
            if not message.is_displayed() or not message.text.endswith("#keys" + runner):
                self.fail("#keys=%s: the page says %r, the runner %r" % (text, message.text, refused))
            else:
                self.ok("#keys=%s: the page says %r" % (text, message.text))
            self.compare("#keys=%s: the program without it" % text, cursor=True)
        self.keys("5\n", "5\n")
        self.compare("typing after a bad #keys=", cursor=True)
        markup = "<img src=x onerror=\"window.__markup=1\"><script>window.__markup=2</script>"
        self.open("#keys=" + urllib.parse.quote(markup, safe=""))
        self.script = markup
        self.compare("#keys= with markup, typed as keys", cursor=True)
        made = self.driver.execute_script(
            "return [document.querySelectorAll('img, b, #bold').length, document.scripts.length,"
            " window.__markup === undefined]")
        if made != [0, 1, True]:
            self.fail("markup in the address made elements or ran: %r" % made)
        else:
            self.ok("markup in the address made no element and ran nothing")

    def opened(self):
        """A session chosen with Open session, one dropped on the page, and a
        file that is no key script, which leaves the run as it is."""
        chosen = "\n\n1\n\n90\n\n\n"
        path = self.work / "chosen.keys"
        path.write_text(chosen, encoding="utf-8")
        before = self.runs()
        document = self.driver.execute_cdp_cmd("DOM.getDocument", {})
        node = self.driver.execute_cdp_cmd("DOM.querySelector", {"nodeId": document["root"]["nodeId"],
                                                                 "selector": "#session-file"})
        self.driver.execute_cdp_cmd("DOM.setFileInputFiles", {"files": [str(path)], "nodeId": node["nodeId"]})
        self.wait_for_run(before)
        self.script = chosen
        self.compare("a session chosen with Open session", cursor=True)
        drop = ("const data = new DataTransfer();"
                "data.items.add(new File([arguments[0]], arguments[1], {type: 'text/plain'}));"
                "for (const type of ['dragenter', 'dragover', 'drop'])"
                "  document.getElementById('screen').dispatchEvent("
                "    new DragEvent(type, {bubbles: true, cancelable: true, dataTransfer: data}));")
        dropped = "300\n2\n3\n{Left}{Left}{Ins}1\n\n\n\n"
        before = self.runs()
        self.driver.execute_script(drop, dropped, "dropped.keys")
        self.wait_for_run(before)
        self.script = dropped
        self.compare("a session dropped on the page", cursor=True)
        self.driver.execute_script(drop, "7{Nonsense}", "bad.keys")
        deadline = time.time() + 10
        while time.time() < deadline and not self.element("message").is_displayed():
            time.sleep(0.05)
        message = self.element("message").text
        if not message.startswith("The session was not opened: bad.keys:1:2: ") or self.runs() != before + 1:
            self.fail("a bad session dropped: the page says %r" % message)
        else:
            self.ok("a bad session dropped: the page says %r" % message)
        self.compare("the run after a bad session dropped", cursor=True)

    def served(self, site):
        """The same file served by a web server works as well."""
        class Quiet(http.server.SimpleHTTPRequestHandler):
            def log_message(self, *args):
                pass
        server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Quiet, directory=str(site)))
        threading.Thread(target=server.serve_forever, daemon=True).start()
        try:
            self.driver.get("http://127.0.0.1:%d/wavesynth.html#keys=240%%0A" % server.server_address[1])
            self.wait_for("waiting")
            self.run += 1
            self.script = "240\n"
            self.compare("the file served over HTTP, with #keys=", cursor=True)
        finally:
            server.shutdown()

    def requests(self):
        """Every address the page asked for was its own file or inline data
        (the browser's own pages, its downloads' for one, aside)."""
        asked = set()
        for entry in self.driver.get_log("performance"):
            message = json.loads(entry["message"])["message"]
            if message.get("method") == "Network.requestWillBeSent" and \
                    message["params"].get("documentURL", "").startswith(self.page):
                asked.add(message["params"]["request"]["url"].split(",")[0][:120])
        outside = sorted(u for u in asked if not u.startswith(("file:", "data:", "blob:", "about:")))
        if outside:
            return self.fail("the page asked for addresses: %r" % outside)
        self.ok("the page asked for no address but its own file and inline data (%d requests)" % len(asked))


    # The page on a touch screen: Chromium's touch emulation (a coarse
    # pointer, touch events) at a tablet's or a phone's size and pixel ratio.
    def emulate(self, width, height, ratio):
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                    {"width": width, "height": height, "deviceScaleFactor": ratio,
                                     "mobile": True})
        self.driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})

    def tap(self, selector):
        """A finger's tap on the middle of the element."""
        x, y = self.driver.execute_script(
            "const r = document.querySelector(arguments[0]).getBoundingClientRect();"
            "return [r.left + r.width / 2, r.top + r.height / 2]", selector)
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent",
                                    {"type": "touchStart", "touchPoints": [{"x": x, "y": y}]})
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

    def on_key(self, key, script):
        """A tap on the key row's key of that data-key (or id), once the page
        has had its click (the tap's click comes after the touch events)."""
        before = self.driver.execute_script("return window.__keyTaps")
        self.tap('#touch-keys [data-key="%s"], #touch-keys #%s' % (key, key))
        self.until("the tap on %s" % key, "return window.__keyTaps > arguments[0]", before)
        self.script += script

    def until(self, what, condition, *arguments):
        deadline = time.time() + 10
        while not self.driver.execute_script(condition, *arguments):
            if time.time() > deadline:
                raise RuntimeError("%s: the page did not see it" % what)
            time.sleep(0.02)

    def soft(self, text, script=None):
        """Text from a touch keyboard, as an input method inserts it (no key
        event); a line break is Enter."""
        self.driver.execute_cdp_cmd("Input.insertText", {"text": text})
        self.script += text if script is None else script

    def soft_key(self, text):
        """Android's way: a key event of code 229, "Unidentified", its text
        then inserted by the input method, the key's release last."""
        self.driver.execute_cdp_cmd("Input.dispatchKeyEvent", {"type": "rawKeyDown", "windowsVirtualKeyCode": 229,
                                                               "key": "Unidentified"})
        self.driver.execute_cdp_cmd("Input.insertText", {"text": text})
        self.driver.execute_cdp_cmd("Input.dispatchKeyEvent", {"type": "keyUp", "windowsVirtualKeyCode": 229,
                                                               "key": "Unidentified"})
        self.script += text

    def composed(self, steps, script):
        """A keyboard that composes: the composition's steps, which type
        nothing yet, then its text committed."""
        for text in steps:
            self.driver.execute_cdp_cmd("Input.imeSetComposition",
                                        {"text": text, "selectionStart": len(text), "selectionEnd": len(text)})
        self.compare("a composition under way types nothing", cursor=True)
        self.driver.execute_cdp_cmd("Input.insertText", {"text": steps[-1]})
        self.script += script

    def key_event(self, key, code, key_code, text, script):
        """A key with a key code of its own (a physical keyboard's, or Enter
        and Backspace as Android's keyboards send them): down, up."""
        down = {"type": "keyDown" if text else "rawKeyDown", "key": key, "code": code,
                "windowsVirtualKeyCode": key_code}
        if text:
            down["text"] = text
        self.driver.execute_cdp_cmd("Input.dispatchKeyEvent", down)
        self.driver.execute_cdp_cmd("Input.dispatchKeyEvent", {"type": "keyUp", "key": key, "code": code,
                                                               "windowsVirtualKeyCode": key_code})
        self.script += script

    def field_clean(self, what):
        """The field holds nothing between keys, keeps the focus, and lost it
        to no key of the row."""
        value, active, blurs, taken = self.driver.execute_script(
            "return [document.getElementById('typing').value, document.activeElement.id, window.__blurs,"
            " window.__inputMethodKeysTaken]")
        if value or active != "typing" or blurs or taken:
            return self.fail("%s: the field holds %r, the focus is on %r, the field lost it %d times, "
                             "the page took %d of the input method's keys from it"
                             % (what, value, active, blurs, taken))
        self.ok("%s: the field is empty and keeps the focus, the input method's keys left to it" % what)

    def layout(self, what):
        """Nothing reaches past the window's sides or scrolls sideways; the
        key row shows, each key at least 44 x 44 px with a name; the screen
        is in the window, magnified by the largest whole number of the
        display's pixels that fits its box, its pixels square."""
        problems = self.driver.execute_script(LAYOUT)
        if problems:
            return self.fail("%s: %s" % (what, "; ".join(problems)))
        self.ok("%s: the page fits, the key row shows, the screen at its largest sharp scale" % what)

    def touch(self, shots):
        # The last: the portrait tablet with its touch keyboard up, where the
        # browser makes the page smaller for it.
        sizes = [("a portrait tablet", 768, 1024, 2), ("a landscape tablet", 1024, 768, 2), ("a phone", 390, 844, 3),
                 ("a portrait tablet, its keyboard up", 768, 620, 2)]
        graph = (ROOT / "docs" / "graph.keys").read_text(encoding="utf-8")
        for what, width, height, ratio in sizes:
            self.emulate(width, height, ratio)
            self.open()
            self.layout(what)
            self.axe_report(what)
            self.tap("#screen")
            self.tap("#screen")  # again, as after the keyboard was put away
            deadline = time.time() + 10  # the taps' clicks come after their touch events
            while self.active() != "typing" and time.time() < deadline:
                time.sleep(0.02)
            if self.active() != "typing":
                self.fail("%s: a tap on the screen gives the focus to %r" % (what, self.active()))
            else:
                self.ok("%s: a tap on the screen gives the focus to the page's field" % what)
            self.soft("240\n")
            self.compare(what + ": 240 and Enter from the touch keyboard", cursor=True)
            # The graph's screen, taller than the text screen's.
            self.open("#keys=" + urllib.parse.quote(graph, safe=""))
            self.layout(what + ", a graph")
            if shots:
                self.driver.save_screenshot(str(shots / ("page-%dx%d.png" % (width, height))))
        self.touch_session()
        self.driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": False})
        self.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})

    def touch_session(self):
        """A session typed by taps, the touch keyboard's text (inserted, with
        key code 229, composed, pasted; Enter and Backspace as key events)
        and the key row, against the runner's screens."""
        self.emulate(768, 1024, 2)
        self.open()
        self.tap("#screen")
        self.until("the tap on the screen", "return document.activeElement.id === 'typing'")
        self.driver.execute_script(
            "window.__blurs = 0; window.__inputMethodKeysTaken = 0; window.__keyTaps = 0;"
            "document.getElementById('touch-keys').addEventListener('click', () => window.__keyTaps++);"
            "document.getElementById('typing').addEventListener('blur', () => window.__blurs++);"
            "window.addEventListener('keydown', e => {"
            "  if (e.keyCode === 229) window.__inputMethodKeysTaken += e.defaultPrevented; })")
        enter = lambda: self.key_event("Enter", "Enter", 13, "\r", "\n")
        # 190 from 90, Left, Left, Ins, 1; then End, Home, Del.
        self.soft("90")
        self.on_key("ArrowLeft", "{Left}")
        self.on_key("ArrowLeft", "{Left}")
        self.on_key("Insert", "{Ins}")
        self.soft_key("1")
        self.on_key("End", "{End}")
        self.soft("5")
        self.on_key("Home", "{Home}")
        self.soft("7")
        self.on_key("Delete", "{Del}")
        self.compare("the key row's Left, Ins, End, Home and Del", cursor=True)
        self.on_key("Tab", "{Tab}")
        self.soft_key("3")
        self.compare("the key row's Tab", cursor=True)
        self.on_key("Escape", "{Esc}")
        self.compare("the key row's Esc", cursor=True)
        self.composed(["2", "24"], "24")
        self.key_event("0", "Digit0", 48, "0", "0")  # a physical keyboard's key
        self.key_event("Backspace", "Backspace", 8, "", "{Backspace}")
        self.soft_key("0")
        enter()
        self.compare("a composition, a physical key, Backspace and Enter as key events", cursor=True)
        self.field_clean("after the first reply")
        self.paste("\n2\n", "\n2\n")
        self.soft("\n")
        self.soft("45\n")
        enter()
        enter()
        self.soft("3\n90")
        self.on_key("ArrowLeft", "{Left}")
        self.on_key("ArrowLeft", "{Left}")
        self.on_key("Insert", "{Ins}")
        self.soft("1\nM\n.5\nC\n5\n3x")
        # Backspace as an input method asks for it, without a key event.
        self.driver.execute_script(
            "document.getElementById('typing').dispatchEvent(new InputEvent('beforeinput',"
            "  {inputType: 'deleteContentBackward', cancelable: true, bubbles: true}))")
        self.script += "{Backspace}"
        self.soft("0\n\n9S")
        self.on_key("Home", "{Home}")
        self.on_key("Delete", "{Del}")
        self.on_key("End", "{End}")
        enter()
        self.compare("Hit any key after three waves typed by touch")
        self.soft_key(" ")
        self.compare("the menu", cursor=True)
        # Ctrl from the key row: Ctrl+Left a word back, Ctrl+A the glyph of
        # code 1; Right at the end types a blank.
        self.soft("ab cd")
        self.on_key("key-ctrl", "")
        pressed = self.driver.execute_script("return document.getElementById('key-ctrl').ariaPressed")
        self.key_event("Shift", "ShiftLeft", 16, "", "{Shift}")  # a modifier alone leaves Ctrl held
        self.on_key("ArrowLeft", "{Ctrl+Left}")
        self.on_key("key-ctrl", "")
        self.soft("a", "{Ctrl+A}")
        self.on_key("ArrowRight", "{Right}")
        self.on_key("ArrowRight", "{Right}")
        released = self.driver.execute_script("return document.getElementById('key-ctrl').ariaPressed")
        if (pressed, released) != ("true", "false"):
            self.fail("the key row's Ctrl is pressed %r, then %r" % (pressed, released))
        self.compare("the key row's Ctrl with Left and with a letter, and Right", cursor=True)
        self.field_clean("after the key row's keys")
        self.saved_session("typed by touch")
        # No trap in the field either: Ctrl+Shift+L leaves it for the buttons.
        self.tap("#screen")
        self.until("the tap on the screen", "return document.activeElement.id === 'typing'")
        for kind in ("rawKeyDown", "keyUp"):
            self.driver.execute_cdp_cmd("Input.dispatchKeyEvent", {"type": kind, "key": "L", "code": "KeyL",
                                                                   "windowsVirtualKeyCode": 76, "modifiers": 2 | 8})
        if self.active() != "save-picture":
            self.fail("Ctrl+Shift+L in the field leaves the focus on %r" % self.active())
        else:
            self.ok("Ctrl+Shift+L leaves the field for the first button")
        self.tap("#screen")
        self.until("the tap on the screen", "return document.activeElement.id === 'typing'")
        self.on_key("Pause", "{Ctrl+Break}")
        self.ended("the key row's Ctrl+Break", self.script)

    def desktop_keys(self, what):
        """Where the pointer is fine the key row waits behind its toggle; a
        click on one of its keys leaves the keyboard on the screen."""
        row, toggle = self.element("touch-keys"), self.element("keys-shown")
        if row.is_displayed() or toggle.get_attribute("aria-expanded") != "false":
            self.fail("%s: the key row shows without its toggle" % what)
        toggle.click()
        if not row.is_displayed() or toggle.get_attribute("aria-expanded") != "true":
            return self.fail("%s: the toggle does not show the key row" % what)
        self.axe_report(what + " with the key row")
        self.focus_screen()
        self.driver.find_element(By.CSS_SELECTOR, '#touch-keys [data-key="ArrowRight"]').click()
        if self.active() != "screen":
            self.fail("%s: a click on the key row's Right arrow leaves the focus on %r" % (what, self.active()))
        self.script += "{Right}"
        self.compare(what + ": the key row's Right arrow clicked", cursor=True)
        self.driver.find_element(By.CSS_SELECTOR, '#touch-keys [data-key="Escape"]').click()
        self.script += "{Esc}"
        self.compare(what + ": the key row's Esc clicked", cursor=True)
        toggle.click()
        if row.is_displayed():
            self.fail("%s: the toggle does not hide the key row again" % what)
        self.focus_screen()


def wav_frames(path):
    with wave.open(str(path)) as w:
        if (w.getnchannels(), w.getsampwidth()) != (1, 2):
            return w.getframerate(), []
        data = w.readframes(w.getnframes())
        return w.getframerate(), list(struct.unpack("<%dh" % (len(data) // 2), data))


def picture(path):
    image = Image.open(path)
    image.load()
    return image.mode, image.size, image.getpalette()[:48], image.tobytes()


def session(check, screenshot):
    c = check
    c.compare("the first question", cursor=True)
    c.graph_buttons("the first question", False)
    c.said("the start", [], ["HOW MANY RECS (600 Max.) <120>"])
    c.screen_reader("the start")
    c.axe_report("the start")
    before = c.spoken()
    c.focus_screen()
    c.keys("240\n", "240\n")
    c.compare("the second question", cursor=True)
    c.said("a reply typed", before, ["2", "4", "0", "HOW MANY WAVE LENGTHS <3>"])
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
    if c.spoken()[-1:] != ["Hit any key"]:
        c.fail("a graph: the live region's last line is %r" % c.spoken()[-1:])
    c.idle("Hit any key", blinking=False)
    c.screen_reader("a graph")
    c.axe_report("a graph")
    c.keys(" ", " ")
    c.compare("the menu", cursor=True)
    c.idle("the menu", blinking=True)
    c.screen_reader("the menu")
    c.axe_report("the menu")
    if screenshot:
        c.driver.save_screenshot(str(screenshot))
    c.keyboard("the menu")
    c.saved_picture("the menu")
    c.saved_session("the menu")
    c.copied_link("the menu")
    c.graph_buttons("the menu", True)
    c.saved_sound_and_data("the menu")
    c.heard("the menu")
    c.element("hear-each").click()
    c.focus_screen()
    c.compare("the menu, the screen clicked", cursor=True)
    c.desktop_keys("the menu")
    beep = c.tones()[-1]
    before = c.spoken()
    c.keys("{Up}", K.UP)  # refused in a reply: the console bell
    c.compare("the menu after Up", cursor=True)
    c.sounded("the bell", 800, 3, after=beep)
    c.said("the bell", before, ["Bell: key refused"])
    waves = len(c.driver.execute_script("return window.__waves"))
    c.keys("A\n7\n\n\n\n", "A\n", "7\n", "\n", "\n", "\n")   # Add: wave 4
    c.compare("Hit any key after A")
    c.heard_after_beep("Hear each graph, after A", waves)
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
    parser.add_argument("--axe", type=pathlib.Path,
                        default=HERE / "node_modules" / "axe-core" / "axe.min.js")
    parser.add_argument("--screenshot", type=pathlib.Path)
    parser.add_argument("--touch-screenshots", type=pathlib.Path,
                        help="a folder for the page at the touch screens' sizes")
    args = parser.parse_args()
    site = pathlib.Path(args.web).resolve() / "site"
    page = site / "wavesynth.html"
    if not page.exists():
        sys.exit("browser test: there is no %s (scripts/web builds it)" % page)
    if not args.axe.exists():
        sys.exit("browser test: there is no %s (npm ci --prefix tests/web installs it)" % args.axe)

    work = pathlib.Path(tempfile.mkdtemp(prefix="wavesynth-browser-"))
    check = Check(page, args.replay, work, args.axe)
    # The folder a person copies holds the one file, within its budget.
    copied = sorted(p.name for p in site.iterdir())
    size = page.stat().st_size
    if copied != ["wavesynth.html"] or size > MOST_BYTES:
        check.fail("%s holds %r, the page is %d bytes (at most %d)" % (site, copied, size, MOST_BYTES))
    else:
        check.ok("%s holds the page alone, %d bytes" % (site, size))
    try:
        session(check, args.screenshot)
        check.address()
        check.left_out()
        check.opened()
        check.requests()
        check.served(site)
        check.touch(args.touch_screenshots)
    except Exception as error:  # a page that stops answering is a failure too
        check.fail("%s: %s" % (type(error).__name__, error))
    finally:
        check.close()
    if check.failures:
        print("browser test: the dumps and the canvas pictures are in %s" % work)
    else:
        shutil.rmtree(work, ignore_errors=True)
    print("%d passed, %d failed" % (check.passed, check.failures))
    return 1 if check.failures else 0


if __name__ == "__main__":
    sys.exit(main())
