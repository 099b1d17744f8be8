"""A local SMTP server for the tests: listens on 127.0.0.1 on a free port, prints the port on
one line, and writes each message it receives as NNN.json into the folder given as argument.
Ends by itself after a while, so a lost test never leaves it behind."""
import asyncore
import email
import email.policy
import json
import os
import smtpd
import sys
import time


class Server(smtpd.SMTPServer):
    def __init__(self, folder):
        super().__init__(("127.0.0.1", 0), None, decode_data=False)
        self.folder = folder
        self.count = 0

    def process_message(self, peer, mailfrom, rcpttos, data, **kwargs):
        msg = email.message_from_bytes(data, policy=email.policy.default)
        record = {
            "mailfrom": mailfrom,
            "rcpttos": rcpttos,
            "raw": data.decode("ascii", errors="replace"),
            "headers": {k: str(v) for k, v in msg.items()},
            "body": msg.get_content(),
        }
        self.count += 1
        path = os.path.join(self.folder, "%03d.json" % self.count)
        with open(path + ".tmp", "w", encoding="utf-8") as f:
            json.dump(record, f)
        os.replace(path + ".tmp", path)
        return None


def main():
    server = Server(sys.argv[1])
    print(server.socket.getsockname()[1], flush=True)
    deadline = time.monotonic() + 120
    while time.monotonic() < deadline:
        asyncore.loop(timeout=0.2, count=1)


if __name__ == "__main__":
    main()
