#!/usr/bin/env python3
"""A small FTP server for the update client's tests.

It serves one folder to one user on a free loopback port and prints "PORT <n>" once it listens.
A folder may carry fixed listings: its file ".mlsd" is sent verbatim as the answer to MLSD and
".list" as the answer to LIST, so that tests can present names and lines no real folder holds.
"""
import argparse
import os
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
from pyftpdlib.filesystems import FilesystemError
from pyftpdlib.servers import FTPServer


class TestHandler(FTPHandler):
    def _fixed_listing(self, path, name):
        fixed = os.path.join(path, name)
        if self.fs.isdir(path) and os.path.isfile(fixed):
            with open(fixed, "rb") as f:
                return f.read()
        return None

    def ftp_MLSD(self, path):
        fixed = self._fixed_listing(path, ".mlsd")
        if fixed is not None:
            self.push_dtp_data(fixed, cmd="MLSD")
            return path
        if not self.fs.isdir(path):
            self.respond("501 No such directory.")
            return None
        try:
            listing = sorted(self.run_as_current_user(self.fs.listdir, path))
        except (OSError, FilesystemError) as err:
            self.respond("550 %s." % err)
            return None
        perms = self.authorizer.get_perms(self.username)
        data = b"".join(self.fs.format_mlsx(path, listing, perms, self._current_facts))
        self.push_dtp_data(data, cmd="MLSD")
        return path

    def ftp_LIST(self, path):
        fixed = self._fixed_listing(path, ".list")
        if fixed is not None:
            self.push_dtp_data(fixed, cmd="LIST")
            return path
        return super().ftp_LIST(path)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--user", required=True)
    parser.add_argument("--password", required=True)
    parser.add_argument("--no-mlsd", action="store_true", help="refuse MLSD as an old server does")
    parser.add_argument("--rate", type=int, default=0, help="bytes per second sent on data connections")
    args = parser.parse_args()

    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, args.password, args.root, perm="elr")
    handler = TestHandler
    handler.authorizer = authorizer
    handler.banner = "Test server ready."
    handler.auth_failed_timeout = 0
    if args.no_mlsd:
        handler.proto_cmds = {k: v for k, v in FTPHandler.proto_cmds.items() if k not in ("MLSD", "MLST")}
    if args.rate > 0:
        dtp = ThrottledDTPHandler
        dtp.write_limit = args.rate
        dtp.read_limit = args.rate
        handler.dtp_handler = dtp
    import logging
    logging.basicConfig(level=logging.CRITICAL)
    server = FTPServer(("127.0.0.1", 0), handler)
    print("PORT %d" % server.socket.getsockname()[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
