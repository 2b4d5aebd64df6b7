#!/usr/bin/python3
"""Local emulator of the publisher's web services for Zol Vara.

Serves, over real HTTP on 127.0.0.1, everything the game's online clients ask for: leaderboards
and the newest app version, user profiles and game data, referral ids, redeem codes, the price
list, analytics reports and the country lookup; and over HTTPS (a second port, a certificate made
by its own local authority at start) the promotion event list. State lives in SQLite in the state
directory, so scores, referral counts and used redeem codes are real across requests and runs.

Test hooks (all under /__, never used by the game):
  GET /__log, DELETE /__log              every request seen: method, path, query, headers, body
  POST /__faults {"path", "mode", ...}   per-path fault: refuse | stall | 500 | garbage | truncate |
                                         oversize | trickle | slow | body (a canned 200 answer)
  DELETE /__faults                       clears them
  POST /__config {"events": [...], "prices": [...], "version": "1.2", "country": "VN",
                  "redeem": {"CODE": "give:cocoa_50"}, "referrals": {"refid": n}}
  POST /__banner?name=N (body bytes)     serves the bytes at /banners/N
  GET /__analytics                       the stored analytics reports
  GET /__info                            ports and the CA file
  POST /__reset                          forgets every player, score, code, report and setting

Only the Python standard library is used, plus the openssl command for the certificates.
"""

import argparse
import json
import os
import secrets
import socket
import sqlite3
import ssl
import struct
import subprocess
import sys
import threading
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

CAP_PLUS = 9 * 1024 * 1024  # an "oversize" answer: beyond the client's 8 MiB cap


class State:
    """The emulator's memory: one SQLite database, used under one lock."""

    def __init__(self, directory):
        self.lock = threading.Lock()
        self.db = sqlite3.connect(os.path.join(directory, "services.sqlite3"), check_same_thread=False)
        self.db.executescript(
            """
            CREATE TABLE IF NOT EXISTS players (devicename TEXT PRIMARY KEY, game TEXT, displayname TEXT,
                                                email TEXT, facebookid TEXT);
            CREATE TABLE IF NOT EXISTS scores (game TEXT, leaderboard TEXT, devicename TEXT, score INTEGER,
                                               event_id TEXT, PRIMARY KEY (game, leaderboard, devicename, event_id));
            CREATE TABLE IF NOT EXISTS users (app TEXT, user TEXT, device TEXT, token TEXT, migme TEXT,
                                              gtoken TEXT, email TEXT, PRIMARY KEY (app, user));
            CREATE TABLE IF NOT EXISTS profiles (app TEXT, user TEXT, currency TEXT, value INTEGER,
                                                 PRIMARY KEY (app, user, currency));
            CREATE TABLE IF NOT EXISTS gamedata (app TEXT, user TEXT, key TEXT, value INTEGER,
                                                 PRIMARY KEY (app, user, key));
            CREATE TABLE IF NOT EXISTS unclaimed (app TEXT, user TEXT, key TEXT, value INTEGER,
                                                  PRIMARY KEY (app, user, key));
            CREATE TABLE IF NOT EXISTS referrals (refid TEXT PRIMARY KEY, gamecode TEXT, device TEXT UNIQUE);
            CREATE TABLE IF NOT EXISTS referred (refid TEXT, device TEXT, PRIMARY KEY (refid, device));
            CREATE TABLE IF NOT EXISTS redeem (code TEXT PRIMARY KEY, reward TEXT, used_by TEXT);
            CREATE TABLE IF NOT EXISTS analytics (ts REAL, body TEXT);
            CREATE TABLE IF NOT EXISTS config (name TEXT PRIMARY KEY, value TEXT);
            CREATE TABLE IF NOT EXISTS requests (n INTEGER PRIMARY KEY AUTOINCREMENT, entry TEXT);
            """
        )
        self.db.commit()
        self.faults = {}
        self.banners = {}

    def config(self, name, default):
        row = self.db.execute("SELECT value FROM config WHERE name = ?", (name,)).fetchone()
        return json.loads(row[0]) if row else default

    def set_config(self, name, value):
        self.db.execute("INSERT OR REPLACE INTO config VALUES (?, ?)", (name, json.dumps(value)))


