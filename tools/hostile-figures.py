#!/usr/bin/env python3
"""Figures of a hostile client against morvex-server: memory and service under the attacks the
server's limits are meant to stop. Run it against two builds (before and after a change) on the
same machine and compare.

    tools/hostile-figures.py build/default/src/server/morvex-server [--only flat,stream,...]

Each attack runs against a fresh server over a fresh demo database (its own temporary folder);
the server's peak resident memory (VmHWM) is read from /proc before and after. Attacks:

  flat      one 10 MB request holding five million one-digit numbers
  stream    a 256 MiB text pulled in more_blob chunks for a 100-character parameter (10 characters
            in the row, the rest in chunks of 32,736 bytes)
  commands  1,000 commands on one connection, each executed with a stock-list result left open;
            then how many of those results the server still holds
  prepares  200,000 prepares on one connection without closing any, then 200,000 prepare and
            command_close pairs: time of each
  flood     1,100 idle connections from 127.0.0.2, then a client from 127.0.0.1 logs in and calls
  drip      20 connections sending one byte a second: how long the server keeps them
  mail      request-form mails sent as fast as one connection can for 5 s: rows and file growth
  search    the server's CPU time per call of crafted searches ("OY" through Dravik: more matches
            than the row cap, a word too short for the index; "1" through OrvexdeAra) against a
            normal stock search, each answer read to its last batch
  pipeline  small requests pipelined for 8 s on one and on four connections, replies never read
  refs      a 1 MiB request: one object with a 1 MB picture and 2,000 references to it, sent to
            DSServerModuleCreate (any object) and BalonGetir (a session record), no login
  held      64 connections from 64 addresses, each leaving 16 stock-list results unread
  slots     bare connections from 59 addresses (8 x 64, then 51 x 1) fill every place; a client
            from another address then logs in and calls
  bare      a bare handshake (default idle time-out), and a connection sending an empty message
            every 2 s after connect (idle time-out 5 s): how long the server keeps each
  race      30 s of BAYI0 guessing the numbers of BAYI3's next orders and basket lines: hits
  balance   BakiyeDegistir beyond the quantity dialog's range and on a prepared order
  diskfull  10 s of basket adds while the server's files may not grow: failures, leaks, log lines
  session-guess    passwords guessed through session records (BalonGetir) for 5 s from an
                   address already blocked at connect; whether an unknown computer and a wrong
                   password get different texts
  rotate           wrong passwords for one user from rotating 127.0.x.y addresses for 5 s; then
                   whether a blocked address is let in after 4,096 others failed once
  staff-passwords  a staff user reads every other user's details (MobilCariBilgisiGetir) and logs
                   in with the passwords it finds
  foreign-prices   StokAraTelvo, Dravik, MobilStokara, MobilStokaraAdimli priced for account 4 on
                   connections without a login
  documents        the document list and documents 1-10 without a login
  forms            request forms from 100 addresses at once for 3 s, then a logged-in dealer's
  logouts          CikisGonder as fast as one connection can for 5 s, then on 200 fresh connections
"""

import argparse
import json
import os
import re
import resource
import signal
import socket
import sqlite3
import struct
import subprocess
import sys
import tempfile
import threading
import time

CREDENTIALS = {"DSAuthenticationUser": "BAYI0", "DSAuthenticationPassword": "1234"}


def peak_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        return int(re.search(r"VmHWM:\s+(\d+) kB", f.read()).group(1))


def rss_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        return int(re.search(r"VmRSS:\s+(\d+) kB", f.read()).group(1))


class Server:
    def __init__(self, binary, folder, extra=()):
        self.db = os.path.join(folder, "demo.db")
        if not os.path.exists(self.db):
            subprocess.run([binary, "--init-demo", self.db, "--stock", "6000"], check=True,
                           stdout=subprocess.DEVNULL)
        # Started with the usual default of 1,024 open files, as a service would be.
        hard = resource.getrlimit(resource.RLIMIT_NOFILE)[1]
        self.process = subprocess.Popen([binary, "--db", self.db, "--port", "0", *extra],
                                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
                                        preexec_fn=lambda: resource.setrlimit(resource.RLIMIT_NOFILE,
                                                                              (min(1024, hard), hard)))
        line = self.process.stdout.readline()
        self.port = int(re.search(r":(\d+) ", line).group(1))

    def peak(self):
        return peak_kib(self.process.pid)

    def alive(self):
        return self.process.poll() is None

    def stop(self):
        self.process.kill()
        self.process.wait()


def read_message(sock):
    """One message: JSON text with inline raw blocks ({"data":[N,<bytes>]}); an error reply
    leaves its outer object open."""
    out = bytearray()
    depth = 0
    in_string = False
    escaped = False
    error = None
    while True:
        b = sock.recv(1)
        if not b:
            raise ConnectionError("closed")
        out += b
        c = b[0]
        if in_string:
            if escaped:
                escaped = False
            elif c == 0x5C:
                escaped = True
            elif c == 0x22:
                in_string = False
            continue
        if c == 0x22:
            in_string = True
        elif c == 0x7B:
            depth += 1
        elif c == 0x7D:
            depth -= 1
            if error is None:
                error = out.startswith(b'{"error"')
            if depth == 0 or (error and depth == 1 and out.endswith(b"}") and b'"message"' in out):
                return bytes(out)
        elif c == 0x5B and out.endswith(b'"data":['):
            count = bytearray()
            while True:
                d = sock.recv(1)
                out += d
                if d in (b",", b"]"):
                    break
                count += d
            n = abs(int(count.decode().strip())) if d == b"," else 0
            while n:
                chunk = sock.recv(min(n, 1 << 16))
                if not chunk:
                    raise ConnectionError("closed")
                out += chunk
                n -= len(chunk)


