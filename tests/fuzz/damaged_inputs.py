#!/usr/bin/env python3
"""Damaged and unusual inputs for the model programs.

Two modes:

  campaign  mutates each kind of input (header-array data files; Solution, SLC, updated-data and
            Equations files read back; Auxiliary files; Command files; Stored-input files), runs
            the real programs (simtoy, nolvar's main program on the small test model, and fendro)
            on each case, and sorts the outcome of every case.  Meant for the sanitizer build.
            Not a test: it reports a table of outcomes and keeps the cases worth keeping.

  replay    runs the cases of a corpus table and checks each one's exit code and first E- line.
            This is the test CI runs.

Outcomes: ordinary (an error, exit 1), internal (exit 4 or the internal-error banner), success
(exit 0, the same results as the clean run), different (exit 0, other results), sanitizer
(a sanitizer report, a signal or an abort), hang (no end within the limit), changed (an input
file altered or removed by the run).

A case is described by its kind and a list of edits of one file, so that the corpus holds no
copies of the files: "set:OFF:HEX" overwrites bytes, "int:OFF:VALUE" writes a 4-byte
little-endian integer, "trunc:LEN" cuts the file, "del:OFF:LEN" removes bytes, "dup:OFF:LEN"
repeats them, "ins:OFF:HEX" inserts bytes; "text:HEX" replaces the whole file (Command and
Stored-input files).
"""

import argparse
import concurrent.futures
import hashlib
import json
import os
import random
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time

IDENTITY_HEADERS = {"XXCR", "XXCD", "XXHS", "XXTD", "WDIR", "CMDL", "CMDF"}
SANITIZER_MARKS = ("ERROR: AddressSanitizer", "runtime error:", "ERROR: LeakSanitizer",
                   "AddressSanitizer:DEADLYSIGNAL", "UndefinedBehaviorSanitizer")

SIMTOY_BASE = ("file data = simtoy.har ;\nfile out = simout.har ;\nupdated file data = simupd.har ;\n"
               "exogenous p ;\nrest endogenous ;\nshock p = uniform 1 ;\n"
               "verbal description = simtoy test ;\ncumulatively-retained endogenous y z ;\n")
SIMTOY_JOHANSEN = SIMTOY_BASE + "method = johansen ;\nsolution file = sim ;\n"
SIMTOY_GRAGG = SIMTOY_BASE + "method = gragg ;\nsteps = 2 4 6 ;\nsolution file = sim ;\n"
SIMTOY_MAKE = SIMTOY_JOHANSEN + "equations file = eqf ;\n"
SIMTOY_REUSE = (SIMTOY_BASE + "method = johansen ;\nsolution file = sim2 ;\n"
                "use equations file eqf ;\nuse slc file sim ;\n")
SIMTOY_SHOCKFILE = SIMTOY_BASE.replace("shock p = uniform 1 ;", 'shock p = file shock.har header "XSHK" ;') + \
    "method = johansen ;\nsolution file = sim ;\n"
SIMTOY_SOLREAD = SIMTOY_BASE.replace("shock p = uniform 1 ;", 'shock p = file prev.sl4 header "XSHK" ;') + \
    "method = johansen ;\nsolution file = sim ;\n"

# Words that a Command file may hold, for the Command-file mutations.
CMF_WORDS = ["method", "=", "gragg", "euler", "johansen", "newton", "steps", "1", "2", "0", "-1",
             "2147483647", "-2147483648", "subintervals", "file", "data", "shock", "p", "y", "z",
             "uniform", "exogenous", "endogenous", "rest", ";", "!", "\"", "start", "with", "MMNZ",
             "MMNZ1", "MMNZ2", "1e38", "nan", "extrapolation", "accuracy", "automatic", "yes", "no",
             "solution", "updated", "equations", "use", "slc", "log", "only", "subtotal", "cumulatively-retained",
             "verbal", "description", "(", ")", "all", "COM", "REG", "food", "mnfcs", "\"SH\"", "header",
             "select", "from", "change", "percent", "swap", "debug", "options", "servants", "memory",
             "NDS", "iz1", "KZC", "LU", "decompose", "omit", "components", "1-2", "9999999999"]