def form(text):
    """A form body or query as a dict of first values (blank values kept)."""
    return {k: v[0] for k, v in urllib.parse.parse_qs(text, keep_blank_values=True).items()}


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "ZolVaraServices/1"

    def log_message(self, fmt, *args):  # the request log is the database, not stderr
        pass

    # --- plumbing ---------------------------------------------------------------------------

    def do_GET(self):
        self.handle_any("GET")

    def do_POST(self):
        self.handle_any("POST")

    def do_PUT(self):
        self.handle_any("PUT")

    def do_DELETE(self):
        self.handle_any("DELETE")

    # --- the game's page in a browser (CORS) --------------------------------------------------
    # Only the origins named with --allow-origin are let in, each answered with its own name
    # (never "*"); the test hooks under /__ are never opened to a page. Requests carry no
    # credentials, so none are allowed.

    def page_origin(self):
        origin = self.headers.get("Origin")
        path = urllib.parse.urlsplit(self.path).path
        if origin and origin in self.server.allowed_origins and not path.startswith("/__"):
            return origin
        return None

    def end_headers(self):
        origin = self.page_origin()
        if origin:
            self.send_header("Access-Control-Allow-Origin", origin)
            self.send_header("Vary", "Origin")
        super().end_headers()

    def do_OPTIONS(self):
        origin = self.page_origin()
        if not origin:
            self.send_response(403)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        self.send_response(204)
        self.send_header("Access-Control-Allow-Methods", "GET, POST, PUT, DELETE")
        wanted = self.headers.get("Access-Control-Request-Headers")
        if wanted:
            self.send_header("Access-Control-Allow-Headers", wanted)
        self.send_header("Access-Control-Max-Age", "600")
        self.send_header("Content-Length", "0")
        self.end_headers()

    def handle_any(self, method):
        state = self.server.state
        url = urllib.parse.urlsplit(self.path)
        path, query = url.path, url.query
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length > 0 else b""
        if not path.startswith("/__"):
            entry = {
                "method": method,
                "path": path,
                "query": query,
                "headers": {k: v for k, v in self.headers.items()},
                "body": body.decode("utf-8", "replace"),
                "tls": self.server.tls,
            }
            with state.lock:
                state.db.execute("INSERT INTO requests (entry) VALUES (?)", (json.dumps(entry),))
                state.db.commit()
            fault = self.take_fault(path)
            if fault and self.apply_fault(fault):
                return
        try:
            status, answer = self.route(method, path, form(query), body)
        except Exception as error:  # a bad request must never kill the emulator
            status, answer = 400, {"status": "1", "error": str(error)}
        self.reply(status, answer)

    def take_fault(self, path):
        state = self.server.state
        with state.lock:
            fault = state.faults.get(path) or state.faults.get("*")
            if fault is None:
                return None
            if fault.get("count") is not None:
                fault["count"] -= 1
                if fault["count"] <= 0:
                    state.faults.pop(fault["path"], None)
            return dict(fault)

    def apply_fault(self, fault):
        """Plays one failure; True when the request needs nothing more."""
        mode = fault.get("mode")
        seconds = float(fault.get("seconds", 30))
        if mode == "refuse":
            # Drop the connection before any answer, as a reset: the client gets no HTTP status.
            self.connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
            self.close_connection = True
            self.connection.close()
            return True
        if mode == "stall":
            self.wait(seconds)
            self.close_connection = True
            return True
        if mode == "slow":
            self.wait(seconds)
            return False
        if mode == "500":
            self.reply(500, "<html>internal error</html>")
            return True
        if mode == "garbage":
            self.reply(200, "<html>this is not json</html>")
            return True
        if mode == "body":
            self.reply(int(fault.get("status", 200)), fault.get("body", ""))
            return True
        if mode == "truncate":
            payload = b'{"status":"0","data":{"game":"mor'
            self.send_response(200)
            self.send_header("Content-Type", "application/json")
            self.send_header("Content-Length", str(len(payload) + 100))
            self.end_headers()
            self.wfile.write(payload)
            self.wfile.flush()
            self.close_connection = True
            return True
        if mode == "oversize":
            self.send_response(200)
            self.send_header("Content-Type", "application/json")
            self.send_header("Content-Length", str(CAP_PLUS))
            self.end_headers()
            chunk = b" " * 65536
            try:
                sent = 0
                while sent < CAP_PLUS:
                    self.wfile.write(chunk)
                    sent += len(chunk)
            except OSError:
                pass
            self.close_connection = True
            return True
        if mode == "trickle":
            # Headers at once, then one byte a second for as long as the client listens.
            self.send_response(200)
            self.send_header("Content-Type", "application/json")
            self.send_header("Content-Length", "100000")
            self.end_headers()
            deadline = time.monotonic() + seconds
            try:
                while time.monotonic() < deadline and not self.server.stopping.is_set():
                    self.wfile.write(b" ")
                    self.wfile.flush()
                    time.sleep(1)
            except OSError:
                pass
            self.close_connection = True
            return True
        return False

    def wait(self, seconds):
        self.server.stopping.wait(seconds)

    def reply(self, status, answer):
        if isinstance(answer, (bytes, bytearray)):
            payload, kind = bytes(answer), "application/octet-stream"
        elif isinstance(answer, str):
            payload, kind = answer.encode("utf-8"), "text/html"
        else:
            payload, kind = json.dumps(answer).encode("utf-8"), "application/json"
        try:
            self.send_response(status)
            self.send_header("Content-Type", kind)
            self.send_header("Content-Length", str(len(payload)))
            self.end_headers()
            self.wfile.write(payload)
        except OSError:
            self.close_connection = True

    # --- routes -----------------------------------------------------------------------------

    def route(self, method, path, query, body):
        state = self.server.state
        fields = form(body.decode("utf-8", "replace")) if body else {}
        with state.lock:
            try:
                if path.startswith("/__"):
                    return self.control(method, path, query, body)
                if path.startswith("/banners/"):
                    name = path[len("/banners/"):]
                    if name in state.banners:
                        return 200, state.banners[name]
                    return 404, "no such banner"
                handler = ROUTES.get(path)
                if handler is None:
                    return 404, "no such service"
                return handler(state, query, fields, body)
            finally:
                state.db.commit()

    def control(self, method, path, query, body):
        state = self.server.state
        if path == "/__log":
            if method == "DELETE":
                state.db.execute("DELETE FROM requests")
                return 200, {"status": "0"}
            rows = state.db.execute("SELECT entry FROM requests ORDER BY n").fetchall()
            return 200, [json.loads(r[0]) for r in rows]
        if path == "/__reset":
            for table in ("players", "scores", "users", "profiles", "gamedata", "unclaimed", "referrals",
                          "referred", "redeem", "analytics", "config", "requests"):
                state.db.execute("DELETE FROM " + table)
            state.faults.clear()
            state.banners.clear()
            return 200, {"status": "0"}
        if path == "/__faults":
            if method == "DELETE":
                state.faults.clear()
                return 200, {"status": "0"}
            fault = json.loads(body or b"{}")
            state.faults[fault.get("path", "*")] = fault
            fault.setdefault("path", "*")
            return 200, {"status": "0"}
        if path == "/__config":
            config = json.loads(body or b"{}")
            for name in ("events", "prices", "version", "country"):
                if name in config:
                    state.set_config(name, config[name])
            for code, reward in config.get("redeem", {}).items():
                state.db.execute("INSERT OR REPLACE INTO redeem VALUES (?, ?, NULL)", (code, reward))
            for refid, count in config.get("referrals", {}).items():
                for i in range(int(count)):
                    state.db.execute("INSERT OR IGNORE INTO referred VALUES (?, ?)", (refid, "seeded-%d" % i))
            return 200, {"status": "0"}
        if path == "/__banner":
            state.banners[query.get("name", "banner.png")] = bytes(body)
            return 200, {"status": "0"}
        if path == "/__analytics":
            rows = state.db.execute("SELECT body FROM analytics ORDER BY rowid").fetchall()
            return 200, [r[0] for r in rows]
        if path == "/__info":
            return 200, self.server.info
        return 404, "no such control"