def open_client(port, properties=CREDENTIALS, source="127.0.0.1"):
    sock = socket.create_connection(("127.0.0.1", port), timeout=30, source_address=(source, 0))
    sock.sendall(b"\x05" * 5)
    if len(sock.recv(5)) != 5:
        raise ConnectionError("no handshake")
    props = ",".join(f'"{k}":"{v}"' for k, v in properties.items())
    sock.sendall(('{"method":"connect","params":[{' + props + '}]}').encode())
    reply = read_message(sock)
    if not reply.startswith(b'{"result"'):
        raise ConnectionError(reply.decode(errors="replace"))
    return sock


def text_field(s):
    data = s.encode("latin-1")
    if len(data) <= 31:
        return bytes([0x20 | len(data)]) + data
    return bytes([0x10, len(data) >> 8, len(data) & 0xFF]) + data


def int_field(v):
    if v == 0:
        return b"\x60"
    mag = abs(v).to_bytes(8, "big").lstrip(b"\x00")
    return bytes([0x20 | len(mag) | (0x40 if v >= 0 else 0)]) + mag


def data_block(row):
    return b'{"data":[' + str(len(row)).encode() + b"," + row + b"]}"


def prepare(sock, method):
    sock.sendall(('{"method":"prepare","params":[-1,false,"DataSnap.ServerMethod","TServerMethods1.'
                  + method + '"]}').encode())
    reply = read_message(sock)
    m = re.match(rb'\{"result":\[\{"handle":\[(\d+)\]', reply)
    if not m:
        raise RuntimeError(reply[:200].decode(errors="replace"))
    return int(m.group(1))


def execute(sock, handle, row):
    sock.sendall(b'{"method":"execute","params":[{"handle":[' + str(handle).encode() + b"]},"
                 + data_block(row) + b"]}")


def peak_growth_of(server, before):
    """The server's peak memory before the attack and now."""
    after = server.peak()
    return f"peak {before // 1024} -> {after // 1024} MiB (+{(after - before) // 1024} MiB)"


def peak_growth(server, before):
    """Stops the server and tells its peak memory before the attack and at its end."""
    growth = peak_growth_of(server, before)
    server.stop()
    return growth


def attack_flat(binary, folder):
    server = Server(binary, folder)
    before = server.peak()
    request = b'{"method":"execute","params":[' + b",".join([b"1"] * 5_000_000) + b"]}"
    sock = socket.create_connection(("127.0.0.1", server.port))
    start = time.time()
    try:
        sock.sendall(request)
        sock.settimeout(60)
        answer = sock.recv(200)
    except OSError as e:
        answer = str(e).encode()
    elapsed = time.time() - start
    time.sleep(0.5)
    growth = peak_growth(server, before)
    return (f"flat array: {growth}, "
            f"answer after {elapsed:.1f} s: {answer[:80]!r}")


def attack_stream(binary, folder):
    server = Server(binary, folder)
    before = server.peak()
    sock = open_client(server.port)
    handle = prepare(sock, "OrvexdeAra")
    # A short first part, so that the server must ask for the rest.
    first = b"x" * 10
    # Header 0x50: a stream/string segment with more to follow.
    execute(sock, handle, bytes([0x50, len(first) >> 8, len(first) & 0xFF]) + first + b"\xC0")
    sent = len(first)
    chunk = b"x" * 32736
    target = 256 * 1024 * 1024
    answer = b""
    start = time.time()
    try:
        while True:
            message = read_message(sock)
            if not message.startswith(b'{"more_blob"'):
                answer = message
                break
            last = sent + len(chunk) >= target
            count = (-len(chunk) if last else len(chunk))
            sock.sendall(b'{"data":[' + str(count).encode().ljust(9) + b"," + chunk + b"]}")
            sent += len(chunk)
    except (OSError, ConnectionError) as e:
        answer = str(e).encode()
    elapsed = time.time() - start
    try:
        prepare(sock, "EchoString")
        goes_on = "the connection goes on"
    except (OSError, ConnectionError, RuntimeError):
        goes_on = "the connection is closed"
    growth = peak_growth(server, before)
    return (f"streamed text: {sent:,} bytes sent before the answer ({elapsed:.1f} s), "
            f"{growth}, {goes_on}: {answer[:110]!r}")


def attack_commands(binary, folder):
    server = Server(binary, folder)
    before = server.peak()
    sock = open_client(server.port)
    accepted = refused = 0
    handles = []
    start = time.time()
    for i in range(1000):
        try:
            handle = prepare(sock, "StokAra")
        except RuntimeError:
            refused += 1
            continue
        # StokAra(kod, carino, satici): every item of the account's price list.
        execute(sock, handle, text_field("A") + text_field("3") + int_field(0) + b"\xC0")
        reply = read_message(sock)
        if reply.startswith(b'{"error"'):
            refused += 1
            continue
        read_message(sock)  # the first batch; the rest stays on the server
        accepted += 1
        handles.append(handle)
    elapsed = time.time() - start
    growth = peak_growth_of(server, before)
    # A result the server still holds answers next with its second batch.
    held = 0
    for handle in handles:
        sock.sendall(b'{"method":"next","params":[1,0,' + str(handle).encode() + b"]}")
        held += read_message(sock).startswith(b'{"data"')
    server.stop()
    return (f"1,000 commands with results: {accepted} accepted, {refused} refused in {elapsed:.1f} s, "
            f"{held} results still held at the end; {growth}")


