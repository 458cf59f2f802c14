#!/usr/bin/python3
"""Serves the page on this machine only (127.0.0.1) and prints its address. Files go out
gzip-compressed to a browser that takes it, as a web server in front of the game would send
them.

usage: serve.py PAGE_DIR [PORT]   (PORT 0: any free port; missing: 8360, or any free one)
"""
import email.utils
import functools
import gzip
import http.server
import os
import sys


class PageHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      '.wasm': 'application/wasm', '.webmanifest': 'application/manifest+json',
                      '.js': 'text/javascript', '.data': 'application/octet-stream'}
    packed = {}  # path -> (modification time, gzip bytes)

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, 'index.html')
        if 'gzip' not in self.headers.get('Accept-Encoding', '') or not os.path.isfile(path):
            return super().send_head()
        when = os.path.getmtime(path)
        stamp = email.utils.formatdate(int(when), usegmt=True)
        # Asked again with the date it had (the service worker keeping what the page loaded):
        # nothing changed, nothing sent.
        if self.headers.get('If-Modified-Since') == stamp:
            self.send_response(304)
            self.end_headers()
            return None
        if self.packed.get(path, (None,))[0] != when:
            with open(path, 'rb') as f:
                self.packed[path] = (when, gzip.compress(f.read(), 6))
        body = self.packed[path][1]
        self.send_response(200)
        self.send_header('Content-Type', self.guess_type(path))
        self.send_header('Content-Encoding', 'gzip')
        self.send_header('Content-Length', str(len(body)))
        self.send_header('Last-Modified', stamp)
        self.send_header('Cache-Control', 'no-cache')
        self.end_headers()
        return _Body(body)

    def log_message(self, *args):
        pass


class _Body:
    """The compressed file as send_head's caller reads it."""
    def __init__(self, data):
        self.data = data

    def read(self, *args):
        data, self.data = self.data, b''
        return data

    def close(self):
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