# --- the services ---------------------------------------------------------------------------

def leaderboard_submit(state, query, fields, body):
    game = fields.get("game", "")
    board = fields.get("leaderboard", "")
    score = int(fields.get("score", "0") or 0)
    event = fields.get("event_id", "")
    high_to_low = fields.get("highToLow", "1") != "0"
    device = fields.get("user", "")
    row = state.db.execute("SELECT displayname, facebookid FROM players WHERE devicename = ?", (device,)).fetchone()
    if device and row is None:
        return 200, {"status": "1", "message": "unknown user"}
    if not device:
        device = "dev" + secrets.token_hex(6)
        name = fields.get("displayname", "")
        state.db.execute("INSERT INTO players VALUES (?, ?, ?, ?, NULL)", (device, game, name, fields.get("email", "")))
        row = (name, None)
    facebook = row[1]
    if fields.get("accesstoken"):
        facebook = "fb" + str(abs(hash(fields["accesstoken"])) % 10**12)
        state.db.execute("UPDATE players SET facebookid = ? WHERE devicename = ?", (facebook, device))
    old = state.db.execute(
        "SELECT score FROM scores WHERE game = ? AND leaderboard = ? AND devicename = ? AND event_id = ?",
        (game, board, device, event),
    ).fetchone()
    better = old is None or (score > old[0] if high_to_low else score < old[0])
    if better:
        state.db.execute("INSERT OR REPLACE INTO scores VALUES (?, ?, ?, ?, ?)", (game, board, device, score, event))
    data = {"game": game, "displayname": row[0], "devicename": device}
    if facebook:
        data["facebookid"] = facebook
    return 200, {"status": "0", "data": data}