def count_replies(sock, expected):
    """Reads until `expected` replies have arrived (prepare answers: results or errors)."""
    seen = bytearray()
    results = errors = 0
    while results + errors < expected:
        chunk = sock.recv(1 << 20)
        if not chunk:
            raise ConnectionError("closed")
        seen += chunk
        results = seen.count(b'{"result"')
        errors = seen.count(b'{"error"')
    return results, errors


def attack_prepares(binary, folder, count=200_000, batch=500):
    server = Server(binary, folder)
    sock = open_client(server.port)
    prepare_new = (b'{"method":"prepare","params":[-1,false,"DataSnap.ServerMethod",'
                   b'"TServerMethods1.EchoString"]}')
    # Requests go in batches, their answers read after each batch, so that the figure is the
    # server's and not the round trips'.
    start = time.time()
    accepted = refused = 0
    for _ in range(count // batch):
        sock.sendall(prepare_new * batch)
        results, errors = count_replies(sock, batch)
        accepted += results
        refused += errors
    unclosed = time.time() - start
    sock.close()
    sock = open_client(server.port)
    # On a fresh connection the lowest free handle is 0, so every pair prepares and closes it.
    pair = prepare_new + b'{"method":"command_close","params":[0]}'
    start = time.time()
    for _ in range(count // batch):
        sock.sendall(pair * batch)
        count_replies(sock, batch)
    closed = time.time() - start
    server.stop()
    return (f"{count:,} prepares without closing: {accepted} accepted, {refused} refused in {unclosed:.1f} s; "
            f"{count:,} prepare and close pairs in {closed:.1f} s")


def attack_flood(binary, folder):
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))
    server = Server(binary, folder)
    flood = []
    for _ in range(1100):
        try:
            flood.append(socket.create_connection(("127.0.0.1", server.port), timeout=2,
                                                  source_address=("127.0.0.2", 0)))
        except OSError:
            break
    time.sleep(1)
    start = time.time()
    try:
        sock = open_client(server.port)
        sock.settimeout(10)
        handle = prepare(sock, "BuyukGetir")
        execute(sock, handle, text_field("DEMO-BAYI0") + b"\xC0")
        ok = read_message(sock).startswith(b'{"result"')
        outcome = f"legitimate client served: {ok} in {time.time() - start:.2f} s"
    except (OSError, ConnectionError, RuntimeError) as e:
        outcome = f"legitimate client failed after {time.time() - start:.2f} s: {e}"
    still_open = 0
    for s in flood:
        s.setblocking(False)
        try:
            still_open += s.recv(1) != b""
        except BlockingIOError:
            still_open += 1
        except OSError:
            pass
    for s in flood:
        s.close()
    server.stop()
    return f"flood of {len(flood)} connections ({still_open} left open by the server); {outcome}"


def attack_drip(binary, folder, seconds=75):
    server = Server(binary, folder)
    socks = [socket.create_connection(("127.0.0.1", server.port)) for _ in range(20)]
    request = b'{"method":"prepare","params":[-1,false,"DataSnap.ServerMethod","TServerMethods1.EchoString"]}'
    start = time.time()
    closed_at = [None] * len(socks)
    i = 0
    while time.time() - start < seconds and None in closed_at:
        for n, s in enumerate(socks):
            if closed_at[n] is not None:
                continue
            try:
                s.sendall(request[i % len(request):i % len(request) + 1])
            except OSError:
                closed_at[n] = time.time() - start
        i += 1
        time.sleep(1)
    server.stop()
    open_count = sum(c is None for c in closed_at)
    closed = [c for c in closed_at if c is not None]
    return (f"slow drip: {open_count} of 20 still open after {seconds} s"
            + (f"; closed after {min(closed):.0f}-{max(closed):.0f} s" if closed else ""))


def attack_mail(binary, folder, seconds=5):
    server = Server(binary, folder)
    size_before = os.path.getsize(server.db)
    sock = open_client(server.port, properties={})
    handle = prepare(sock, "MailGonserCari")
    row = text_field("YENI-PC") + b"".join(text_field("A" * 150) for _ in range(15)) + b"\xC0"
    sent = stored = refused = 0
    start = time.time()
    while time.time() - start < seconds:
        execute(sock, handle, row)
        reply = read_message(sock)
        sent += 1
        if reply.startswith(b'{"error"'):
            refused += 1
    server.stop()
    rows = sqlite3.connect(server.db).execute("SELECT count(*) FROM mail_kutusu").fetchone()[0]
    size_after = os.path.getsize(server.db) + (os.path.getsize(server.db + "-wal")
                                                if os.path.exists(server.db + "-wal") else 0)
    return (f"mail flood: {sent} sent in {seconds} s, {refused} refused, {rows} rows stored; database "
            f"{size_before / 1e6:.1f} -> {size_after / 1e6:.1f} MB")


def server_cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def read_answer(sock, handle):
    """The execute reply and every batch of its table; the number of batches, or the error."""
    reply = read_message(sock)
    if reply.startswith(b'{"error"'):
        return reply
    batches = 0
    if b'{"table"' in reply:
        while True:
            batch = read_message(sock)
            batches += 1
            if int(re.match(rb'\{"data":\[\s*(-?\d+)', batch).group(1)) <= 0:
                break
            sock.sendall(b'{"method":"next","params":[1,0,' + str(handle).encode() + b"]}")
    return batches


def session_record(sock, identity):
    """The JSON text of an identity's session record (TSonucBilgisi), from BuyukGetir."""
    handle = prepare(sock, "BuyukGetir")
    execute(sock, handle, text_field(identity) + b"\xC0")
    reply = read_message(sock)
    at = reply.find(b'{"type"')
    if at < 5:
        raise RuntimeError(reply[:200].decode(errors="replace"))
    length = int.from_bytes(reply[at - 4:at], "big")
    return reply[at:at + length]


