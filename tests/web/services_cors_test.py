#!/usr/bin/python3
"""The services emulator answers the game's page across origins: CORS headers for the origins it
was started with and only those, each named (never "*"), preflights for the methods and headers
the game sends, and never for the test hooks under /__."""
import json
import os
import subprocess
import sys
import tempfile
import time
import urllib.error
import urllib.request

HERE = os.path.dirname(os.path.abspath(__file__))
START = os.path.join(HERE, "..", "..", "tools", "services", "start")
PAGE = "http://127.0.0.1:8123"


def request(base, path, method="GET", origin=None, headers=None, body=None):
    req = urllib.request.Request(base + path, method=method, data=body, headers=dict(headers or {}))
    if origin:
        req.add_header("Origin", origin)
    try:
        with urllib.request.urlopen(req, timeout=10) as answer:
            return answer.status, answer.headers
    except urllib.error.HTTPError as error:
        return error.code, error.headers


def main():
    failures = []

    def check(ok, what):
        print(("ok   " if ok else "FAIL ") + what)
        if not ok:
            failures.append(what)

    with tempfile.TemporaryDirectory(prefix="zv-cors-") as state:
        ready = os.path.join(state, "ready.json")
        emulator = subprocess.Popen([START, "--port", "0", "--tls-port", "0", "--state", state, "--ready-file", ready,
                                     "--allow-origin", PAGE], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            for _ in range(100):
                if os.path.exists(ready):
                    break
                time.sleep(0.1)
            base = json.load(open(ready))["base"]
            cases = [
                # what, path, method, origin, headers, body, expected status or None, expected allow-origin
                ("the page's GET", "/geoip/json", "GET", PAGE, None, None, PAGE),
                ("the page's form POST", "/ovantisgames/getNewestVersionNumAndroid.php", "POST", PAGE,
                 {"Content-Type": "application/x-www-form-urlencoded"}, b"game=x", PAGE),
                ("another origin", "/geoip/json", "GET", "http://evil.example", None, None, None),
                ("no origin (the game outside a browser)", "/geoip/json", "GET", None, None, None, None),
                ("the test hooks", "/__info", "GET", PAGE, None, None, None),
            ]
            for what, path, method, origin, headers, body, expected in cases:
                status, answer = request(base, path, method, origin, headers, body)
                check(answer.get("Access-Control-Allow-Origin") == expected and
                      answer.get("Access-Control-Allow-Credentials") is None,
                      "%s: allow-origin %r (status %d)" % (what, answer.get("Access-Control-Allow-Origin"), status))
            status, answer = request(base, "/leaderboard/score2.php", "OPTIONS", PAGE,
                                     {"Access-Control-Request-Method": "POST",
                                      "Access-Control-Request-Headers": "content-type"})
            check(status == 204 and answer.get("Access-Control-Allow-Origin") == PAGE and
                  "POST" in answer.get("Access-Control-Allow-Methods", "") and
                  answer.get("Access-Control-Allow-Headers") == "content-type",
                  "a preflight from the page is allowed (status %d)" % status)
            status, answer = request(base, "/leaderboard/score2.php", "OPTIONS", "http://evil.example",
                                     {"Access-Control-Request-Method": "POST"})
            check(status == 403 and answer.get("Access-Control-Allow-Origin") is None,
                  "a preflight from another origin is refused (status %d)" % status)
        finally:
            emulator.terminate()
            emulator.wait(10)
    if failures:
        sys.exit("%d check(s) failed" % len(failures))


if __name__ == "__main__":
    main()
