#!/usr/bin/python3
# A mail server on loopback for the tests: listens on 127.0.0.1 at a free
# port, prints the port once it accepts connections, and writes every
# message it is given into FOLDER as N.eml (the bytes as received) with
# N.envelope (the sender, then each recipient, one a line). A recipient
# whose local part is "reject" is refused, as a real server refuses an
# unknown user. It stops when its standard input closes, or after a
# minute and a half at the latest.
import os
import socket
import sys
import threading

from aiosmtpd.controller import Controller


class Handler:
    def __init__(self, folder):
        self.folder = folder
        self.count = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.split("@")[0] == "reject":
            return "550 5.1.1 No such user here"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        base = os.path.join(self.folder, str(self.count))
        with open(base + ".envelope.tmp", "w") as out:
            out.write(envelope.mail_from + "\n")
            for recipient in envelope.rcpt_tos:
                out.write(recipient + "\n")
        with open(base + ".eml.tmp", "wb") as out:
            out.write(envelope.original_content)
        os.rename(base + ".envelope.tmp", base + ".envelope")
        os.rename(base + ".eml.tmp", base + ".eml")
        return "250 Message accepted"


def main():
    folder = sys.argv[1]
    probe = socket.socket()
    probe.bind(("127.0.0.1", 0))
    port = probe.getsockname()[1]
    probe.close()
    controller = Controller(Handler(folder), hostname="127.0.0.1", port=port)
    controller.start()
    print(port, flush=True)
    timer = threading.Timer(90, lambda: os._exit(0))
    timer.daemon = True
    timer.start()
    sys.stdin.read()
    controller.stop()


main()