def attack_search(binary, folder, seconds=3.0, stock=100_000):
    # The demo's full size, so that a scan of every item shows.
    folder = os.path.join(folder, "search")
    os.makedirs(folder, exist_ok=True)
    if not os.path.exists(os.path.join(folder, "demo.db")):
        subprocess.run([binary, "--init-demo", os.path.join(folder, "demo.db"), "--stock", str(stock)],
                       check=True, stdout=subprocess.DEVNULL)
    server = Server(binary, folder)
    sock = open_client(server.port)
    record = session_record(sock, "DEMO-BAYI0")
    session = b"\x40" + len(record).to_bytes(4, "big") + record
    dravik = prepare(sock, "Dravik")
    genuine = prepare(sock, "OrvexdeAra")
    cases = [("normal stock search \"BALATA PASSAT\" (Dravik)", dravik,
              text_field("BALATA PASSAT") + session + b"\xC0"),
             ("\"OY\" (Dravik)", dravik, text_field("OY") + session + b"\xC0"),
             ("\"1\" (OrvexdeAra)", genuine, text_field("1") + b"\xC0"),
             ("\"BALATA\" (OrvexdeAra)", genuine, text_field("BALATA") + b"\xC0")]
    lines = []
    normal = None
    for name, handle, row in cases:
        # The first call reads the stock list into memory.
        execute(sock, handle, row)
        read_answer(sock, handle)
        calls = 0
        answer = None
        cpu = server_cpu_seconds(server.process.pid)
        start = time.time()
        while time.time() - start < seconds:
            execute(sock, handle, row)
            answer = read_answer(sock, handle)
            calls += 1
        per_call = (server_cpu_seconds(server.process.pid) - cpu) / calls * 1000
        normal = normal or per_call
        shown = f"{answer} batches" if isinstance(answer, int) else answer[:90].decode(errors="replace")
        lines.append(f"{name}: {per_call:.2f} ms server CPU a call ({per_call / normal:.1f} x normal), "
                     f"{calls} calls, {shown}")
    server.stop()
    return f"searches over {stock:,} items: " + "; ".join(lines)

# Wire-layer attacks against memory, slots and timers.

def attack_pipeline(binary, folder, seconds=8):
    figures = []
    for connections in (1, 4):
        server = Server(binary, folder)
        before = server.peak()
        request = (b'{"method":"prepare","params":[-1,false,"DataSnap.ServerMethod",'
                   b'"TServerMethods1.EchoString"]}{"method":"command_close","params":[0]}') * 64
        socks = []
        for _ in range(connections):
            s = socket.create_connection(("127.0.0.1", server.port))
            s.sendall(b"\x05" * 5 + b'{"method":"connect","params":[{}]}')
            s.settimeout(0.2)
            socks.append(s)
        sent = [0] * connections
        start = time.time()
        peak_rss = 0
        while time.time() - start < seconds:
            for n, s in enumerate(socks):
                try:
                    sent[n] += s.send(request)
                except socket.timeout:
                    pass
                except OSError:
                    pass
            peak_rss = max(peak_rss, rss_kib(server.process.pid))
        figures.append(f"{connections} connection(s): {sum(sent) / 1e6:.0f} MB sent in {seconds} s, "
                       + peak_growth(server, before))
        for s in socks:
            s.close()
    return "pipelined requests never read: " + "; ".join(figures)


def object_refs_form(picture_bytes=1_000_000, refs=2000):
    item = "mobilstokunit.TAcilisEkran"
    first = ('{"type":"' + item + '","id":2,"fields":{"FSiraNo":1,"FResim":"' + "A" * picture_bytes
             + '","FBaslik":"","FArama":""}}')
    ref = ',{"type":"' + item + '","ref":2}'
    return ('{"type":"mobilstokunit.TAcilisEkranlar","id":1,"fields":{"FItems":[' + first + ref * refs
            + '],"FCount":' + str(refs + 1) + '}}').encode()


def json_field(text):
    return b"\x40" + len(text).to_bytes(4, "big") + text


def attack_refs(binary, folder):
    figures = []
    form = object_refs_form()
    for method, tail in (("DSServerModuleCreate", b""), ("BalonGetir", b"\xC0")):
        server = Server(binary, folder)
        before = server.peak()
        start = time.time()
        try:
            sock = open_client(server.port, properties={})
            handle = prepare(sock, method)
            execute(sock, handle, json_field(form) + tail)
            sock.settimeout(120)
            answer = read_message(sock)[:100]
        except (OSError, ConnectionError, RuntimeError) as e:
            answer = str(e).encode()
        elapsed = time.time() - start
        time.sleep(0.3)
        alive = server.alive()
        figures.append(f"{method} ({len(form) / 1e6:.1f} MB request): {peak_growth_of(server, before)}, "
                       f"{'alive' if alive else 'server died'}, answer after {elapsed:.1f} s: {answer!r}")
        server.stop()
    return "object references: " + "; ".join(figures)


def attack_held(binary, folder, connections=64, per_connection=16):
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))
    server = Server(binary, folder)
    before = server.peak()
    socks = []
    held = refused = rows_first = 0
    start = time.time()
    for c in range(connections):
        sock = open_client(server.port, source=f"127.0.4.{c + 1}")
        socks.append(sock)
        handles = [prepare(sock, "StokAra") for _ in range(per_connection)]
        for handle in handles:
            # StokAra(kod, carino, satici): every item of the price list, 5,000 rows at most.
            execute(sock, handle, text_field("A") + text_field("3") + int_field(0) + b"\xC0")
            reply = read_message(sock)
            if reply.startswith(b'{"error"'):
                refused += 1
                continue
            batch = read_message(sock)
            held += batch.startswith(b'{"data":[') and not batch.startswith(b'{"data":[-')
    elapsed = time.time() - start
    growth = peak_growth_of(server, before)
    # How many of the results the server still answers next for.
    still = 0
    for sock in socks[:4] + socks[-4:]:
        for handle in range(per_connection):
            sock.sendall(b'{"method":"next","params":[1,0,' + str(handle).encode() + b"]}")
            still += read_message(sock).startswith(b'{"data"')
    server.stop()
    return (f"held results: {connections} x {per_connection} executes in {elapsed:.1f} s, {held} left unread "
            f"({refused} refused); {growth}; next answered for {still} of the first and last 4 connections' "
            f"{8 * per_connection}")