def leaderboard_query(state, query, fields, body):
    game = query.get("game", "")
    board = query.get("leaderboard", "")
    event = query.get("event_id", "")
    order = "DESC" if query.get("highToLow", "1") != "0" else "ASC"
    func = query.get("func", "")
    if func == "bestHighScore":
        count = max(0, min(100, int(query.get("numOfRecords", "10") or 0)))
        rows = state.db.execute(
            "SELECT p.displayname, s.score FROM scores s JOIN players p ON p.devicename = s.devicename "
            "WHERE s.game = ? AND s.leaderboard = ? AND s.event_id = ? ORDER BY s.score " + order + " LIMIT ?",
            (game, board, event, count),
        ).fetchall()
        return 200, {"status": "0", "data": [{"displayname": r[0], "score": str(r[1])} for r in rows]}
    if func == "rank":
        score = int(query.get("score", "0") or 0)
        compare = ">" if order == "DESC" else "<"
        better = state.db.execute(
            "SELECT COUNT(*) FROM scores WHERE game = ? AND leaderboard = ? AND event_id = ? AND score " + compare + " ?",
            (game, board, event, score),
        ).fetchone()[0]
        return 200, {"status": "0", "data": {"rank": str(better + 1), "score": str(score)}}
    return 200, {"status": "1", "message": "unknown func"}


def event_progress(state, query, fields, body):
    row = state.db.execute(
        "SELECT COUNT(*), COALESCE(SUM(score), 0) FROM scores WHERE game = ? AND leaderboard = ? AND event_id = ?",
        (query.get("game", ""), query.get("leaderboard", ""), query.get("event_id", "")),
    ).fetchone()
    return 200, {"status": "0", "data": {"total": row[0], "sum": row[1]}}


