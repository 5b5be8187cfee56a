#!/usr/bin/env python3
"""Serves the built site as a good static host does, with Python's standard library alone.

Each file goes out compressed when the browser takes it and `make web` wrote the compressed
copy beside it (brotli `.br` first, then gzip `.gz`), with the headers that let a browser keep
it: files whose names carry their content's hash may be kept for a year unchanged; the rest
(the page, the service worker, the manifest, the icons) are asked after on every visit and
answered "304 Not Modified" while they stand. docs/hosting.md gives the same rules for other
servers.

Usage: serve.py SITE_DIR [--port N] [--bind ADDRESS] [--quiet]
Port 0 takes any free port; the first line printed names the address served.
"""
import argparse
import email.utils
import http.server
import os
import re
import sys
import urllib.parse

TYPES = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.css': 'text/css; charset=utf-8',
    '.json': 'application/manifest+json',
    '.wasm': 'application/wasm',
    '.data': 'application/octet-stream',
    '.png': 'image/png',
    '.svg': 'image/svg+xml',
    '.txt': 'text/plain; charset=utf-8',
}
# The compressed copies in the order they are preferred, by the name the browser asks for.
ENCODINGS = (('br', '.br'), ('gzip', '.gz'))
# page.3f2a9c41d07b.js: twelve hex digits of the content's hash before the extension.
HASHED = re.compile(r'\.[0-9a-f]{12}\.[a-z0-9]+$')
KEEP_FOR_A_YEAR = 'public, max-age=31536000, immutable'
ASK_EVERY_TIME = 'no-cache'


def accepted(header):
    """The content codings an Accept-Encoding header allows, with their weights."""
    weights = {}
    for part in (header or '').split(','):
        fields = part.strip().split(';')
        coding = fields[0].strip().lower()
        if not coding:
            continue
        weight = 1.0
        for field in fields[1:]:
            name, _, value = field.strip().partition('=')
            if name.strip() == 'q':
                try:
                    weight = float(value)
                except ValueError:
                    weight = 0.0
        weights[coding] = weight
    return weights


def choose_encoding(header, path):
    """The best compressed copy of `path` that the browser takes: (coding, file) or None."""
    weights = accepted(header)
    best = None
    for coding, suffix in ENCODINGS:
        weight = weights.get(coding, weights.get('*', 0.0))
        if weight > 0 and os.path.isfile(path + suffix):
            if best is None or weight > best[0]:
                best = (weight, coding, path + suffix)
    return best and best[1:]


class SiteHandler(http.server.BaseHTTPRequestHandler):
    protocol_version = 'HTTP/1.1'
    server_version = 'mathdrift-serve'
    site = '.'
    quiet = False

    def do_GET(self):
        self.answer(send_body=True)

    def do_HEAD(self):
        self.answer(send_body=False)

    def log_message(self, format, *args):  # noqa: A002 (the base class's name)
        if not self.quiet:
            super().log_message(format, *args)

    def log_request(self, code='-', size='-'):
        # Each answer is logged once it is known what went out (answer below): its status, the
        # bytes of its body and their coding.
        if isinstance(code, int) and code >= 400:
            super().log_request(code, size)

    def log_answer(self, code, size, coding):
        self.log_message('"%s" %d %d %s', self.requestline, code, size, coding or 'identity')

    def resolve(self):
        """The file the request names inside the site, or None."""
        name = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        if name.endswith('/'):
            name += 'index.html'
        parts = [p for p in name.split('/') if p]
        if any(p in ('.', '..') or p.startswith('.') for p in parts):
            return None
        path = os.path.join(self.site, *parts)
        root = os.path.realpath(self.site)
        if not os.path.realpath(path).startswith(root + os.sep) or not os.path.isfile(path):
            return None
        return path

    def answer(self, send_body):
        path = self.resolve()
        if path is None:
            self.send_error(404)
            return
        base = os.path.basename(path)
        chosen = choose_encoding(self.headers.get('Accept-Encoding'), path)
        coding, body_path = chosen if chosen else (None, path)
        stat = os.stat(body_path)
        # Tagged by the copy sent, so that a browser that takes another coding than before is
        # never told that the copy it holds is the one it would get.
        tag = '"%x-%x"' % (stat.st_mtime_ns, stat.st_size)

        unchanged = tag in self.if_none_match()
        self.send_response(304 if unchanged else 200)
        self.send_header('Content-Type',
                         TYPES.get(os.path.splitext(base)[1], 'application/octet-stream'))
        self.send_header('Cache-Control',
                         KEEP_FOR_A_YEAR if HASHED.search(base) else ASK_EVERY_TIME)
        self.send_header('Vary', 'Accept-Encoding')
        self.send_header('ETag', tag)
        self.send_header('Last-Modified', email.utils.formatdate(stat.st_mtime, usegmt=True))
        self.send_header('X-Content-Type-Options', 'nosniff')
        if unchanged:
            self.end_headers()
            self.log_answer(304, 0, coding)
            return
        if coding:
            self.send_header('Content-Encoding', coding)
        self.send_header('Content-Length', str(stat.st_size))
        self.end_headers()
        self.log_answer(200, stat.st_size if send_body else 0, coding)
        if send_body:
            with open(body_path, 'rb') as body:
                while True:
                    chunk = body.read(1 << 16)
                    if not chunk:
                        break
                    self.wfile.write(chunk)

    def if_none_match(self):
        return [t.strip() for t in (self.headers.get('If-None-Match') or '').split(',')]


def make_server(site, bind, port, quiet=False):
    handler = type('Handler', (SiteHandler,), {'site': os.path.abspath(site), 'quiet': quiet})
    return http.server.ThreadingHTTPServer((bind, port), handler)


def main():
    parser = argparse.ArgumentParser(description='Serves the built Mathdrift site.')
    parser.add_argument('site')
    parser.add_argument('--port', type=int, default=8080)
    parser.add_argument('--bind', default='127.0.0.1')
    parser.add_argument('--quiet', action='store_true', help='log no requests')
    options = parser.parse_args()
    if not os.path.isfile(os.path.join(options.site, 'index.html')):
        sys.exit(f'serve-web: no site in {options.site}; run make web first')
    try:
        server = make_server(options.site, options.bind, options.port, options.quiet)
    except OSError as error:
        sys.exit(f'serve-web: cannot serve on {options.bind}:{options.port}: {error.strerror}')
    host, port = server.server_address[:2]
    print(f'Mathdrift: http://{host}:{port}/  (Ctrl-C stops it)', flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()


if __name__ == '__main__':
    main()
