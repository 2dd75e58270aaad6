#!/usr/bin/env python3
"""The text import as a user meets it: the Release program started on a CSV
file (as the command line and File > Open take it), timed until its data
service answers with every column and every row, less an empty start of the
same program; beside it, in turns with it, pandas' read_csv of the same file
and our one-thread floor (bench_text_import --floor: the file read in 1 MiB
chunks, each number read by std::from_chars, each text kept as a string).

Three files of four columns at each row count: plain numbers separated by
commas, a semicolon file of decimal commas, and one whose first column is a
date and time. Goals: the program at least 3 times as fast as pandas and
within the floor's time (ratio <= 1.0); a miss is printed as MISSED.

    bench/import_end_to_end.py [--rows 1000000 10000000] [--runs 3]
        [--program build/bench/bin/dunmar-rozo] [--floor build/bench/bin/bench_text_import]

pandas is python3-pandas (scripts/setup --bench installs it)."""

import argparse
import os
import shutil
import socket
import statistics
import struct
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
KINDS = ("plain", "comma", "dated")
TIMES_PANDAS = 3.0
FLOOR_RATIO = 1.0


def write_file(path, kind, rows):
    """Four columns of sensor-like numbers; the same values in every kind."""
    import math
    header = {"plain": "Time,Position,Velocity,Temperature\n",
              "comma": "Zeit;Position;Geschwindigkeit;Temperatur\n",
              "dated": "Date,Position,Velocity,Temperature\n"}[kind]
    with open(path, "w", newline="") as out:
        out.write(header)
        chunk = []
        for row in range(rows):
            t = row * 0.001
            values = (repr(t), repr(0.5 + 0.25 * math.sin(t)), repr(0.25 * math.cos(t)),
                      repr(round((21.5 + math.sin(t / 10)) * 1000) / 1000))
            if kind == "comma":
                chunk.append(";".join(v.replace(".", ",") for v in values))
            elif kind == "dated":
                seconds = row
                day, rest = divmod(seconds, 86400)
                date = "2024-%02d-%02d %02d:%02d:%02d" % (1 + day // 28 % 12, 1 + day % 28, rest // 3600,
                                                          rest // 60 % 60, rest % 60)
                chunk.append(",".join((date,) + values[1:]))
            else:
                chunk.append(",".join(values))
            if len(chunk) == 65536:
                out.write("\n".join(chunk) + "\n")
                chunk = []
        if chunk:
            out.write("\n".join(chunk) + "\n")


class Service:
    """A conversation with the program's data service (topic NonExcel)."""

    def __init__(self, path):
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.connect(path)
        self.sock.sendall(b"NonExcel\n")

    def _exact(self, n):
        data = b""
        while len(data) < n:
            got = self.sock.recv(n - len(data))
            if not got:
                raise ConnectionError("closed")
            data += got
        return data

    def frame(self, kind, item, data=b""):
        name = item.encode()
        self.sock.sendall(struct.pack("<BH", kind, len(name)) + name + struct.pack("<I", len(data)) + data)
        _, status, length = struct.unpack("<BHH", self._exact(5))
        self._exact(length)
        (size,) = struct.unpack("<I", self._exact(4))
        return status, self._exact(size)

    def columns(self):
        status, data = self.frame(1, "EnumerateColumns")
        if status != 1:
            return []
        return [struct.unpack_from("<i", data, at)[0] for at in range(0, len(data) - 340, 341)]

    def points(self, column):
        self.frame(2, "PokeNumPoints", struct.pack("<i", column))
        status, data = self.frame(1, "RequestNumPoints")
        return struct.unpack("<i", data)[0] if status == 1 and len(data) == 4 else -1

    def close(self):
        try:
            self.frame(2, "Quit")
        except (OSError, ConnectionError):
            pass
        self.sock.close()


def run_program(program, path, columns, rows, home):
    """Seconds from the start until the service answers with every column
    and row (any answer at all without a file), and the peak resident MB."""
    runtime = os.path.join(home, "runtime")
    os.makedirs(runtime, mode=0o700, exist_ok=True)
    env = dict(os.environ, HOME=home, XDG_RUNTIME_DIR=runtime, XDG_CONFIG_HOME=os.path.join(home, "config"),
               XDG_DATA_HOME=os.path.join(home, "data"), QT_QPA_PLATFORM="offscreen")
    socket_path = os.path.join(runtime, "DunmarPro")
    if os.path.exists(socket_path):
        os.unlink(socket_path)
    start = time.perf_counter()
    child = subprocess.Popen([program, "/noUI"] + ([path] if path else []), env=env, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
    service = None
    try:
        while time.perf_counter() - start < 600:
            if child.poll() is not None:
                raise RuntimeError("the program ended")
            try:
                if service is None:
                    service = Service(socket_path)
                if not path:
                    service.frame(1, "RequestNumColumns")
                    break
                ids = service.columns()
                if len(ids) >= columns and all(service.points(i) == rows for i in ids[-columns:]):
                    break
            except (OSError, ConnectionError, struct.error):
                if service is not None:
                    service.sock.close()
                service = None
            time.sleep(0.005)
        seconds = time.perf_counter() - start
        peak = 0.0
        with open("/proc/%d/status" % child.pid) as status:
            for line in status:
                if line.startswith("VmHWM:"):
                    peak = int(line.split()[1]) / 1024
        return seconds, peak
    finally:
        if service is not None:
            service.close()
        try:
            child.wait(timeout=30)
        except subprocess.TimeoutExpired:
            child.kill()
            child.wait()


PANDAS = r"""
import sys, time, pandas
path, kind = sys.argv[1], sys.argv[2]
start = time.perf_counter()
if kind == "comma":
    frame = pandas.read_csv(path, sep=";", decimal=",")
else:
    frame = pandas.read_csv(path)
print(time.perf_counter() - start, frame.shape[0])
"""


def run_pandas(python, path, kind, rows):
    out = subprocess.run([python, "-c", PANDAS, path, kind], capture_output=True, text=True, check=True)
    seconds, read = out.stdout.split()
    if int(read) != rows:
        raise RuntimeError("pandas read %s rows" % read)
    return float(seconds)


def run_floor(floor, path, kind, rows):
    out = subprocess.run([floor, "--floor", path, kind], capture_output=True, text=True, check=True)
    seconds, read = out.stdout.split()
    if int(read) != rows:
        raise RuntimeError("the floor read %s rows" % read)
    return float(seconds)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rows", type=int, nargs="+", default=[1000000, 10000000])
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--kinds", nargs="+", default=list(KINDS), choices=KINDS)
    parser.add_argument("--program", default=os.path.join(ROOT, "build/bench/bin/dunmar-rozo"))
    parser.add_argument("--floor", default=os.path.join(ROOT, "build/bench/bin/bench_text_import"))
    # Debian's python3, whose pandas scripts/setup --bench installs.
    parser.add_argument("--python", default="/usr/bin/python3")
    parser.add_argument("--folder", default=os.path.join(tempfile.gettempdir(), "dunmar_import_end_to_end"))
    args = parser.parse_args()
    os.makedirs(args.folder, exist_ok=True)
    missed = False
    with open("/proc/loadavg") as load:
        print("load", load.read().split()[0])
    home = tempfile.mkdtemp(prefix="dunmar_home_")
    try:
        empty = statistics.median(run_program(args.program, None, 0, 0, home)[0] for _ in range(3))
        print("empty start %.3f s" % empty)
        for rows in args.rows:
            for kind in args.kinds:
                path = os.path.join(args.folder, "%s_%d.csv" % (kind, rows))
                if not os.path.exists(path):
                    write_file(path, kind, rows)
                program, pandas, floor, peaks = [], [], [], []
                for _ in range(args.runs):
                    seconds, peak = run_program(args.program, path, 4, rows, home)
                    program.append(seconds - empty)
                    peaks.append(peak)
                    pandas.append(run_pandas(args.python, path, kind, rows))
                    if args.floor:
                        floor.append(run_floor(args.floor, path, kind, rows))
                p, q = statistics.median(program), statistics.median(pandas)
                f = statistics.median(floor) if floor else float("nan")
                verdict = []
                if q / p < TIMES_PANDAS:
                    verdict.append("MISSED: %.2f x pandas, below %.0f" % (q / p, TIMES_PANDAS))
                if floor and p / f > FLOOR_RATIO:
                    verdict.append("MISSED: %.2f x the floor, over %.1f" % (p / f, FLOOR_RATIO))
                missed = missed or bool(verdict)
                print("%-5s %9d rows: program %s s (median %.3f, peak %.0f MB), pandas median %.3f s, floor median "
                      "%.3f s: %.2f x pandas (least %.0f), %.2f x floor (allowed %.1f) %s" %
                      (kind, rows, " ".join("%.3f" % s for s in program), p, max(peaks), q, f, q / p, TIMES_PANDAS,
                       p / f, FLOOR_RATIO, "; ".join(verdict)))
                sys.stdout.flush()
    finally:
        shutil.rmtree(home, ignore_errors=True)
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main())