def newest_version(state, query, fields, body):
    return 200, {"status": "0", "appid": query.get("appid", ""), "version": str(state.config("version", "1.0"))}


def user_key(fields):
    return fields.get("appID", ""), fields.get("userID", "")


def registered(state, fields):
    return state.db.execute("SELECT 1 FROM users WHERE app = ? AND user = ?", user_key(fields)).fetchone() is not None


def init_user(state, query, fields, body):
    app, user = user_key(fields)
    if not app or not user:
        return 200, {"status": "2", "message": "appID and userID are required"}
    state.db.execute(
        "INSERT OR REPLACE INTO users (app, user, device, token) VALUES (?, ?, ?, ?)",
        (app, user, fields.get("deviceid", ""), fields.get("deviceToken", "")),
    )
    return 200, {"status": "0"}


def init_profile(state, query, fields, body):
    if not registered(state, fields):
        return 200, {"status": "4", "message": "unknown user"}
    app, user = user_key(fields)
    state.db.execute("INSERT OR IGNORE INTO profiles VALUES (?, ?, ?, 0)", (app, user, fields.get("currencyType", "")))
    return 200, {"status": "0", "value": "0"}


def get_profile(state, query, fields, body):
    if not registered(state, fields):
        return 200, {"status": "4"}
    row = state.db.execute(
        "SELECT value FROM profiles WHERE app = ? AND user = ? AND currency = ?",
        user_key(fields) + (fields.get("currencyType", ""),),
    ).fetchone()
    return (200, {"status": "0", "value": str(row[0])}) if row else (200, {"status": "5"})


def set_profile(state, query, fields, body):
    if not registered(state, fields):
        return 200, {"status": "4"}
    state.db.execute(
        "INSERT OR REPLACE INTO profiles VALUES (?, ?, ?, ?)",
        user_key(fields) + (fields.get("currencyType", ""), int(fields.get("newValue", "0") or 0)),
    )
    return 200, {"status": "0"}


def get_data(state, query, fields, body):
    if not registered(state, fields):
        return 200, {"status": "4"}
    row = state.db.execute(
        "SELECT value FROM gamedata WHERE app = ? AND user = ? AND key = ?", user_key(fields) + (fields.get("dataKey", ""),)
    ).fetchone()
    return 200, {"status": "0", "value": str(row[0] if row else 0)}


def set_data(state, query, fields, body):
    if not registered(state, fields):
        return 200, {"status": "4"}
    state.db.execute(
        "INSERT OR REPLACE INTO gamedata VALUES (?, ?, ?, ?)",
        user_key(fields) + (fields.get("dataKey", ""), int(fields.get("newValue", "0") or 0)),
    )
    return 200, {"status": "0"}


def get_unclaimed(state, query, fields, body):
    row = state.db.execute(
        "SELECT value FROM unclaimed WHERE app = ? AND user = ? AND key = ?", user_key(fields) + (fields.get("dataKey", ""),)
    ).fetchone()
    return 200, {"status": "0", "value": str(row[0] if row else 0)}


def ack_unclaimed(state, query, fields, body):
    state.db.execute(
        "UPDATE unclaimed SET value = MAX(0, value - ?) WHERE app = ? AND user = ? AND key = ?",
        (int(fields.get("claimValue", "0") or 0),) + user_key(fields) + (fields.get("dataKey", ""),),
    )
    return 200, {"status": "0"}


def register_account(column, id_field):
    def handler(state, query, fields, body):
        if not registered(state, fields):
            return 200, {"status": "4"}
        state.db.execute(
            "UPDATE users SET " + column + " = ?, email = ? WHERE app = ? AND user = ?",
            (fields.get(id_field, ""), fields.get("email", "")) + user_key(fields),
        )
        return 200, {"status": "0"}

    return handler