def attack_slots(binary, folder):
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))
    server = Server(binary, folder)
    flood = []
    sources = [f"127.0.5.{i}" for i in range(1, 9) for _ in range(64)] + [f"127.0.6.{i}" for i in range(1, 52)]
    for source in sources:
        try:
            s = socket.create_connection(("127.0.0.1", server.port), timeout=2, source_address=(source, 0))
            s.sendall(b"\x05" * 5)
            flood.append(s)
        except OSError:
            pass
    time.sleep(0.5)
    outcomes = []
    for attempt in range(3):
        start = time.time()
        try:
            sock = open_client(server.port)
            sock.settimeout(10)
            handle = prepare(sock, "BuyukGetir")
            execute(sock, handle, text_field("DEMO-BAYI0") + b"\xC0")
            ok = read_message(sock).startswith(b'{"result"')
            outcomes.append(f"{'served' if ok else 'error'} in {time.time() - start:.2f} s")
            sock.close()
        except (OSError, ConnectionError, RuntimeError) as e:
            outcomes.append(f"failed after {time.time() - start:.2f} s ({e})")
        # The flood takes the freed places again.
        for _ in range(8):
            try:
                s = socket.create_connection(("127.0.0.1", server.port), timeout=2,
                                             source_address=("127.0.6.52", 0))
                s.sendall(b"\x05" * 5)
                flood.append(s)
            except OSError:
                pass
    for s in flood:
        s.close()
    server.stop()
    return f"slot flood of {len(sources)} connections from 59 addresses; legitimate client: " + ", ".join(outcomes)


def attack_bare(binary, folder, seconds=15):
    # The bare handshake against the default idle time-out; the empty messages against 5 s.
    servers = {"bare handshake": Server(binary, folder),
               "empty messages": Server(binary, folder, extra=("--idle-timeout-s", "5"))}
    bare = socket.create_connection(("127.0.0.1", servers["bare handshake"].port))
    bare.sendall(b"\x05" * 5)
    bare.recv(5)
    chatty = open_client(servers["empty messages"].port)
    start = time.time()
    closed = {"bare handshake": None, "empty messages": None}
    next_message = start
    while time.time() - start < seconds and None in closed.values():
        if time.time() >= next_message:
            try:
                chatty.sendall(b"{}")
            except OSError:
                pass
            next_message += 2
        for name, s in (("bare handshake", bare), ("empty messages", chatty)):
            if closed[name] is not None:
                continue
            s.setblocking(False)
            try:
                if s.recv(1 << 16) == b"":
                    closed[name] = time.time() - start
            except BlockingIOError:
                pass
            except OSError:
                closed[name] = time.time() - start
        time.sleep(0.1)
    for server in servers.values():
        server.stop()
    return ("idle connections: " + ", ".join(
        f"{name} {'closed after %.1f s' % t if t is not None else 'still open after %d s' % seconds}"
        for name, t in closed.items()) + " (default idle time-out for the handshake, 5 s for the messages)")


def double_field(v):
    raw = struct.pack(">d", v)
    return bytes([0x20 | len(raw.rstrip(b"\x00")) | (0x00 if raw[0] & 0x80 else 0x40)]) + raw.rstrip(b"\x00")


def call(sock, handle, row):
    execute(sock, handle, row)
    return read_message(sock)


def scalar_of(db, sql, *args):
    with sqlite3.connect(db, timeout=30) as c:
        return c.execute(sql, args).fetchone()[0]


def attack_race(binary, folder, seconds=30):
    """BAYI0 reads the footers of orders and deselects basket lines numbered as the next ones,
    while BAYI3's orders and basket lines appear (written straight into the database, as another
    serving thread would: a line is added, looked at and ordered, that is removed, within a few ms).
    A hit is a footer of BAYI3's order read, or a line of BAYI3's found deselected."""
    server = Server(binary, folder)
    stop = threading.Event()
    victim = {"orders": 0, "lines": 0, "deselected": 0, "reused": 0}

    def bayi3():
        db = sqlite3.connect(server.db, timeout=30, isolation_level=None)
        db.execute("PRAGMA synchronous=NORMAL")
        seen = set()
        stokno = 0
        while not stop.is_set():
            stokno = stokno % 200 + 1
            db.execute("DELETE FROM sepet WHERE carino = 4 AND stokno = ?", (stokno,))
            line = db.execute(
                "INSERT INTO sepet (carino, stokno, barkod, stokadi, miktar, kdv, birimfiyat, ilkfiyat, tutar, "
                "indirimtutar, nettutar, netbirimfiyat, vergitutari, kdvlitutar, sec, tarih, saat, verenidno, "
                "veren) VALUES (4, ?, '', 'X', 1, 18, 1, 1, 1, 0, 1, 1, 0.18, 1.18, 1, '2026-01-01', '10:00', "
                "4, 'BAYI3')", (stokno,)).lastrowid
            victim["reused"] += line in seen
            seen.add(line)
            victim["lines"] += 1
            db.execute("INSERT INTO siparis (carino, tarih, saat, durum, veren, verenidno) "
                       "VALUES (4, '2026-01-01', '10:00', 1, 'BAYI3', 4)")
            victim["orders"] += 1
            time.sleep(0.002)
            victim["deselected"] += db.execute("SELECT sec FROM sepet WHERE sirano = ?", (line,)).fetchone()[0] == 0
            db.execute("DELETE FROM sepet WHERE sirano = ?", (line,))

    thread = threading.Thread(target=bayi3)
    thread.start()
    sock = open_client(server.port)
    footer = prepare(sock, "SiparisAytintisiDip")
    select = prepare(sock, "SepetSecimGuncelle")
    look = sqlite3.connect(server.db, timeout=30)
    probes = footers = 0
    start = time.time()
    while time.time() - start < seconds:
        next_order = look.execute("SELECT max(idno) + 1 FROM siparis").fetchone()[0]
        next_line = next_line_number(look)
        for k in range(3):
            footers += b'"fields"' in call(sock, footer, int_field(0) + int_field(next_order + k) + b"\xC0")
            call(sock, select, int_field(next_line + k) + int_field(0))
            probes += 1
    stop.set()
    thread.join()
    server.stop()
    return (f"race for {seconds} s: {probes} guesses of each kind; BAYI3 made {victim['orders']} orders and "
            f"{victim['lines']} basket lines ({victim['reused']} line numbers handed out again); "
            f"race hits: {footers} footers of BAYI3's orders read, {victim['deselected']} of its lines deselected")


