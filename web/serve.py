#!/usr/bin/env python3
# Serves the page: a file's precompressed copy to browsers that take gzip, and every answer revalidated from the cache.
import argparse
import email.utils
import functools
import http.server
import os


class PageHandler(http.server.SimpleHTTPRequestHandler):
    """A static handler that sends NAME.gz for NAME, when it lies beside it, with its encoding."""

    def end_headers(self):
        # The browser keeps what it got and asks each visit whether it changed: a repeat visit moves a few hundred bytes.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def unchanged_since(self, mtime):
        try:
            since = email.utils.parsedate_to_datetime(self.headers["If-Modified-Since"])
        except (TypeError, ValueError):
            return False
        return since.tzinfo is not None and since.timestamp() >= int(mtime)

    def send_head(self):
        try:
            return self.send_copy_or_plain_head()
        except ValueError:
            # A NUL byte in the path names no file, but the file functions raise on it rather than say so.
            self.send_error(http.HTTPStatus.NOT_FOUND, "File not found")
            return None

    def send_copy_or_plain_head(self):
        path = self.translate_path(self.path)
        compressed = path + ".gz"
        # The copy stands for its plain file: without that file there is nothing it stands for, and the plain
        # handler answers (the file, or a clear 404), as it does for a copy that cannot be read.
        if ("gzip" not in self.headers.get("Accept-Encoding", "") or not os.path.isfile(compressed)
                or not os.path.isfile(path)):
            return super().send_head()
        try:
            decoded_length = os.path.getsize(path)
            source = open(compressed, "rb")
        except OSError:
            return super().send_head()
        stat = os.fstat(source.fileno())
        modified = email.utils.formatdate(stat.st_mtime, usegmt=True)
        if self.unchanged_since(stat.st_mtime):
            source.close()
            self.send_response(http.HTTPStatus.NOT_MODIFIED)
            self.send_header("Vary", "Accept-Encoding")
            self.end_headers()
            return None
        self.send_response(http.HTTPStatus.OK)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(stat.st_size))
        # A compressed answer's length is not the length the page reads: its loading bar needs this one.
        self.send_header("X-Decoded-Length", str(decoded_length))
        self.send_header("Last-Modified", modified)
        self.send_header("Vary", "Accept-Encoding")
        self.end_headers()
        return source


def main():
    parser = argparse.ArgumentParser(description="Serves the page's folder on 127.0.0.1.")
    parser.add_argument("folder")
    parser.add_argument("port", type=int)
    arguments = parser.parse_args()
    handler = functools.partial(PageHandler, directory=arguments.folder)
    http.server.ThreadingHTTPServer(("127.0.0.1", arguments.port), handler).serve_forever()


if __name__ == "__main__":
    main()