def request_referral_id(state, query, fields, body):
    device = fields.get("device", "")
    if not device:
        return 200, {"status": "1", "message": "device is required"}
    row = state.db.execute("SELECT refid FROM referrals WHERE device = ?", (device,)).fetchone()
    if row:
        return 200, {"status": "0", "refid": row[0]}
    while True:
        refid = "%09d" % (100000000 + secrets.randbelow(900000000))
        if not state.db.execute("SELECT 1 FROM referrals WHERE refid = ?", (refid,)).fetchone():
            break
    state.db.execute("INSERT INTO referrals VALUES (?, ?, ?)", (refid, fields.get("gamecode", ""), device))
    return 200, {"status": "0", "refid": refid}


def check_referral(state, query, fields, body):
    refid = fields.get("device_refid", "")
    count = state.db.execute("SELECT COUNT(*) FROM referred WHERE refid = ?", (refid,)).fetchone()[0]
    return 200, {"status": "0", "referralCount": count}


def enter_referral(state, query, fields, body):
    """Another player enters a referral id: counted once per device, never one's own."""
    refid, device = fields.get("refid", ""), fields.get("device", "")
    owner = state.db.execute("SELECT device FROM referrals WHERE refid = ?", (refid,)).fetchone()
    if owner is None or not device or owner[0] == device:
        return 200, {"status": "1"}
    state.db.execute("INSERT OR IGNORE INTO referred VALUES (?, ?)", (refid, device))
    return 200, {"status": "0"}


def redeem(state, query, fields, body):
    """Answers "status" "0" with the reward token in "message", "used" for a spent code, else "invalid"."""
    code, user = fields.get("code", ""), fields.get("userID", "")
    row = state.db.execute("SELECT reward, used_by FROM redeem WHERE code = ?", (code,)).fetchone()
    if row is None:
        return 200, {"status": "invalid", "value": 0, "message": "unknown code"}
    if row[1] is not None:
        return 200, {"status": "used", "value": 0, "message": "code already used"}
    state.db.execute("UPDATE redeem SET used_by = ? WHERE code = ?", (user or "-", code))
    return 200, {"status": "0", "value": 1, "message": row[0]}


def events(state, query, fields, body):
    return 200, state.config("events", [])


def prices(state, query, fields, body):
    return 200, {"status": "0", "items": state.config("prices", [])}


def analytics(state, query, fields, body):
    state.db.execute("INSERT INTO analytics VALUES (?, ?)", (time.time(), body.decode("utf-8", "replace")))
    return 200, {"status": "0"}


def geoip(state, query, fields, body):
    return 200, {"status": "success", "countryCode": state.config("country", "VN")}


ROUTES = {
    "/leaderboard/score2.php": leaderboard_submit,
    "/leaderboard/leaderboard.php": leaderboard_query,
    "/leaderboard/score_board.php": event_progress,
    "/ovantisgames/getNewestVersionNumAndroid.php": newest_version,
    "/ovantisgames/events2.php": events,
    "/qvgames/apis/initUser.php": init_user,
    "/qvgames/apis/initProfile.php": init_profile,
    "/qvgames/apis/getProfile.php": get_profile,
    "/qvgames/apis/setProfile.php": set_profile,
    "/qvgames/apis/getData.php": get_data,
    "/qvgames/apis/setData.php": set_data,
    "/qvgames/apis/getclaimmigmecoin.php": get_unclaimed,
    "/qvgames/apis/ackclaimmigmecoin.php": ack_unclaimed,
    "/qvgames/apis/registerMigme.php": register_account("migme", "migmeID"),
    "/qvgames/apis/registerGToken.php": register_account("gtoken", "gtokenID"),
    "/qvgames/apis/redeem.php": redeem,
    "/referral/requestReferralid.php": request_referral_id,
    "/referral/checkStatus.php": check_referral,
    "/referral/enterReferralid.php": enter_referral,
    "/price/getItemData.php": prices,
    "/analytics": analytics,
    "/geoip/json": geoip,
}


