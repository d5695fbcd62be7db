#!/usr/bin/env python3
# The page's server on the files it may find: a precompressed copy with or without its plain file, a folder, a NUL.
import functools
import gzip
import http.client
import http.server
import os
import sys
import tempfile
import threading
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "web"))
from serve import PageHandler  # noqa: E402

PLAIN = b"var page = 1;\n" * 40


class QuietHandler(PageHandler):
    def log_message(self, format, *args):
        pass


class ServeTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        root = cls.folder.name
        files = {"both.js": PLAIN, "both.js.gz": gzip.compress(PLAIN), "plain.js": PLAIN,
                 "copy_only.js.gz": gzip.compress(PLAIN), "folder.gz": gzip.compress(PLAIN)}
        for name, data in files.items():
            with open(os.path.join(root, name), "wb") as file:
                file.write(data)
        os.mkdir(os.path.join(root, "folder"))
        handler = functools.partial(QuietHandler, directory=root)
        cls.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        threading.Thread(target=cls.server.serve_forever, daemon=True).start()

    @classmethod
    def tearDownClass(cls):
        cls.server.shutdown()
        cls.server.server_close()
        cls.folder.cleanup()

    def get(self, path, headers):
        connection = http.client.HTTPConnection("127.0.0.1", self.server.server_address[1], timeout=10)
        try:
            # A request that the server drops without an answer fails here, as "the connection failed" on the page.
            connection.request("GET", path, headers=headers)
            answer = connection.getresponse()
            return answer.status, answer.getheader("Content-Encoding"), answer.getheader("X-Decoded-Length"), \
                answer.read()
        finally:
            connection.close()

    def test_every_request_gets_the_plain_file_its_copy_or_a_clear_404(self):
        gzip_too = {"Accept-Encoding": "gzip, deflate"}
        cases = [
            ("/both.js", gzip_too, 200, "gzip"),
            ("/both.js", {}, 200, None),
            ("/plain.js", gzip_too, 200, None),
            # A copy without its plain file stands for nothing.
            ("/copy_only.js", gzip_too, 404, None),
            ("/copy_only.js", {}, 404, None),
            # A folder is never answered with the copy beside it: it is sent on to its own address.
            ("/folder", gzip_too, 301, None),
            ("/both.js%00", gzip_too, 404, None),
            ("/plain.js%00", {}, 404, None),
        ]
        for path, headers, status, encoding in cases:
            with self.subTest(path=path, headers=headers):
                got_status, got_encoding, decoded_length, body = self.get(path, headers)
                self.assertEqual(got_status, status)
                self.assertEqual(got_encoding, encoding)
                if status == 200:
                    self.assertEqual(gzip.decompress(body) if encoding else body, PLAIN)
                if encoding:
                    self.assertEqual(decoded_length, str(len(PLAIN)))

    def test_an_unchanged_copy_is_not_sent_again(self):
        status, _, _, body = self.get("/both.js", {"Accept-Encoding": "gzip",
                                                   "If-Modified-Since": "Fri, 01 Jan 2100 00:00:00 GMT"})
        self.assertEqual(status, 304)
        self.assertEqual(body, b"")


if __name__ == "__main__":
    unittest.main()