STI_WORDS = ["cmf", "s.cmf", "fendro.cmf", "", "!", "-", "?", "/", "sif", "-sif", "asi", "bat", "brf",
             "log", "nwr", "nds", "eaa", "ctl", "cr", "nrp", "xyz", "1", "0", "y", "n", "q", "a", "r",
             "c", "in", "%%", "-cmf", "s", "x" * 600, "cmf\nnone.cmf", "incomplete", "!incomplete"]


# ---------------------------------------------------------------------------------------------
# Edits

def apply_edits(data, edits):
    b = bytearray(data)
    for e in edits:
        op, _, rest = e.partition(":")
        if op == "text":
            b = bytearray(bytes.fromhex(rest))
        elif op == "set":
            off, hx = rest.split(":")
            off = int(off)
            v = bytes.fromhex(hx)
            b[off:off + len(v)] = v
        elif op == "int":
            off, val = rest.split(":")
            off = int(off)
            b[off:off + 4] = struct.pack("<i", int(val))
        elif op == "trunc":
            del b[int(rest):]
        elif op == "del":
            off, n = map(int, rest.split(":"))
            del b[off:off + n]
        elif op == "dup":
            off, n = map(int, rest.split(":"))
            b[off:off] = b[off:off + n]
        elif op == "ins":
            off, hx = rest.split(":")
            off = int(off)
            b[off:off] = bytes.fromhex(hx)
        else:
            raise ValueError("unknown edit " + e)
    return bytes(b)


def record_starts(data):
    """Offsets of the framed records (length, body, length) of a binary file."""
    out = []
    at = 0
    while at + 4 <= len(data):
        n = struct.unpack_from("<i", data, at)[0]
        if n < 0 or at + 8 + n > len(data):
            break
        out.append((at, n))
        at += 8 + n
    return out


INTERESTING = [0, -1, 1, 2, 7, 8, 9, 255, 256, 65535, 1048576, 1073741824, 2147483647, -2147483648,
               -1389996445, 1000000, -2, 3, 4, 12, 70, 512]