def make_certificates(directory):
    """A local authority and a server certificate for localhost and 127.0.0.1, made once per state dir."""
    tls = os.path.join(directory, "tls")
    os.makedirs(tls, exist_ok=True)
    ca_key, ca_pem = os.path.join(tls, "ca.key"), os.path.join(tls, "ca.pem")
    key, csr, pem = os.path.join(tls, "server.key"), os.path.join(tls, "server.csr"), os.path.join(tls, "server.pem")
    if all(os.path.exists(p) for p in (ca_pem, key, pem)):
        return ca_pem, key, pem
    ext = os.path.join(tls, "server.ext")
    with open(ext, "w") as f:
        f.write("subjectAltName=DNS:localhost,IP:127.0.0.1\nbasicConstraints=CA:FALSE\n"
                "keyUsage=digitalSignature,keyEncipherment\nextendedKeyUsage=serverAuth\n")
    quiet = {"stdout": subprocess.DEVNULL, "stderr": subprocess.DEVNULL, "check": True}
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", ca_key, "-out", ca_pem,
                    "-days", "3650", "-subj", "/CN=Zol Vara services test authority"], **quiet)
    subprocess.run(["openssl", "req", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", csr,
                    "-subj", "/CN=localhost"], **quiet)
    subprocess.run(["openssl", "x509", "-req", "-in", csr, "-CA", ca_pem, "-CAkey", ca_key, "-CAcreateserial",
                    "-out", pem, "-days", "3650", "-extfile", ext], **quiet)
    os.chmod(ca_key, 0o600)
    os.chmod(key, 0o600)
    return ca_pem, key, pem


class Server(ThreadingHTTPServer):
    daemon_threads = True
    allow_reuse_address = True
    request_queue_size = 512

    def handle_error(self, request, client_address):
        # Connections the faults cut (or clients that hang up) are expected; stay quiet.
        pass


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--port", type=int, default=8780, help="http port (0: any free one)")
    parser.add_argument("--tls-port", type=int, default=None, help="https port (default: port + 1, or any when 0)")
    parser.add_argument("--state", required=True, help="directory for the database and certificates")
    parser.add_argument("--ready-file", help="write the JSON info here once both ports listen")
    parser.add_argument("--allow-origin", action="append", default=[],
                        help="a page origin allowed to call the services (CORS), e.g. http://127.0.0.1:8000; repeatable")
    args = parser.parse_args()

    os.makedirs(args.state, exist_ok=True)
    state = State(args.state)
    ca_pem, key, pem = make_certificates(args.state)
    stopping = threading.Event()

    plain = Server(("127.0.0.1", args.port), Handler)
    tls_port = args.tls_port if args.tls_port is not None else (args.port + 1 if args.port else 0)
    secure = Server(("127.0.0.1", tls_port), Handler)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(pem, key)
    secure.socket = context.wrap_socket(secure.socket, server_side=True)
    info = {
        "base": "http://127.0.0.1:%d" % plain.server_address[1],
        "events": "https://localhost:%d" % secure.server_address[1],
        "ca": ca_pem,
        "http_port": plain.server_address[1],
        "https_port": secure.server_address[1],
    }
    for server, tls in ((plain, False), (secure, True)):
        server.state, server.stopping, server.info, server.tls = state, stopping, info, tls
        server.allowed_origins = frozenset(args.allow_origin)
        threading.Thread(target=server.serve_forever, daemon=True).start()

    print(info["base"], flush=True)
    print("events " + info["events"], flush=True)
    print("ca " + ca_pem, flush=True)
    if args.ready_file:
        with open(args.ready_file + ".tmp", "w") as f:
            json.dump(info, f)
        os.replace(args.ready_file + ".tmp", args.ready_file)
    try:
        while True:
            time.sleep(3600)
    except KeyboardInterrupt:
        pass
    finally:
        stopping.set()


if __name__ == "__main__":
    import signal

    def on_term(*_):
        raise KeyboardInterrupt()

    signal.signal(signal.SIGTERM, on_term)
    main()
