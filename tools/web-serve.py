#!/usr/bin/env python3
"""Serves the web build on 127.0.0.1, as plain files (it needs no special headers).

usage: web-serve.py FOLDER [PORT]   (PORT 0, the default 8080 taken or not, picks a free one)
Prints the address once it listens.
"""
import functools
import http.server
import sys


class BuildHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      '.wasm': 'application/wasm', '.js': 'text/javascript', '.data': 'application/octet-stream'}

    def end_headers(self):
        self.send_header('Cache-Control', 'no-cache')
        super().end_headers()

    def log_message(self, format, *args):
        pass


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    folder, port = sys.argv[1], int(sys.argv[2]) if len(sys.argv) == 3 else 8080
    handler = functools.partial(BuildHandler, directory=folder)
    try:
        server = http.server.ThreadingHTTPServer(('127.0.0.1', port), handler)
    except OSError:
        server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), handler)
    print(f'Quellbrook is at http://127.0.0.1:{server.server_address[1]}/', flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == '__main__':
    main()
