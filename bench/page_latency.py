#!/usr/bin/python3
"""How long the page takes from a key to the first 600 x 10 graph, in
headless Chromium: page_latency.py WEB_BUILD_DIR ROUNDS

Each round opens the page afresh, types the session of
bench/peers/wave600x10.keys but its last Enter, waits until the program
waits for a key, then presses the Enter that draws the graph. The time runs
from the key event's time stamp to the frame that shows the graph painted:
the first animation frame after the graph's picture is put on the canvas,
to the end of that frame's rendering (a message posted from the frame's
callback is taken only after the frame has been painted). The time to the
put alone is given too. Prints one line a round and the medians, in
milliseconds:

    page-first-graph MEDIAN_MS painted-frame MEDIAN_MS

The page is build/web/site/wavesynth.html, opened from file://, where it is
built so, else build/web/index.html served from a local server. Chromium and
ChromeDriver are found on PATH or in WAVESYNTH_CHROMIUM and
WAVESYNTH_CHROMEDRIVER; start this under taskset to hold them to one CPU."""

import functools
import http.server
import os
import pathlib
import shutil
import statistics
import sys
import tempfile
import threading
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By

KEYS = pathlib.Path(__file__).resolve().parent / "peers" / "wave600x10.keys"

# Before the page's own scripts: the last key's time stamp, and the end of
# the first putImageData after it with the end of the painting of the first
# animation frame after that (the cursor's blink, 8 pixels wide, left aside).
PROBE = """
(() => {
  const s = {key: 0, handled: 0, put: 0, frame: 0};
  window.__latency = s;
  window.addEventListener('keydown', e => {
    s.key = e.timeStamp;
    s.handled = performance.now();
    s.put = 0;
    s.frame = 0;
  }, true);
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function(...a) {
    const r = put.apply(this, a);
    if (s.key && !s.put && !(a.length > 3 && a[5] <= 8)) {
      s.put = performance.now();
      requestAnimationFrame(() => {
        const painted = new MessageChannel();
        painted.port1.onmessage = () => { s.frame = performance.now(); };
        painted.port2.postMessage(0);
      });
    }
    return r;
  };
})();
"""


def find_program(variable, name):
    path = os.environ.get(variable) or shutil.which(name)
    if not path:
        sys.exit(f"page_latency: {name} not found (set {variable})")
    return path


def open_browser():
    options = webdriver.ChromeOptions()
    options.binary_location = find_program("WAVESYNTH_CHROMIUM", "chromium")
    for argument in ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                     "--disable-component-update", "--disable-sync", "--disable-quic",
                     "--window-size=1000,800", "--autoplay-policy=no-user-gesture-required"]:
        options.add_argument(argument)
    if hasattr(os, "geteuid") and os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    for argument in os.environ.get("WAVESYNTH_CHROMIUM_FLAGS", "").split():
        options.add_argument(argument)
    profile = tempfile.mkdtemp(prefix="wavesynth-latency-")
    options.add_argument(f"--user-data-dir={profile}")
    driver = webdriver.Chrome(service=Service(find_program("WAVESYNTH_CHROMEDRIVER", "chromedriver")),
                              options=options)
    driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": PROBE})
    return driver, profile


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def page_address(build):
    single = build / "site" / "wavesynth.html"
    if single.exists():
        return single.resolve().as_uri(), None
    handler = functools.partial(QuietHandler, directory=str(build))
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return f"http://127.0.0.1:{server.server_address[1]}/index.html", server


def wait_state(driver, state, seconds=30):
    canvas = driver.find_element(By.ID, "screen")
    end = time.monotonic() + seconds
    while canvas.get_attribute("data-state") != state:
        if time.monotonic() > end:
            sys.exit(f"page_latency: the page is not '{state}' after {seconds} s")
        time.sleep(0.005)
    return canvas


class Page:
    """The page in a browser of its own, for rounds one after another."""

    def __init__(self, build):
        text = KEYS.read_text()
        assert text.endswith("\n")
        self.typed = text[:-1]
        self.address, self.server = page_address(pathlib.Path(build))
        self.driver, self.profile = open_browser()
        self.one_round()  # warms the caches, not counted

    def one_round(self):
        """Key -> graph on the canvas, -> the frame that shows it painted,
        and -> the page's first handler of the key, in ms."""
        driver = self.driver
        driver.get(self.address)
        canvas = wait_state(driver, "waiting")
        canvas.click()
        # Typed ahead in one go, but for the last Enter; every key is in the
        # page's queue when perform() returns.
        ActionChains(driver).send_keys(self.typed).perform()
        wait_state(driver, "waiting")
        time.sleep(0.2)
        ActionChains(driver).send_keys("\n").perform()
        end = time.monotonic() + 30
        while True:
            s = driver.execute_script("return window.__latency;")
            if s["frame"] or time.monotonic() > end:
                break
            time.sleep(0.01)
        if not s["put"]:
            sys.exit("page_latency: the graph was never put on the canvas")
        return (s["put"] - s["key"], (s["frame"] - s["key"]) if s["frame"] else float("nan"),
                s["handled"] - s["key"])

    def close(self):
        self.driver.quit()
        shutil.rmtree(self.profile, ignore_errors=True)
        if self.server:
            self.server.shutdown()


def main():
    build, rounds = pathlib.Path(sys.argv[1]), int(sys.argv[2])
    page = Page(build)
    try:
        put, frame = [], []
        for i in range(rounds):
            p, f, h = page.one_round()
            put.append(p)
            frame.append(f)
            print(f"round {i + 1}: key -> graph on the canvas {p:.2f} ms, -> painted frame {f:.2f} ms"
                  f" (-> the page's handler {h:.2f} ms)", file=sys.stderr)
    finally:
        page.close()
    print(f"page-first-graph {statistics.median(put):.3f} painted-frame {statistics.median(frame):.3f}")


if __name__ == "__main__":
    main()
