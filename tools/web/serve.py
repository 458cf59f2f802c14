#!/usr/bin/python3
"""Serves the page on this machine only (127.0.0.1) and prints its address.

usage: serve.py PAGE_DIR [PORT]   (PORT 0 or missing: 8360, or any free port if that is taken)
"""
import functools
import http.server
import sys


class PageHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      '.wasm': 'application/wasm', '.webmanifest': 'application/manifest+json',
                      '.js': 'text/javascript', '.data': 'application/octet-stream'}

    def log_message(self, *args):
        pass


def main():
    page = sys.argv[1]
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 8360
    handler = functools.partial(PageHandler, directory=page)
    try:
        server = http.server.ThreadingHTTPServer(('127.0.0.1', port), handler)
    except OSError:
        server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), handler)
    print(f'http://127.0.0.1:{server.server_address[1]}/', flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == '__main__':
    main()
