#!/usr/bin/env python3
"""Python's own HTTP file server on loopback for the update tests, with three additions: every
request's headers are appended to a log as one JSON object per line, /eski/<name> answers with a
redirect to /program/<name>, and /yavas/<name> sends /program/<name> slowly, in 32 kB pieces,
so that the client sees the body arrive in steps."""
import argparse
import functools
import http.server
import json
import os
import time


class Handler(http.server.SimpleHTTPRequestHandler):
    log_path = None

    def do_GET(self):
        with open(self.log_path, "a", encoding="utf-8") as log:
            log.write(json.dumps({"path": self.path, "headers": dict(self.headers.items())}) + "\n")
        if self.path.startswith("/eski/"):
            self.send_response(301)
            self.send_header("Location", "/program/" + self.path[len("/eski/"):])
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        if self.path.startswith("/yavas/"):
            self.send_slowly(os.path.join(self.directory, "program", self.path[len("/yavas/"):]))
            return
        super().do_GET()

    def send_slowly(self, path):
        with open(path, "rb") as f:
            body = f.read()
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        for start in range(0, len(body), 32 * 1024):
            self.wfile.write(body[start:start + 32 * 1024])
            self.wfile.flush()
            time.sleep(0.02)

    def log_message(self, *args):
        pass


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--directory", required=True)
    parser.add_argument("--log", required=True)
    args = parser.parse_args()
    Handler.log_path = args.log
    handler = functools.partial(Handler, directory=args.directory)
    with http.server.ThreadingHTTPServer(("127.0.0.1", args.port), handler) as server:
        print("ready", flush=True)
        server.serve_forever()


if __name__ == "__main__":
    main()