def next_line_number(db):
    top = db.execute("SELECT COALESCE(max(sirano), 0) FROM sepet").fetchone()[0]
    if db.execute("SELECT count(*) FROM sqlite_master WHERE name = 'sqlite_sequence'").fetchone()[0]:
        top = max(top, db.execute("SELECT COALESCE(max(seq), 0) FROM sqlite_sequence WHERE name = 'sepet'")
                  .fetchone()[0])
    return top + 1


def attack_balance(binary, folder):
    """BakiyeDegistir on BAYI0's own lines: 100,000 on an open order, 2 on a prepared one."""
    server = Server(binary, folder)
    sock = open_client(server.port)
    session = session_record(sock, "DEMO-BAYI0")
    handle = prepare(sock, "BakiyeDegistir")
    out = []
    for state, bakiye in ((1, 100000.0), (1, 2.5), (5, 2.0)):
        line = scalar_of(server.db, "SELECT l.stokhar_no FROM siparis_satir l JOIN siparis o ON o.idno = l.idno "
                                    "WHERE l.carino = 3 AND l.kalan > 0 AND o.durum = ? LIMIT 1", state)
        before = scalar_of(server.db, "SELECT kalan FROM siparis_satir WHERE stokhar_no = ?", line)
        reply = call(sock, handle, json_field(session) + int_field(0) + int_field(0) + int_field(line)
                     + double_field(bakiye) + double_field(bakiye) + text_field("") + b"\xC0")
        after = scalar_of(server.db, "SELECT kalan FROM siparis_satir WHERE stokhar_no = ?", line)
        verdict = "refused" if reply.startswith(b'{"error"') else "accepted"
        out.append(f"{bakiye:g} on an order in state {state}: {verdict}, balance {before:g} -> {after:g}")
    server.stop()
    return "balance changes: " + "; ".join(out)


def attack_diskfull(binary, folder, seconds=10):
    """The files the server writes may not grow past 1 MiB (RLIMIT_FSIZE, SIGXFSZ ignored: as a full
    disk): BAYI0 adds to its basket as fast as one connection can. Counts the failed calls, the
    log lines they cost and the replies that carry the database's own words."""
    server = Server(binary, folder)  # builds the database
    server.stop()
    log_path = os.path.join(folder, "diskfull.log")
    limit = 1 << 20

    def limited():
        signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
        resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))

    with open(log_path, "w") as log:
        process = subprocess.Popen([binary, "--db", server.db, "--port", "0"], stdout=subprocess.PIPE,
                                   stderr=log, text=True, preexec_fn=limited)
        port = int(re.search(r":(\d+) ", process.stdout.readline()).group(1))
        sock = open_client(port)
        session = session_record(sock, "DEMO-BAYI0")
        handle = prepare(sock, "SepetEkle")
        calls = failed = leaked = 0
        english = re.compile(rb"disk|full|I/O|SQL|database|no such|constraint", re.I)
        start = time.time()
        while time.time() - start < seconds:
            reply = call(sock, handle, json_field(session) + int_field(3) + int_field(1 + calls % 100)
                         + text_field("") + text_field("") + double_field(1.0) + double_field(18.0)
                         + double_field(0.0) + double_field(0.0) + int_field(3) + int_field(0) + b"\xC0")
            calls += 1
            if reply.startswith(b'{"error"'):
                failed += 1
                leaked += bool(english.search(reply))
        process.terminate()
        process.wait()
    with open(log_path, errors="replace") as f:
        lines = f.read().splitlines()
    sample = next((l for l in lines if "failure" in l or "failed" in l), "")
    return (f"full disk for {seconds} s: {calls} calls, {failed} failed, {leaked} replies with the database's "
            f"own words; {len(lines)} log lines; e.g. {sample[:160]!r}")


# --- logins, passwords, prices, documents, forms ---------------------------------------------

NULL = b"\xC0"
DEMO_IDENTITIES = ["DEMO-BAYI0", "DEMO-BAYI3", "DEMO-BAYI4", "DEMO-BOLGE", "DEMO-PERSONEL1",
                   "DEMO-PERSONEL2", "DEMO-PASIF", "DEMO-ESKI"]


def credentials(user, password):
    return {"DSAuthenticationUser": user, "DSAuthenticationPassword": password}


