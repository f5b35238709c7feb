#!/usr/bin/env python3
"""A stand-in X display that drops connections as an X server does while it
resets itself, and passes the others through to a real display.

    resetting_display.py REAL_DISPLAY DROPS READY_FILE

Listens on a free display number (an abstract socket, so no file is made),
drops the first DROPS connections at once (-1: every one) by resetting them,
and relays every later one to REAL_DISPLAY (":N"). Writes its own display
name into READY_FILE once it accepts connections. Runs until killed.
"""
import socket
import sys
import threading


def listen_on_a_free_display():
    for number in range(700, 800):
        server = socket.socket(socket.AF_UNIX)
        try:
            server.bind("\0/tmp/.X11-unix/X%d" % number)
        except OSError:
            server.close()
            continue
        server.listen(16)
        return server, number
    sys.exit("resetting_display.py: no free display number")


def relay(source, sink):
    try:
        while True:
            data = source.recv(65536)
            if not data:
                break
            sink.sendall(data)
    except OSError:
        pass
    finally:
        try:
            sink.shutdown(socket.SHUT_WR)
        except OSError:
            pass


def main():
    real, drops, ready_file = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    real_address = "\0/tmp/.X11-unix/X" + real.lstrip(":").split(".")[0]
    server, number = listen_on_a_free_display()
    with open(ready_file, "w") as ready:
        ready.write(":%d\n" % number)
    accepted = 0
    while True:
        client, _ = server.accept()
        accepted += 1
        if drops < 0 or accepted <= drops:
            # A zero linger makes close() send a reset, as the server does.
            client.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, b"\1\0\0\0\0\0\0\0")
            client.close()
            continue
        upstream = socket.socket(socket.AF_UNIX)
        upstream.connect(real_address)
        threading.Thread(target=relay, args=(client, upstream), daemon=True).start()
        threading.Thread(target=relay, args=(upstream, client), daemon=True).start()


if __name__ == "__main__":
    main()
