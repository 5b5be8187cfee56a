#!/usr/bin/env python3
"""`make serve-web` answers as a good static host does: the compressed copy the browser takes,
the right type, caching by name, revalidation, and nothing from outside the site.

Usage: serve-test.py SERVE_PY (MATHDRIFT_WEB_PORT picks the port; any free one when unset).
"""
import gzip
import http.client
import importlib.util
import os
import sys
import tempfile
import threading
import unittest

HASHED_WASM = 'mathdrift.0123456789ab.wasm'
HASHED_ICON = 'icon-32.0123456789ab.png'
WEEK_OLD_WASM = 'mathdrift.wasm'

# The site's files: their content, and whether make-site would write compressed copies.
FILES = {
    'index.html': (b'<!doctype html><title>page</title>' * 4, True),
    'sw.js': (b'self.addEventListener("fetch", () => {});' * 4, True),
    'manifest.json': (b'{"name": "Mathdrift"}' * 4, True),
    HASHED_WASM: (b'\0asm' + bytes(range(256)) * 8, True),
    WEEK_OLD_WASM: (b'\0asm old', False),
    HASHED_ICON: (b'\x89PNG not compressed again', False),
    '.hidden': (b'secret', False),
}


def load_server(path):
    # The test leaves no compiled copy of the server in the source tree.
    sys.dont_write_bytecode = True
    spec = importlib.util.spec_from_file_location('serve', path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


class ServeTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.TemporaryDirectory()
        root = cls.scratch.name
        cls.site = os.path.join(root, 'site')
        os.makedirs(os.path.join(cls.site, 'empty-folder'))
        with open(os.path.join(root, 'outside.txt'), 'wb') as f:
            f.write(b'not part of the site')
        os.symlink(os.path.join(root, 'outside.txt'), os.path.join(cls.site, 'link.txt'))
        # Stand-ins for the compressed copies: distinct bytes show which copy was sent.
        for name, (content, compressed) in FILES.items():
            with open(os.path.join(cls.site, name), 'wb') as f:
                f.write(content)
            if compressed:
                with open(os.path.join(cls.site, name + '.br'), 'wb') as f:
                    f.write(b'brotli of ' + name.encode())
                with open(os.path.join(cls.site, name + '.gz'), 'wb') as f:
                    f.write(gzip.compress(content, mtime=0))
        serve = load_server(SERVE_PY)
        cls.server = serve.make_server(cls.site, '127.0.0.1',
                                       int(os.environ.get('MATHDRIFT_WEB_PORT', '0')), quiet=True)
        cls.thread = threading.Thread(target=cls.server.serve_forever, daemon=True)
        cls.thread.start()

    @classmethod
    def tearDownClass(cls):
        cls.server.shutdown()
        cls.server.server_close()
        cls.scratch.cleanup()

    def request(self, path, headers=None, method='GET'):
        connection = http.client.HTTPConnection(*self.server.server_address[:2], timeout=10)
        try:
            connection.request(method, path, headers=headers or {})
            response = connection.getresponse()
            return response, response.read()
        finally:
            connection.close()

    def body_of(self, name, coding):
        suffix = {'br': '.br', 'gzip': '.gz', None: ''}[coding]
        with open(os.path.join(self.site, name + suffix), 'rb') as f:
            return f.read()

    def test_sends_the_best_copy_the_browser_takes_with_its_type_and_caching(self):
        html, js = 'text/html; charset=utf-8', 'text/javascript; charset=utf-8'
        ask, year = 'no-cache', 'public, max-age=31536000, immutable'
        cases = [
            # path, Accept-Encoding, the file, the coding sent, type, caching
            ('/', 'gzip, deflate, br', 'index.html', 'br', html, ask),
            ('/index.html', 'gzip, deflate', 'index.html', 'gzip', html, ask),
            ('/index.html', None, 'index.html', None, html, ask),
            ('/index.html?visit=2', 'br', 'index.html', 'br', html, ask),
            ('/sw.js', 'br', 'sw.js', 'br', js, ask),
            ('/manifest.json', 'gzip', 'manifest.json', 'gzip', 'application/manifest+json', ask),
            ('/' + HASHED_WASM, 'gzip, br', HASHED_WASM, 'br', 'application/wasm', year),
            ('/' + HASHED_WASM, 'br;q=0, gzip', HASHED_WASM, 'gzip', 'application/wasm', year),
            ('/' + HASHED_WASM, 'br;q=0.5, gzip;q=0.9', HASHED_WASM, 'gzip', 'application/wasm',
             year),
            ('/' + HASHED_WASM, 'BR', HASHED_WASM, 'br', 'application/wasm', year),
            ('/' + HASHED_WASM, '*', HASHED_WASM, 'br', 'application/wasm', year),
            ('/' + HASHED_WASM, 'identity', HASHED_WASM, None, 'application/wasm', year),
            # No compressed copy: the file as it is. A name without a hash is asked after.
            ('/' + HASHED_ICON, 'gzip, br', HASHED_ICON, None, 'image/png', year),
            ('/' + WEEK_OLD_WASM, 'br', WEEK_OLD_WASM, None, 'application/wasm', ask),
        ]
        for path, accept, name, coding, kind, caching in cases:
            with self.subTest(path=path, accept=accept):
                response, body = self.request(path, {'Accept-Encoding': accept} if accept else {})
                self.assertEqual(response.status, 200)
                self.assertEqual(body, self.body_of(name, coding))
                self.assertEqual(response.getheader('Content-Encoding'), coding)
                self.assertEqual(response.getheader('Content-Type'), kind)
                self.assertEqual(response.getheader('Cache-Control'), caching)
                self.assertEqual(response.getheader('Vary'), 'Accept-Encoding')
                self.assertEqual(int(response.getheader('Content-Length')), len(body))
                self.assertEqual(response.getheader('X-Content-Type-Options'), 'nosniff')

    def test_finds_nothing_outside_the_site_or_hidden_in_it(self):
        for path in ['/missing.js', '/../outside.txt', '/%2e%2e/outside.txt', '/link.txt',
                     '/.hidden', '/empty-folder/', '/empty-folder', '/index.html/x']:
            with self.subTest(path=path):
                response, _ = self.request(path)
                self.assertEqual(response.status, 404)

    def test_head_tells_what_get_would_send(self):
        response, body = self.request('/', {'Accept-Encoding': 'br'}, method='HEAD')
        self.assertEqual(response.status, 200)
        self.assertEqual(body, b'')
        self.assertEqual(int(response.getheader('Content-Length')),
                         len(self.body_of('index.html', 'br')))
        self.assertEqual(response.getheader('Content-Encoding'), 'br')

    def test_a_copy_the_browser_holds_is_answered_not_modified(self):
        first, _ = self.request('/sw.js', {'Accept-Encoding': 'br'})
        tag = first.getheader('ETag')
        again, body = self.request('/sw.js', {'Accept-Encoding': 'br', 'If-None-Match': tag})
        self.assertEqual(again.status, 304)
        self.assertEqual(body, b'')
        self.assertEqual(again.getheader('ETag'), tag)
        self.assertEqual(again.getheader('Cache-Control'), 'no-cache')
        # The tag names the brotli copy: a browser that now takes none gets the file itself.
        plain, body = self.request('/sw.js', {'If-None-Match': tag})
        self.assertEqual(plain.status, 200)
        self.assertEqual(body, self.body_of('sw.js', None))
        self.assertNotEqual(plain.getheader('ETag'), tag)

    def test_keeps_a_connection_for_several_requests(self):
        connection = http.client.HTTPConnection(*self.server.server_address[:2], timeout=10)
        try:
            for path in ['/', '/sw.js', '/' + HASHED_WASM]:
                connection.request('GET', path, headers={'Accept-Encoding': 'br'})
                response = connection.getresponse()
                response.read()
                self.assertEqual(response.status, 200, path)
                self.assertEqual(response.version, 11)
        finally:
            connection.close()


if __name__ == '__main__':
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    SERVE_PY = sys.argv.pop()
    unittest.main(verbosity=2)