def call_method(sock, method, row):
    """Prepares and executes one call; its reply (a table's first batch is read too)."""
    handle = prepare(sock, method)
    return run(sock, handle, row)


def run(sock, handle, row):
    execute(sock, handle, row)
    reply = read_message(sock)
    if reply.startswith(b'{"result"') and b'{"table"' in reply:
        read_message(sock)
    return reply


def error_text(reply):
    m = re.search(rb'"message":("(?:[^"\\]|\\.)*")', reply)
    return json.loads(m.group(1)) if m else None


def object_of(reply):
    """The first marshalled object of a reply, as a dict (its JSON block's length precedes it)."""
    i = reply.find(b'{"type":"')
    if i < 0:
        return None
    return json.loads(reply[i:i + int.from_bytes(reply[i - 4:i], "big")])


def object_field(obj):
    return json_field(json.dumps(obj, separators=(",", ":")).replace("/", "\\/").encode())


def with_fields(obj, **fields):
    copy = json.loads(json.dumps(obj))
    copy["fields"].update(fields)
    return copy


def attack_session_guess(binary, folder, seconds=5):
    """Passwords guessed through session records (BalonGetir) from an address blocked at connect."""
    server = Server(binary, folder)
    own = open_client(server.port)
    record = json.loads(session_record(own, "DEMO-BAYI0"))
    own.close()
    sock = open_client(server.port, properties={})
    handle = prepare(sock, "BalonGetir")
    texts = {error_text(run(sock, handle, object_field(with_fields(record, FBILGISAYARID=identity,
                                                                        FSIFRE="0000")) + NULL))
             for identity in ("DEMO-BAYI0", "TAHMIN-PC")}
    blocked = False
    for _ in range(20):
        try:
            open_client(server.port, credentials("BAYI0", "yanlis")).close()
        except ConnectionError:
            blocked = True
    checked = refused = 0
    learnt = None
    start = time.time()
    guess = 0
    while time.time() - start < seconds:
        reply = run(sock, handle, object_field(with_fields(record, FSIFRE=f"{guess:04d}")) + NULL)
        text = error_text(reply)
        if text is None:
            learnt = f"{guess:04d}"
        elif "hatalı giriş" in text:
            refused += 1
        else:
            checked += 1
        guess += 1
    elapsed = time.time() - start
    server.stop()
    return (f"session-record guessing from an address {'blocked' if blocked else 'NOT blocked'} at connect: "
            f"{guess} guesses in {elapsed:.1f} s, {checked} checked ({checked / elapsed:.0f}/s), "
            f"{refused} refused; password learnt: {learnt or 'none'}; "
            f"unknown computer and wrong password answer with {len(texts)} text(s): {sorted(texts)}")


def attack_rotate(binary, folder, seconds=5):
    """Wrong passwords for one user from rotating 127.x addresses; then whether a blocked address
    is let in again once 4,096 others have failed."""
    server = Server(binary, folder)
    wrong = refused = 0
    learnt = None
    start = time.time()
    k = 0
    while time.time() - start < seconds:
        source = f"127.0.{1 + k // 250}.{1 + k % 250}"
        password = f"{k:04d}"
        k += 1
        try:
            sock = open_client(server.port, credentials("BAYI3", password), source)
        except ConnectionError:
            refused += 1
            continue
        # The connect answers alike; a call tells whether the credentials held (account 4 is BAYI3's).
        if error_text(call_method(sock, "CariDurumVer", int_field(4) + NULL)) is None:
            learnt = password
        else:
            wrong += 1
        sock.close()
    elapsed = time.time() - start
    server.stop()
    first = (f"rotating addresses: {k} attempts in {elapsed:.1f} s, {wrong} wrong passwords checked "
             f"({wrong / elapsed:.0f}/s), {refused} refused; password learnt: {learnt or 'none'}")

    server = Server(binary, folder)
    for _ in range(12):
        try:
            open_client(server.port, credentials("BAYI0", "yanlis")).close()
        except ConnectionError:
            pass
    for k in range(4096):
        try:
            open_client(server.port, credentials(f"KULLANICI{k}", "yanlis"),
                        f"127.1.{k // 250}.{1 + k % 250}").close()
        except ConnectionError:
            pass
    try:
        sock = open_client(server.port)
        let_in = error_text(call_method(sock, "CariDurumVer", int_field(3) + NULL)) is None
    except ConnectionError:
        let_in = False
    server.stop()
    return (f"{first}; a blocked address after 4,096 others failed once: "
            f"{'let in again' if let_in else 'still blocked'}")


def attack_staff_passwords(binary, folder):
    """A staff user reads account details (MobilCariBilgisiGetir) of every identity, then logs in
    with what it learnt."""
    server = Server(binary, folder)
    sock = open_client(server.port, credentials("PERSONEL1", "1234"))
    handle = prepare(sock, "MobilCariBilgisiGetir")
    learnt = {}
    for identity in DEMO_IDENTITIES:
        if identity == "DEMO-PERSONEL1":
            continue
        details = object_of(run(sock, handle, int_field(0) + text_field(identity) + NULL))
        if details and details["fields"].get("FSIFRE"):
            learnt[details["fields"]["FKULLANICIADI"]] = details["fields"]["FSIFRE"]
    acted = 0
    for user, password in learnt.items():
        other = open_client(server.port, credentials(user, password))
        acted += error_text(call_method(other, "BuyukGetir", text_field("DEMO-" + user) + NULL)) is None
        other.close()
    server.stop()
    return (f"staff reading passwords: {len(learnt)} of {len(DEMO_IDENTITIES) - 1} other users' "
            f"passwords learnt, logged in as {acted} of them")