def binary_edits(rng, data):
    recs = record_starts(data)
    size = len(data)
    choice = rng.random()
    if size == 0:
        return ["ins:0:" + os.urandom(4).hex()]
    if choice < 0.35 and recs:
        # An integer inside a record's body, at a 4-byte step from its start.
        at, n = rng.choice(recs)
        if n >= 4:
            off = at + 4 + 4 * rng.randrange(max(1, n // 4))
            if off + 4 <= size:
                return ["int:%d:%d" % (off, rng.choice(INTERESTING))]
    if choice < 0.5 and recs:
        # A record's framing length.
        at, n = rng.choice(recs)
        return ["int:%d:%d" % (at if rng.random() < 0.5 else at + 4 + n, rng.choice(INTERESTING + [n + 4, n - 4]))]
    if choice < 0.65:
        off = rng.randrange(size)
        return ["set:%d:%s" % (off, bytes([rng.randrange(256)]).hex())]
    if choice < 0.72:
        off = rng.randrange(size)
        return ["set:%d:%s" % (off, rng.choice([b"k", b" ", b"\x00", b"n", b"y", b"-", b"s"]).hex())]
    if choice < 0.8:
        return ["trunc:%d" % rng.randrange(size)]
    if choice < 0.87 and recs:
        at, n = rng.choice(recs)
        return ["del:%d:%d" % (at, n + 8)]
    if choice < 0.94 and recs:
        at, n = rng.choice(recs)
        return ["dup:%d:%d" % (at, n + 8)]
    edits = []
    for _ in range(rng.randint(2, 6)):
        off = rng.randrange(size)
        edits.append("set:%d:%s" % (off, bytes([rng.randrange(256)]).hex()))
    return edits


def text_edits(rng, text, words):
    lines = text.split("\n")
    toks = re.findall(r'\S+|\s+', text)
    c = rng.random()
    if c < 0.25 and toks:
        k = rng.randrange(len(toks))
        toks[k] = rng.choice(words)
        out = "".join(toks)
    elif c < 0.4 and toks:
        k = rng.randrange(len(toks))
        del toks[k]
        out = "".join(toks)
    elif c < 0.55:
        k = rng.randrange(len(lines) + 1)
        n = rng.randint(1, 5)
        lines.insert(k, " ".join(rng.choice(words) for _ in range(n)) + (" ;" if rng.random() < 0.7 else ""))
        out = "\n".join(lines)
    elif c < 0.65 and lines:
        k = rng.randrange(len(lines))
        lines.insert(k, lines[k])
        out = "\n".join(lines)
    elif c < 0.75:
        out = text[:rng.randrange(len(text) + 1)]
    elif c < 0.85 and text:
        b = bytearray(text.encode("latin-1"))
        for _ in range(rng.randint(1, 3)):
            b[rng.randrange(len(b))] = rng.randrange(256)
        out = b.decode("latin-1")
    else:
        # A whole statement with an extreme or odd value.
        stmt = rng.choice([
            "start with MMNZ = %s ;", "start with MMNZ1 = %s ;", "start with MMNZ2 = %s ;",
            "steps = %s ;", "subintervals = %s ;", "steps = 2 %s ;", "shock p = uniform %s ;",
            "shock p(\"food\") = %s ;", "method = %s ;", "cmf %s ;", "file data = %s ;",
            "solution file = %s ;", "log file = %s ;", "servants = %s ;", "automatic accuracy = %s ;",
            "extrapolation accuracy file = %s ;", "subtotal p = %s ;", "debug options = %s ;",
            "equations file = %s ;", "use equations file %s ;", "use slc file %s ;",
            "updated file data = %s ;", "accuracy figures = %s ;", "start with MMNZ = %s ;"])
        out = text + (stmt % rng.choice(words + ["2147483647", "-5", "0", "2.5", "x" * 300, "", "s.cmf"])) + "\n"
    return ["text:" + out.encode("latin-1", "replace").hex()]


# ---------------------------------------------------------------------------------------------
# Kinds of input

class Kind:
    def __init__(self, name, program, target, cmf, args, needs=(), words=None, aux=None, stdin="", sources=None):
        self.name = name            # kind name in the tables
        self.program = program      # "simtoy" or "fendro"
        self.target = target        # the file that is damaged
        self.cmf = cmf              # Command file text written as s.cmf (None: none)
        self.args = args            # command line after the program
        self.needs = needs          # files from the prepared base copied in
        self.words = words          # for text kinds
        self.aux = aux              # Auxiliary files beside a linked program
        self.stdin = stdin
        self.sources = sources or {}  # a file of the base copied in under another name


def kinds():
    aux_s = ["simtoy.axs", "simtoy.axt"]
    aux_f = ["fendro.axs", "fendro.axt"]
    return [
        Kind("ha-data", "simtoy", "simtoy.har", SIMTOY_JOHANSEN, ["-cmf", "s.cmf"], ["simtoy.har"]),
        Kind("ha-data-gragg", "simtoy", "simtoy.har", SIMTOY_GRAGG, ["-cmf", "s.cmf", "-deb=191"], ["simtoy.har"]),
        Kind("ha-data-fendro-pre", "fendro", "fendro_pre.har", None, ["-cmf", "fendro.cmf"],
             ["fendro_pre.har", "fendro_post.har", "fendro.cmf"]),
        Kind("ha-data-fendro-post", "fendro", "fendro_post.har", None, ["-cmf", "fendro.cmf"],
             ["fendro_pre.har", "fendro_post.har", "fendro.cmf"]),
        Kind("shock-file", "simtoy", "shock.har", SIMTOY_SHOCKFILE, ["-cmf", "s.cmf"], ["simtoy.har", "shock.har"]),
        Kind("solution", "simtoy", "prev.sl4", SIMTOY_SOLREAD, ["-cmf", "s.cmf"], ["simtoy.har", "prev.sl4"]),
        Kind("updated-data", "simtoy", "simtoy.har", SIMTOY_JOHANSEN, ["-cmf", "s.cmf"], ["simtoy.har"],
             sources={"simtoy.har": "prevupd.har"}),
        Kind("equations", "simtoy", "eqf.eq4", SIMTOY_REUSE, ["-cmf", "s.cmf"], ["simtoy.har", "eqf.eq4", "sim.slc"]),
        Kind("slc", "simtoy", "sim.slc", SIMTOY_REUSE, ["-cmf", "s.cmf"], ["simtoy.har", "eqf.eq4", "sim.slc"]),
        Kind("aux-simtoy-axs", "simtoy", "simtoy.axs", SIMTOY_JOHANSEN, ["-cmf", "s.cmf"], ["simtoy.har"], aux=aux_s),
        Kind("aux-simtoy-axt", "simtoy", "simtoy.axt", SIMTOY_JOHANSEN, ["-cmf", "s.cmf"], ["simtoy.har"], aux=aux_s),
        Kind("aux-fendro-axs", "fendro", "fendro.axs", None, ["-cmf", "fendro.cmf"],
             ["fendro_pre.har", "fendro_post.har", "fendro.cmf"], aux=aux_f),
        Kind("aux-fendro-axt", "fendro", "fendro.axt", None, ["-cmf", "fendro.cmf"],
             ["fendro_pre.har", "fendro_post.har", "fendro.cmf"], aux=aux_f),
        Kind("cmf-simtoy", "simtoy", "s.cmf", SIMTOY_GRAGG, ["-cmf", "s.cmf", "-deb=191"], ["simtoy.har"], words=CMF_WORDS),
        Kind("cmf-fendro", "fendro", "fendro.cmf", None, ["-cmf", "fendro.cmf"],
             ["fendro_pre.har", "fendro_post.har", "fendro.cmf"], words=CMF_WORDS),
        Kind("sti-simtoy", "simtoy", "run.sti", SIMTOY_JOHANSEN, ["-sti", "run.sti"], ["simtoy.har", "run.sti"],
             words=STI_WORDS),
        Kind("sti-fendro", "fendro", "run.sti", None, ["-sti", "run.sti"],
             ["fendro_pre.har", "fendro_post.har", "fendro.cmf", "run.sti"], words=STI_WORDS),
    ]


# ---------------------------------------------------------------------------------------------
# Running

class Setup:
    def __init__(self, args):
        self.simtoy = os.path.abspath(args.simtoy)
        self.fendro = os.path.abspath(args.fendro)
        self.simtoy_dir = os.path.abspath(args.simtoy_dir)
        self.fendro_aux = os.path.abspath(args.fendro_aux)
        self.fendro_data = os.path.abspath(args.fendro_data)
        self.work = os.path.abspath(args.work)
        os.makedirs(self.work, exist_ok=True)
        self.base = os.path.join(self.work, "base")
        self.timeout = {}
        self.clean = {}

    def program(self, name):
        return self.simtoy if name == "simtoy" else self.fendro

    def prepare(self):
        """The files every case starts from, and a clean run of each kind."""
        b = self.base
        shutil.rmtree(b, ignore_errors=True)
        os.makedirs(b)
        for f in ("simtoy.har", "simtoy.axs", "simtoy.axt"):
            shutil.copy(os.path.join(self.simtoy_dir, f), b)
        for f in ("fendro.axs", "fendro.axt"):
            shutil.copy(os.path.join(self.fendro_aux, f), b)
        for f in ("fendro_pre.har", "fendro_post.har", "fendro.cmf"):
            shutil.copy(os.path.join(self.fendro_data, f), b)
        # A linked copy of each program, beside which its Auxiliary files are found.
        for p in ("simtoy", "fendro"):
            shutil.copy(self.program(p), os.path.join(b, p + ".prog"))
        with open(os.path.join(b, "run.sti"), "w") as f:
            f.write("cmf\ns.cmf\n")
        with open(os.path.join(b, "fendro.sti"), "w") as f:
            f.write("cmf\nfendro.cmf\n")
        # The files read back come from runs of simtoy.
        d = os.path.join(self.work, "make")
        shutil.rmtree(d, ignore_errors=True)
        os.makedirs(d)
        shutil.copy(os.path.join(b, "simtoy.har"), d)
        with open(os.path.join(d, "s.cmf"), "w") as f:
            f.write(SIMTOY_MAKE)
        r = subprocess.run([self.simtoy, "-cmf", "s.cmf"], cwd=d, stdout=subprocess.PIPE,
                           stderr=subprocess.STDOUT, timeout=600)
        if r.returncode != 0:
            sys.exit("the run making the files read back failed:\n" + r.stdout.decode("latin-1"))
        shutil.copy(os.path.join(d, "eqf.eq4"), b)
        shutil.copy(os.path.join(d, "sim.slc"), b)
        shutil.copy(os.path.join(d, "sim.sl4"), os.path.join(b, "prev.sl4"))
        # The updated data read back as the data of a run: the update holds the values only, so
        # the set's names are added from the original data.
        with open(os.path.join(d, "simupd.har"), "rb") as f:
            upd = f.read()
        with open(os.path.join(b, "prevupd.har"), "wb") as f:
            f.write(upd + header_records(os.path.join(b, "simtoy.har"), "REG "))
        with open(os.path.join(b, "shock.har"), "wb") as f:
            f.write(shock_array([1.0, 2.0]))
        # A Solution file read back as a shock file: the run's own, with the shocks at its end.
        with open(os.path.join(b, "prev.sl4"), "ab") as f:
            f.write(shock_array([1.0, 2.0]))

    def case_dir(self, tag):
        d = tempfile.mkdtemp(prefix=tag + "-", dir=self.work)
        return d

    def populate(self, kind, d, edits):
        for f in kind.needs:
            src = os.path.join(self.base, "fendro.sti" if (f == "run.sti" and kind.program == "fendro") else
                               kind.sources.get(f, f))
            shutil.copy(src, os.path.join(d, f))
        if kind.cmf is not None:
            with open(os.path.join(d, "s.cmf"), "w") as f:
                f.write(kind.cmf)
        prog = self.program(kind.program)
        if kind.aux:
            for f in kind.aux:
                shutil.copy(os.path.join(self.base, f), os.path.join(d, f))
            prog = os.path.join(d, kind.program)
            os.link(os.path.join(self.base, kind.program + ".prog"), prog)
        if edits is not None:
            t = os.path.join(d, kind.target)
            with open(t, "rb") as f:
                data = f.read()
            with open(t, "wb") as f:
                f.write(apply_edits(data, edits))
        return prog

    def run(self, kind, edits, timeout, keep=False):
        d = self.case_dir(kind.name)
        prog = self.populate(kind, d, edits)
        inputs = {}
        for f in set(kind.needs) | {"s.cmf"} | set(kind.aux or []):
            p = os.path.join(d, f)
            if os.path.exists(p):
                with open(p, "rb") as fh:
                    inputs[f] = hashlib.sha256(fh.read()).hexdigest()
        env = dict(os.environ)
        env["ASAN_OPTIONS"] = "detect_leaks=0:abort_on_error=1:allocator_may_return_null=0"
        env["UBSAN_OPTIONS"] = "print_stacktrace=1"
        t0 = time.time()
        hang = False
        try:
            r = subprocess.run([prog] + kind.args, cwd=d, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                               stdin=subprocess.DEVNULL, timeout=timeout, env=env, start_new_session=True)
            rc, out = r.returncode, r.stdout.decode("latin-1")
        except subprocess.TimeoutExpired as e:
            hang = True
            rc, out = None, (e.stdout or b"").decode("latin-1")
        elapsed = time.time() - t0
        changed = False
        for f, h in inputs.items():
            p = os.path.join(d, f)
            if not os.path.exists(p):
                changed = True
                continue
            with open(p, "rb") as fh:
                if hashlib.sha256(fh.read()).hexdigest() != h:
                    changed = True
        results = results_of(d, set(inputs))
        if not keep:
            shutil.rmtree(d, ignore_errors=True)
        return dict(rc=rc, out=out, hang=hang, changed=changed, elapsed=elapsed, results=results, dir=d)


def framed(body):
    return struct.pack("<i", len(body)) + body + struct.pack("<i", len(body))


def shock_array(values):
    """A header "XSHK" holding a full real array of the values, record by record."""
    n = len(values)
    blank = b"    "
    sizes = struct.pack("<7i", n, 1, 1, 1, 1, 1, 1)
    out = framed(b"XSHK")
    out += framed(blank + b"RL" + b"FULL" + b"Shocks to p".ljust(70) + struct.pack("<i", 7) + sizes)
    out += framed(blank + struct.pack("<ii", 3, 7) + sizes)
    out += framed(blank + struct.pack("<i", 2) + struct.pack("<14i", 1, n, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1))
    out += framed(blank + struct.pack("<i", 1) + struct.pack("<%df" % n, *values))
    return out


def header_records(path, header):
    """The framed records of one header of a header-array file, its header record first."""
    with open(path, "rb") as f:
        data = f.read()
    out = b""
    inside = False
    for at, n in record_starts(data):
        if n == 4:
            inside = data[at + 4:at + 8].decode("latin-1") == header
        if inside:
            out += data[at:at + 8 + n]
    return out


def records_of(path):
    with open(path, "rb") as f:
        data = f.read()
    out = []
    header = ""
    for at, n in record_starts(data):
        body = data[at + 4:at + 4 + n]
        if n == 4:
            header = body.decode("latin-1")
        out.append((header, body))
    return out


def results_of(d, inputs=()):
    """A digest of the result files of a run (not its inputs), leaving out when, where and how it
    was run."""
    h = hashlib.sha256()
    for f in sorted(os.listdir(d)):
        if f in inputs or not re.search(r"\.(sl4|har|slc|eq4)$", f):
            continue
        h.update(f.encode("utf-8", "surrogateescape"))  # a name from a damaged Command file
        try:
            for header, body in records_of(os.path.join(d, f)):
                if header in IDENTITY_HEADERS:
                    continue
                h.update(body)
        except OSError:
            h.update(b"?")
    return h.hexdigest()


E_LINE = re.compile(r"\((E[- ][^)\n]*)\)?")


def first_error(out):
    for line in out.split("\n"):
        m = E_LINE.search(line)
        if m and ("ERROR RETURN" not in line):
            return m.group(1).strip()
    return ""


def classify(res, clean):
    out = res["out"]
    if res["changed"]:
        return "changed"
    if res["hang"]:
        return "hang"
    if any(m in out for m in SANITIZER_MARKS) or res["rc"] is None or res["rc"] < 0 or res["rc"] not in (0, 1, 2, 4):
        return "sanitizer"
    if res["rc"] == 4 or "internal program error" in out.lower():
        return "internal"
    if res["rc"] == 0:
        return "success" if res["results"] == clean["results"] else "different"
    return "ordinary"


# ---------------------------------------------------------------------------------------------
# Campaign

def campaign(args):
    s = Setup(args)
    s.prepare()
    ks = [k for k in kinds() if not args.kinds or k.name in args.kinds.split(",")]
    clean = {}
    usable = []
    for k in ks:
        r = s.run(k, None, 600)
        if r["rc"] != 0:
            print("clean run of %s failed (exit %s), kind left out:\n%s" % (k.name, r["rc"], r["out"][-3000:]))
            continue
        usable.append(k)
        clean[k.name] = r
        # Ten times the clean run's time under the sanitizers, and never less than 20 s.
        s.timeout[k.name] = max(20.0, 10 * r["elapsed"])
        print("clean %-22s %.2f s" % (k.name, r["elapsed"]), flush=True)
    ks = usable
    rng = random.Random(args.seed)
    base_bytes = {}
    plan = []
    for n in range(args.cases):
        k = ks[n % len(ks)]
        key = (k.name, k.target)
        if key not in base_bytes:
            if k.target == "s.cmf":
                base_bytes[key] = k.cmf.encode()
            else:
                src = os.path.join(s.base, "fendro.sti" if (k.target == "run.sti" and k.program == "fendro") else
                                   k.sources.get(k.target, k.target))
                with open(src, "rb") as f:
                    base_bytes[key] = f.read()
        data = base_bytes[key]
        if k.words:
            edits = text_edits(rng, data.decode("latin-1"), k.words)
        else:
            edits = binary_edits(rng, data)
        plan.append((n, k, edits))
    found = os.path.join(s.work, "found")
    os.makedirs(found, exist_ok=True)
    log = open(os.path.join(s.work, "cases.jsonl"), "w")
    lock = threading.Lock()
    tally = {}
    done = [0]

    def one(item):
        n, k, edits = item
        r = s.run(k, edits, s.timeout[k.name])
        outcome = classify(r, clean[k.name])
        entry = dict(n=n, kind=k.name, edits=edits, outcome=outcome, rc=r["rc"], error=first_error(r["out"]),
                     elapsed=round(r["elapsed"], 2))
        with lock:
            tally.setdefault(k.name, {}).setdefault(outcome, 0)
            tally[k.name][outcome] += 1
            log.write(json.dumps(entry) + "\n")
            log.flush()
            if outcome in ("sanitizer", "hang", "changed", "internal"):
                with open(os.path.join(found, "%s-%05d.txt" % (outcome, n)), "w") as f:
                    f.write(json.dumps(entry) + "\n\n" + r["out"][-20000:])
            done[0] += 1
            if done[0] % 200 == 0:
                print("%d cases done" % done[0], flush=True)

    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as ex:
        list(ex.map(one, plan))
    log.close()
    outcomes = ["ordinary", "internal", "success", "different", "sanitizer", "hang", "changed"]
    lines = ["| input kind | cases | " + " | ".join(outcomes) + " |",
             "|---|---|" + "---|" * len(outcomes)]
    total = {o: 0 for o in outcomes}
    for k in ks:
        t = tally.get(k.name, {})
        lines.append("| %s | %d | " % (k.name, sum(t.values())) + " | ".join(str(t.get(o, 0)) for o in outcomes) + " |")
        for o in outcomes:
            total[o] += t.get(o, 0)
    lines.append("| all | %d | " % sum(total.values()) + " | ".join(str(total[o]) for o in outcomes) + " |")
    table = "\n".join(lines)
    with open(os.path.join(s.work, "outcomes.md"), "w") as f:
        f.write(table + "\n")
    print(table)


# ---------------------------------------------------------------------------------------------
# Replay of the corpus

def replay(args):
    s = Setup(args)
    s.prepare()
    by_name = {k.name: k for k in kinds()}
    failures = 0
    rows = 0
    with open(args.table) as f:
        for line in f:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            name, kind, edits, rc, error = line.split("\t")
            rows += 1
            k = by_name[kind]
            r = s.run(k, edits.split(" "), 120)
            got_error = first_error(r["out"])
            bad = []
            if r["hang"]:
                bad.append("no end within 120 s")
            if r["changed"]:
                bad.append("an input changed")
            if str(r["rc"]) != rc:
                bad.append("exit %s, expected %s" % (r["rc"], rc))
            if got_error != error:
                bad.append("first error %r, expected %r" % (got_error, error))
            if "internal program error" in r["out"].lower() and rc != "4":
                bad.append("internal-error banner")
            if bad:
                failures += 1
                print("FAIL %s (%s): %s\n%s" % (name, kind, "; ".join(bad), r["out"][-4000:]))
            else:
                print("ok   %s" % name)
    print("%d cases, %d failed" % (rows, failures))
    return 1 if failures or rows == 0 else 0


# ---------------------------------------------------------------------------------------------
# Recheck: the cases of an earlier campaign that did not end in an ordinary error or a success,
# run again (on a newer build) and sorted afresh.

def recheck(args):
    s = Setup(args)
    s.prepare()
    by_name = {k.name: k for k in kinds()}
    clean = {}
    tally = {}
    out = open(os.path.join(s.work, "recheck.jsonl"), "w")
    entries = []
    with open(args.cases_file) as f:
        for line in f:
            e = json.loads(line)
            if e["outcome"] in ("ordinary", "success", "different") or e["kind"] not in by_name:
                continue
            entries.append(e)
    for name in sorted({e["kind"] for e in entries}):
        clean[name] = s.run(by_name[name], None, 600)

    def one(e):
        k = by_name[e["kind"]]
        r = s.run(k, e["edits"], 120)
        return e, classify(r, clean[k.name]), r

    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as ex:
        for e, outcome, r in ex.map(one, entries):
            key = (e["kind"], e["outcome"], outcome)
            tally[key] = tally.get(key, 0) + 1
            out.write(json.dumps(dict(e, now=outcome, now_rc=r["rc"], now_error=first_error(r["out"]))) + "\n")
    out.close()
    print("| input kind | before | now | cases |\n|---|---|---|---|")
    for (kind, before, now), n in sorted(tally.items()):
        print("| %s | %s | %s | %d |" % (kind, before, now, n))
    return 0


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    p.add_argument("mode", choices=["campaign", "replay", "recheck"])
    p.add_argument("--simtoy", required=True)
    p.add_argument("--simtoy-dir", required=True, help="where simtoy's Auxiliary files and data are")
    p.add_argument("--fendro", required=True)
    p.add_argument("--fendro-aux", required=True, help="where fendro's Auxiliary files are")
    p.add_argument("--fendro-data", required=True, help="fendro's sample data and Command file")
    p.add_argument("--work", required=True, help="a directory for the runs")
    p.add_argument("--cases", type=int, default=5100)
    p.add_argument("--jobs", type=int, default=6)
    p.add_argument("--seed", type=int, default=50)
    p.add_argument("--kinds", default="")
    p.add_argument("--table", help="the corpus table (replay)")
    p.add_argument("--cases-file", help="the cases.jsonl of an earlier campaign (recheck)")
    args = p.parse_args()
    if args.mode == "campaign":
        campaign(args)
        return 0
    if args.mode == "recheck":
        return recheck(args)
    return replay(args)


if __name__ == "__main__":
    sys.exit(main())
