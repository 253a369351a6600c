#!/usr/bin/env python3
"""The two clients a ship's lab runs beside Castview during a cast.

  realtime-clients.py free-ports N
      prints N TCP ports of this computer that nobody listens on.
  realtime-clients.py read-scans PORT OUT
      connects to Castview's converted-data port as soon as it listens and
      copies every line it sends into OUT, until Castview closes the stream.
  realtime-clients.py fire-bottle COMMAND_PORT STATUS_PORT BOTTLE
      connects to the remote bottle-fire server, waits until its status says
      firing is enabled (the cast is being archived), fires BOTTLE and waits
      until the status counts it as fired.

Each gives up (exit code 1, the reason on standard error) after the limit
given by TW_DEMO_CLIENT_SECONDS (default 300).
"""
import os
import re
import signal
import socket
import sys
import time

LIMIT = float(os.environ.get("TW_DEMO_CLIENT_SECONDS", "300"))
DEADLINE = time.monotonic() + LIMIT


def fail(reason):
    print(f"{os.path.basename(sys.argv[0])} {sys.argv[1]}: {reason}", file=sys.stderr)
    sys.exit(1)


def left():
    remaining = DEADLINE - time.monotonic()
    if remaining <= 0:
        fail(f"nothing more came within {LIMIT:.0f} s")
    return remaining


def connect_when_listening(port):
    while True:
        try:
            return socket.create_connection(("127.0.0.1", port), timeout=left())
        except ConnectionRefusedError:
            time.sleep(0.01)  # soon after Castview listens: its cast starts at once
        except OSError as error:
            fail(f"cannot connect to port {port}: {error}")


def free_ports(count):
    # Held together so that the system hands out different ones.
    held = []
    for _ in range(count):
        s = socket.socket()
        s.bind(("127.0.0.1", 0))
        held.append(s)
    print(" ".join(str(s.getsockname()[1]) for s in held))
    for s in held:
        s.close()


def read_scans(port, out_path):
    stream = connect_when_listening(port)
    # Written under a temporary name and renamed once the stream has ended:
    # the copy is whole or absent, whatever stops the client.
    temporary = out_path + ".partial"
    lines = 0
    try:
        with open(temporary, "wb") as out:
            while True:
                stream.settimeout(left())
                try:
                    data = stream.recv(65536)
                except socket.timeout:
                    fail(f"nothing more came within {LIMIT:.0f} s")
                except ConnectionResetError:
                    break
                if not data:
                    break
                out.write(data)
                lines += data.count(b"\n")
        os.replace(temporary, out_path)
    except BaseException:
        if os.path.exists(temporary):
            os.remove(temporary)
        raise
    print(f"read {lines} lines from port {port} into {out_path}")


class Status:
    """The status documents of the bottle-fire server, as they come."""

    def __init__(self, stream):
        self.stream = stream
        self.pending = b""

    def next(self):
        while b"</Status>" not in self.pending:
            self.stream.settimeout(left())
            try:
                data = self.stream.recv(4096)
            except socket.timeout:
                fail(f"no status within {LIMIT:.0f} s")
            if not data:
                fail("the bottle-fire server closed its status stream")
            self.pending += data
        end = self.pending.index(b"</Status>") + len(b"</Status>")
        document, self.pending = self.pending[:end].decode("latin-1"), self.pending[end:]
        return document


def field(document, name):
    match = re.search(rf"<{name}>([^<]*)", document)
    return match.group(1) if match else ""


def fire_bottle(command_port, status_port, bottle):
    commands = connect_when_listening(command_port)
    status = Status(connect_when_listening(status_port))
    while field(document := status.next(), "FiringEnabled") != "1":
        pass
    fired_before = int(field(document, "NumberOfBottlesFired") or 0)
    commands.sendall(f"<FireBottle>{bottle}</FireBottle>\r\n".encode())
    while int(field(document := status.next(), "NumberOfBottlesFired") or 0) <= fired_before:
        pass
    print(f"fired bottle {bottle}; the server says: {field(document, 'BottleFireSequence')}")
    commands.close()


def main():
    # A stop (the step's clean-up) ends the client as a failure would, so
    # that what it was writing is taken away.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    if len(sys.argv) >= 3 and sys.argv[1] == "free-ports":
        free_ports(int(sys.argv[2]))
    elif len(sys.argv) == 4 and sys.argv[1] == "read-scans":
        read_scans(int(sys.argv[2]), sys.argv[3])
    elif len(sys.argv) == 5 and sys.argv[1] == "fire-bottle":
        fire_bottle(int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]))
    else:
        print(__doc__, file=sys.stderr)
        sys.exit(2)


if __name__ == "__main__":
    main()
