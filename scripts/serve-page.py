#!/usr/bin/python3
"""Serves a folder on 127.0.0.1 for the game's page: the WebAssembly type for .wasm files,
nothing cached (a rebuilt page is seen at the next reload), and no listing of folders.

usage: serve-page.py [--port N] [--ready-file FILE] FOLDER   (--port 0: any free port; the
ready file gets the port once it listens)
"""
import argparse
import functools
import http.server
import os


class PageHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".data": "application/octet-stream",
                      ".js": "text/javascript"}

    def end_headers(self):
        self.send_header("Cache-Control", "no-store")
        self.send_header("X-Content-Type-Options", "nosniff")
        super().end_headers()

    def list_directory(self, path):
        self.send_error(404)
        return None

    def log_message(self, fmt, *args):
        pass


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--port", type=int, default=8000)
    parser.add_argument("--ready-file")
    parser.add_argument("folder")
    args = parser.parse_args()
    handler = functools.partial(PageHandler, directory=os.path.abspath(args.folder))
    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), handler)
    if args.ready_file:
        with open(args.ready_file + ".tmp", "w") as f:
            f.write(str(server.server_address[1]))
        os.replace(args.ready_file + ".tmp", args.ready_file)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
