#!/usr/bin/python3
"""A small game server for the tests: pairs a host and a joiner by a number code and
passes lines between them.

It listens on a free loopback port and reports on standard output, one event a line:
    port N               once, when it is ready
    connect ID           a client connected (IDs count from 1)
    recv ID HEX          a line received from ID, without its LF, as hexadecimal
    sent ID              the bytes of a "repeat" have all been written to ID
    close ID             the client's connection ended
Standard input takes control lines:
    inject ID HEX        write these raw bytes to client ID
    repeat ID COUNT HEX  write these raw bytes COUNT times to client ID, from a thread of
                         their own: an endless line, a flood of lines
    stall ID             stop reading client ID's lines, as a server that is stuck does
    resume ID            read them again
    drop ID              close client ID's connection, as a server that goes away does
End of input stops the server.
"""

import random
import socket
import socketserver
import sys
import threading

lock = threading.Lock()
games = {}          # code -> Game
clients = {}        # id -> Client
next_id = [1]


def report(text):
    with lock:
        sys.stdout.write(text + "\n")
        sys.stdout.flush()


class Game:
    def __init__(self, code, host):
        self.code = code
        self.host = host
        self.joiner = None

    def other(self, client):
        return self.joiner if client is self.host else self.host


class Client:
    def __init__(self, ident, sock):
        self.ident = ident
        self.sock = sock
        self.game = None
        self.awaiting_name = False
        self.send_lock = threading.Lock()
        self.reading = threading.Event()
        self.reading.set()

    def send(self, text):
        data = text if isinstance(text, bytes) else text.encode("utf-8")
        self.send_raw(data + b"\r\n")

    def drop(self):
        # The handler's read then ends, and the socket is closed behind it.
        try:
            self.sock.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass

    def send_raw(self, data):
        with self.send_lock:
            try:
                self.sock.sendall(data)
                return True
            except OSError:
                return False

    def repeat(self, data, count):
        chunk_count = max(1, 65536 // len(data))
        left = count
        while left > 0:
            n = min(left, chunk_count)
            if not self.send_raw(data * n):
                break
            left -= n
        report(f"sent {self.ident}")


def leave_game(client):
    """Ends the client's game; returns the other player, if any."""
    game = client.game
    if game is None:
        return None
    games.pop(game.code, None)
    other = game.other(client)
    client.game = None
    if other is not None:
        other.game = None
    return other


def handle_line(client, line):
    if client.awaiting_name:
        client.awaiting_name = False
        name = line.decode("utf-8", "replace")
        client.send(f"message|You are logged in as {name}.|Login")
    elif line.startswith(b"send"):
        game = client.game
        other = game.other(client) if game else None
        if other is not None:
            other.send(line[4:].lstrip(b" "))
    elif line == b"new":
        with lock:
            leave_game(client)
            code = str(random.randint(1000, 9999))
            while code in games:
                code = str(random.randint(1000, 9999))
            games[code] = client.game = Game(code, client)
    elif line.startswith(b"join "):
        code = line[5:].decode("utf-8", "replace")
        with lock:
            game = games.get(code)
            ok = game is not None and game.joiner is None and game.host is not client
            if ok:
                game.joiner = client
                client.game = game
        if ok:
            game.host.send("joined")
        else:
            client.send("speak|There is no game with that code.")
    elif line == b"code":
        game = client.game
        if game is None:
            client.send("speak|You have no game open.")
        else:
            client.send(f"speak|Your game code is {game.code}.")
    elif line == b"quit":
        with lock:
            other = leave_game(client)
        if other is not None:
            other.send("quit")
        client.send("mainmenu")
    elif line == b"login":
        client.awaiting_name = True
        client.send("ask|What is your name?")


class Handler(socketserver.StreamRequestHandler):
    def handle(self):
        with lock:
            ident = next_id[0]
            next_id[0] += 1
            client = clients[ident] = Client(ident, self.request)
        report(f"connect {ident}")
        first = True
        while True:
            client.reading.wait()
            raw = self.rfile.readline()
            if not raw:
                break
            line = raw[:-1] if raw.endswith(b"\n") else raw
            report(f"recv {ident} {line.hex()}")
            if first:
                first = False  # the identifier line
                continue
            handle_line(client, line)
        with lock:
            other = leave_game(client)
            clients.pop(ident, None)
        if other is not None:
            other.send("quit")
        report(f"close {ident}")


class Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    server = Server(("127.0.0.1", 0), Handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    report(f"port {server.server_address[1]}")
    for control in sys.stdin:
        parts = control.split()
        if len(parts) < 2:
            continue
        with lock:
            client = clients.get(int(parts[1]))
        if client is None:
            continue
        if len(parts) == 3 and parts[0] == "inject":
            client.send_raw(bytes.fromhex(parts[2]))
        elif len(parts) == 4 and parts[0] == "repeat":
            threading.Thread(target=client.repeat, args=(bytes.fromhex(parts[3]), int(parts[2])),
                             daemon=True).start()
        elif len(parts) == 2 and parts[0] == "stall":
            client.reading.clear()
        elif len(parts) == 2 and parts[0] == "resume":
            client.reading.set()
        elif len(parts) == 2 and parts[0] == "drop":
            client.reading.set()
            client.drop()
    server.shutdown()


if __name__ == "__main__":
    main()