def attack_foreign_prices(binary, folder):
    """Stock searches priced for another account (4) on connections without a login."""
    server = Server(binary, folder)
    sock = open_client(server.port, properties={})
    template = json.loads(session_record(sock, "TAHMIN-PC"))
    sock.close()
    record = object_field(with_fields(template, FCARINO=4))
    calls = {
        "StokAraTelvo": text_field("FREN") + record + NULL,
        "Dravik": text_field("FREN") + record + NULL,
        "MobilStokara": text_field("FREN") + record + int_field(0) + int_field(20) + NULL,
        "MobilStokaraAdimli": (text_field("FREN") + record + int_field(0) + int_field(0) + int_field(0)
                               + int_field(20) + NULL + NULL + NULL),
    }
    answered = []
    for method, row in calls.items():
        sock = open_client(server.port, properties={})
        if error_text(call_method(sock, method, row)) is None:
            answered.append(method)
        sock.close()
    server.stop()
    return (f"foreign prices without login: {len(answered)} of {len(calls)} methods answered"
            + (f" ({', '.join(answered)})" if answered else ""))


def attack_documents(binary, folder):
    """The document list and documents on a connection without a login."""
    server = Server(binary, folder)
    sock = open_client(server.port, properties={})
    listed = error_text(call_method(sock, "DosyaListesi", NULL)) is None
    handle = prepare(sock, "BelgeIndir")
    fetched = size = 0
    for number in range(1, 11):
        reply = run(sock, handle, int_field(number) + NULL + NULL + NULL)
        if error_text(reply) is None and len(reply) > 100:
            fetched += 1
            size += len(reply)
    server.stop()
    return (f"documents without login: list {'answered' if listed else 'refused'}, "
            f"{fetched} of 10 numbers fetched ({size:,} bytes)")


def attack_forms(binary, folder, addresses=100, seconds=3):
    """Request forms from 100 addresses at once, then one from a logged-in dealer."""
    server = Server(binary, folder)
    size_before = os.path.getsize(server.db)
    row = text_field("YENI-PC") + b"".join(text_field("A" * 150) for _ in range(15)) + NULL
    counts = {"sent": 0, "refused": 0}
    lock = threading.Lock()

    def flood(source):
        try:
            sock = open_client(server.port, properties={}, source=source)
            handle = prepare(sock, "MailGonserCari")
            start = time.time()
            sent = refused = 0
            while time.time() - start < seconds and refused < 5:
                refused += run(sock, handle, row).startswith(b'{"error"')
                sent += 1
            with lock:
                counts["sent"] += sent
                counts["refused"] += refused
        except (OSError, ConnectionError, RuntimeError):
            pass

    start = time.time()
    threads = [threading.Thread(target=flood, args=(f"127.0.9.{i + 1}",)) for i in range(addresses)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    elapsed = time.time() - start
    sock = open_client(server.port)
    t0 = time.time()
    dealer = error_text(call_method(sock, "MailGonserCari", row))
    dealer_ms = (time.time() - t0) * 1000
    server.stop()
    rows = sqlite3.connect(server.db).execute("SELECT count(*) FROM mail_kutusu").fetchone()[0]
    size_after = os.path.getsize(server.db) + (os.path.getsize(server.db + "-wal")
                                                if os.path.exists(server.db + "-wal") else 0)
    return (f"forms from {addresses} addresses: {counts['sent']} sent in {elapsed:.1f} s, "
            f"{counts['refused']} refused, {rows} rows stored, database {size_before / 1e6:.1f} -> "
            f"{size_after / 1e6:.1f} MB; a logged-in dealer's form then: "
            f"{'accepted' if dealer is None else 'refused: ' + dealer} in {dealer_ms:.0f} ms")


def attack_logouts(binary, folder, seconds=5):
    """CikisGonder (an event row each) on one connection, then on 200 fresh connections."""
    server = Server(binary, folder)
    sock = open_client(server.port)
    record = json_field(session_record(sock, "DEMO-BAYI0"))
    handle = prepare(sock, "CikisGonder")
    sent = accepted = 0
    start = time.time()
    while time.time() - start < seconds:
        accepted += error_text(run(sock, handle, record)) is None
        sent += 1
    elapsed = time.time() - start
    fresh = 0
    for _ in range(200):
        other = open_client(server.port)
        fresh += error_text(call_method(other, "CikisGonder", record)) is None
        other.close()
    server.stop()
    rows = sqlite3.connect(server.db).execute("SELECT count(*) FROM olay").fetchone()[0]
    return (f"logout flood: {accepted} of {sent} accepted on one connection in {elapsed:.1f} s "
            f"({accepted / elapsed:.0f}/s), {fresh} of 200 on fresh connections; {rows} event rows")


ATTACKS = {"flat": attack_flat, "stream": attack_stream, "commands": attack_commands,
           "prepares": attack_prepares, "flood": attack_flood, "drip": attack_drip, "mail": attack_mail,
           "search": attack_search,
           "pipeline": attack_pipeline, "refs": attack_refs, "held": attack_held, "slots": attack_slots,
           "bare": attack_bare, "race": attack_race, "balance": attack_balance, "diskfull": attack_diskfull,
           "session-guess": attack_session_guess, "rotate": attack_rotate,
           "staff-passwords": attack_staff_passwords, "foreign-prices": attack_foreign_prices,
           "documents": attack_documents, "forms": attack_forms, "logouts": attack_logouts}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("server", help="the morvex-server program")
    parser.add_argument("--only", default=",".join(ATTACKS), help="comma-separated attacks")
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as folder:
        for name in args.only.split(","):
            print(ATTACKS[name](os.path.abspath(args.server), folder), flush=True)


if __name__ == "__main__":
    sys.exit(main())
