#!/usr/bin/python3
"""A spotter's phone in headless Chromium, driven by Selenium, for
test_spotters_browser. Talks to the test on stdin/stdout: prints BEEP and
waits for a line when the run must move on a lap, OFF and ON when the
spotters must be turned off and on again; prints DONE at the end.

    spotter_phone.py BASE CODE SCREENSHOT NAME...

BASE is http://127.0.0.1:PORT; the NAMEs are the team's players in order.
Only 127.0.0.1 is ever opened."""

import sys
import time
import traceback
from urllib.parse import urlparse

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

# Wraps the page's WebSocket: counts the taps sent per id, can drop the
# answer to the next tap and close the connection, as a phone losing the
# network just after it sent a tap, and can swallow the taps the page sends.
SPY = r"""
(function () {
  const Real = window.WebSocket;
  window.__dropNextTapAnswer = false;
  window.__tapSends = {};
  class Spy extends Real {
    send(data) {
      try {
        const m = JSON.parse(data);
        if (m.t === "tap" && window.__swallowTaps) return;
        if (m.t === "tap") window.__tapSends[m.id] = (window.__tapSends[m.id] || 0) + 1;
      } catch (e) {}
      super.send(data);
    }
    set onmessage(handler) {
      super.onmessage = (event) => {
        try {
          const m = JSON.parse(event.data);
          if (m.t === "tap" && window.__dropNextTapAnswer) { window.__dropNextTapAnswer = false; this.close(); return; }
        } catch (e) {}
        handler.call(this, event);
      };
    }
    get onmessage() { return super.onmessage; }
  }
  window.WebSocket = Spy;
})();
"""


def main():
    base, code, screenshot = sys.argv[1], sys.argv[2], sys.argv[3]
    names = sys.argv[4:]
    assert urlparse(base).hostname == "127.0.0.1", "only 127.0.0.1"

    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                     "--window-size=390,844", "--no-first-run", "--disable-extensions",
                     "--disable-background-networking", "--disable-component-update", "--disable-sync"):
        options.add_argument(argument)
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    try:
        driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": SPY})
        # A phone's screen: 390 x 844 CSS pixels, touch.
        driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                               {"width": 390, "height": 844, "deviceScaleFactor": 1, "mobile": True})
        wait = WebDriverWait(driver, 20)

        def tiles():
            return driver.find_elements(By.CSS_SELECTOR, "#tiles .tile")

        def tile(name):
            for t in tiles():
                if t.find_element(By.CSS_SELECTOR, ".name").text == name:
                    return t
            raise AssertionError("no tile for " + name)

        def toast_is(text):
            wait.until(lambda d: d.find_element(By.ID, "toastText").text == text,
                       "toast never said " + repr(text))

        def ask(what):
            print(what, flush=True)
            sys.stdin.readline()

        # Without the code, and with a wrong one: the notice, no name anywhere.
        for path in ("/", "/WRONGCODE"):
            driver.get(base + path)
            wait.until(lambda d: d.execute_script("return document.body.className") == "nocode")
            time.sleep(0.5)
            assert not tiles(), "tiles shown without the code"
            source = driver.page_source
            for name in names:
                assert name not in source, name + " shown without the code"
            assert driver.find_element(By.ID, "notice").text == "Ask the coach for the address with its code."

        driver.get(base + "/" + code)
        wait.until(lambda d: len(tiles()) == len(names))
        shown = [t.find_element(By.CSS_SELECTOR, ".name").text for t in tiles()]
        assert shown == names, shown
        # Names are text: nothing inside a tile but our two spans.
        assert len(driver.find_elements(By.CSS_SELECTOR, "#tiles .tile > *")) == 2 * len(names)
        # The clock offset is known once the countdown shows.
        wait.until(lambda d: d.find_element(By.ID, "next").text.startswith("next beep"))

        # The phone names itself.
        box = driver.find_element(By.ID, "phoneName")
        box.clear()
        box.send_keys("Lane 1\t")

        # A finger that moves (a scroll of the list) records nobody.
        driver.execute_script(
            "const t = arguments[0], r = t.getBoundingClientRect();"
            "const at = (dy) => ({bubbles: true, pointerId: 7, clientX: r.x + 20, clientY: r.y + 20 + dy});"
            "t.dispatchEvent(new PointerEvent('pointerdown', at(0)));"
            "t.dispatchEvent(new PointerEvent('pointerup', at(40)));", tile(names[5]))
        time.sleep(0.5)
        assert tile(names[5]).find_element(By.CSS_SELECTOR, ".what").text == "running"

        # A tap records the player at the run's moment.
        tile(names[0]).click()
        toast_is(names[0] + " 1:0")
        wait.until(lambda d: tile(names[0]).find_element(By.CSS_SELECTOR, ".what").text == "1:0")

        ask("BEEP")
        wait.until(lambda d: d.find_element(By.ID, "at").text == "1:1")

        # Undo within its 5 seconds takes the tap back.
        tile(names[1]).click()
        toast_is(names[1] + " 1:1")
        driver.find_element(By.ID, "undo").click()
        toast_is("Undone: " + names[1])
        wait.until(lambda d: tile(names[1]).find_element(By.CSS_SELECTOR, ".what").text == "running")

        # The answer is lost with the connection: the page sends the tap
        # again once back, and it is answered, not recorded twice.
        driver.execute_script("window.__dropNextTapAnswer = true;")
        tile(names[2]).click()
        toast_is(names[2] + " 1:1")
        driver.save_screenshot(screenshot)
        sends = driver.execute_script("return Object.values(window.__tapSends);")
        assert sends.count(2) == 1, sends

        # Another tap on a recorded player is refused on the phone.
        tile(names[2]).click()
        toast_is(names[2] + " is recorded already: 1:1")

        # The network goes (the spotters are off): a tap waits on the phone
        # and is sent when it is back, a lap later than it was made.
        ask("OFF")
        wait.until(lambda d: d.find_element(By.ID, "link").get_attribute("class") == "")
        tile(names[3]).click()
        toast_is(names[3] + ": sending…")
        ask("BEEP")
        ask("ON")
        toast_is(names[3] + " 1:1")
        wait.until(lambda d: d.find_element(By.ID, "at").text == "1:2")

        # A tap that never left the phone survives the browser reloading the page.
        driver.execute_script("window.__swallowTaps = true;")
        tile(names[4]).click()
        toast_is(names[4] + ": sending…")
        driver.refresh()
        toast_is(names[4] + " 1:2")
        print("DONE", flush=True)
    finally:
        driver.quit()


if __name__ == "__main__":
    try:
        main()
    except Exception:  # the test shows what went wrong
        traceback.print_exc()
        sys.exit(1)
