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
file altered or removed by the run), incomplete (a result file left incomplete with no note),
empty-left (a failed run leaves a result file with nothing of the result in it, and no note),
killed (ended by the signal the case sent, before the program caught it or by SIGKILL).

A case is described by its kind and a list of edits of one file, so that the corpus holds no
copies of the files: "set:OFF:HEX" overwrites bytes, "int:OFF:VALUE" writes a 4-byte
little-endian integer, "trunc:LEN" cuts the file, "del:OFF:LEN" removes bytes, "dup:OFF:LEN"
repeats them, "ins:OFF:HEX" inserts bytes; "text:HEX" replaces the whole file (Command and
Stored-input files).  Some edits change the run rather than the file: "arg:HEX" adds a word to the
command line, "env:HEX" sets NAME=VALUE in the environment, "sig:NAME:SECONDS" sends the program
a signal that long after its start, "disk:BYTES" runs it in a folder of its own whose disk has
that many bytes free once the inputs are in it.

A failed run must leave no result file under its name that is incomplete (fewer headers than the
clean run's, or cut inside a record) or that holds nothing of the result (no bytes, or only the
records that tell when and how it was made), unless it says it retains it; a run killed by
SIGKILL may.
"""

import argparse
import concurrent.futures
import hashlib
import json
import os
import random
import re
import shutil
import signal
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
SIMTOY_SIGNAL = SIMTOY_GRAGG + "log file = sim.log ;\nslc file = yes ;\n"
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

RUN_EDITS = ("arg", "env", "sig", "disk")


def apply_edits(data, edits):
    b = bytearray(data)
    for e in edits:
        op, _, rest = e.partition(":")
        if op in RUN_EDITS:
            continue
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
# Mutators of the kinds that aim at one fault each

def hexed(text):
    return text.encode("latin-1").hex()


# The statements that name a new file, and the names an output must not take: the run's inputs,
# its Auxiliary files, the program itself and its other outputs.
SIMTOY_OUTPUTS = ["log file", "solution file", "updated file data", "equations file", "file out",
                  "closure information file", "SVI file", "condensation information file"]
SIMTOY_TAKEN = ["simtoy.har", "simtoy.axs", "simtoy.axt", "simtoy", "./simtoy", "s.cmf", "simout.har",
                "simupd.har", "sim.sl4", "sim.slc", "sim", "eqf.eq4", "run.sti", "SIMTOY.HAR"]
FENDRO_OUTPUTS = ["log file", "file out"]
FENDRO_TAKEN = ["fendro_pre.har", "fendro_post.har", "fendro.axs", "fendro.axt", "fendro", "./fendro",
                "fendro.cmf", "fendro_out.har", "fendro.log", "run.sti"]


def output_name_edits(rng, text, kind):
    """An output named after an input, an Auxiliary file, the program or another output: in the
    Command file, on the command line or in a Stored-input answer."""
    taken = FENDRO_TAKEN if kind.program == "fendro" else SIMTOY_TAKEN
    outputs = FENDRO_OUTPUTS if kind.program == "fendro" else SIMTOY_OUTPUTS
    name = rng.choice(taken)
    where = kind.name.split("-")[1]
    if where == "cmf":
        lines = [l for l in text.split("\n") if l]
        stmt = rng.choice(outputs)
        lines = [l for l in lines if not l.startswith(stmt + " ")]
        lines.insert(rng.randrange(len(lines) + 1), "%s = %s ;" % (stmt, name))
        if rng.random() < 0.3:
            lines.append("%s = %s ;" % (rng.choice(outputs), rng.choice(taken)))
        return ["text:" + hexed("\n".join(lines) + "\n")]
    if where == "cmdline":
        flag = rng.choice(["-log", "-los", "-lon"])
        return ["arg:" + hexed(flag), "arg:" + hexed(name)]
    # A Stored-input file that sends the LOG to the name, then runs the Command file.
    cmf = "fendro.cmf" if kind.program == "fendro" else "s.cmf"
    return ["text:" + hexed("log\n%s\n%s\ncmf\n%s\n" % (rng.choice(["b", "l"]), name, cmf))]


def block_record_edits(rng, data, kind):
    """The block-extent record of the shock array: its count, then the start and end of each of
    the seven dimensions."""
    recs = record_starts(data)
    at, n = recs[3]
    k = rng.randrange(15)
    val = rng.choice([0, 1, 2, 3, -1, -2147483648, 2147483647, 4, 100])
    edits = ["int:%d:%d" % (at + 8 + 4 * k, val)]
    if rng.random() < 0.25:
        k = rng.randrange(15)
        edits.append("int:%d:%d" % (at + 8 + 4 * k, rng.choice([0, 1, 2, -1])))
    return edits


def sparse_header_edits(rng, data, kind):
    """The fields of a sparse array's description record (entries, integer and real sizes) and of
    its chunk record (records left, total, count, then positions)."""
    recs = record_starts(data)
    at = rng.choice([recs[2][0], recs[3][0]])
    k = rng.randrange(3 if at == recs[2][0] else 5)
    val = rng.choice([0, 1, 2, 3, 5, 8, -1, -4, -2147483648, 2147483647, 4])
    return ["int:%d:%d" % (at + 8 + 4 * k, val)]


NOT_NUMBERS = ["0000c07f", "0000c0ff", "0000807f", "000080ff", "ffff7f7f", "01000000"]


def value_offsets(data):
    """Offsets of the reals of the real arrays of a header-array file (their last record)."""
    out = []
    recs = record_starts(data)
    k = 0
    while k < len(recs):
        at, n = recs[k]
        if n == 4 and k + 1 < len(recs):
            desc_at, desc_n = recs[k + 1]
            kind = data[desc_at + 8:desc_at + 10]
            j = k + 1
            while j + 1 < len(recs) and recs[j + 1][1] != 4:
                j += 1
            if kind in (b"RE", b"RL") and data[desc_at + 10:desc_at + 14] == b"FULL":
                vat, vn = recs[j]
                out += [vat + 12 + 4 * m for m in range((vn - 8) // 4)]
            k = j + 1
        else:
            k += 1
    return out


def not_a_number_edits(rng, data, kind):
    """A value of the data that is not a number, infinite, the largest real or a denormal."""
    offs = value_offsets(data)
    edits = ["set:%d:%s" % (rng.choice(offs), rng.choice(NOT_NUMBERS))]
    if rng.random() < 0.2:
        edits.append("set:%d:%s" % (rng.choice(offs), rng.choice(NOT_NUMBERS)))
    return edits


def signal_edits(rng, data, kind):
    """A stop signal at a random moment of the run, or at the end of an update's work."""
    name = rng.choice(["SIGTERM", "SIGTERM", "SIGINT", "SIGHUP", "SIGKILL"])
    if rng.random() < 0.3 and name != "SIGKILL":
        return ["env:" + hexed("SIMTOY_UPDATE_STOP=%d:term" % rng.randint(1, 15))]
    return ["sig:%s:%.4f" % (name, rng.uniform(0, 1.2 * kind.clean_elapsed))]


def disk_edits(rng, data, kind):
    """A disk with room for part of what the run writes."""
    return ["disk:%d" % rng.randrange(0, kind.clean_written + 4096)]


# ---------------------------------------------------------------------------------------------
# Kinds of input

class Kind:
    def __init__(self, name, program, target, cmf, args, needs=(), words=None, aux=None, stdin="", sources=None,
                 mutator=None):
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
        self.mutator = mutator      # the edits of a case, where neither binary nor text damage
        self.clean_elapsed = 1.0    # of the clean run, for the moments of signals
        self.clean_written = 0      # bytes the clean run leaves, for the sizes of disks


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
        # Outputs named after inputs, Auxiliary files, the program or one another.
        Kind("names-cmf-simtoy", "simtoy", "s.cmf", SIMTOY_GRAGG, ["-cmf", "s.cmf"], ["simtoy.har"], aux=aux_s,
             mutator=output_name_edits),
        Kind("names-cmdline-simtoy", "simtoy", "s.cmf", SIMTOY_GRAGG, ["-cmf", "s.cmf"], ["simtoy.har"], aux=aux_s,
             mutator=output_name_edits),
        Kind("names-sti-simtoy", "simtoy", "run.sti", SIMTOY_GRAGG, ["-sti", "run.sti"], ["simtoy.har", "run.sti"],
             aux=aux_s, mutator=output_name_edits),
        Kind("names-cmf-fendro", "fendro", "fendro.cmf", None, ["-cmf", "fendro.cmf"],
             ["fendro_pre.har", "fendro_post.har", "fendro.cmf"], aux=aux_f, mutator=output_name_edits),
        Kind("names-cmdline-fendro", "fendro", "fendro.cmf", None, ["-cmf", "fendro.cmf"],
             ["fendro_pre.har", "fendro_post.har", "fendro.cmf"], aux=aux_f, mutator=output_name_edits),
        Kind("names-sti-fendro", "fendro", "run.sti", None, ["-sti", "run.sti"],
             ["fendro_pre.har", "fendro_post.har", "fendro.cmf", "run.sti"], aux=aux_f, mutator=output_name_edits),
        # The block-extent record of a shock array, and the fields of a sparse one.
        Kind("shock-blocks", "simtoy", "shock.har", SIMTOY_SHOCKFILE, ["-cmf", "s.cmf"], ["simtoy.har", "shock.har"],
             mutator=block_record_edits),
        Kind("shock-sparse", "simtoy", "sshock.har", SIMTOY_SHOCKFILE.replace("shock.har", "sshock.har"),
             ["-cmf", "s.cmf"], ["simtoy.har", "sshock.har"], mutator=sparse_header_edits),
        # Values that are not numbers in the data.
        Kind("nan-simtoy", "simtoy", "simtoy.har", SIMTOY_GRAGG, ["-cmf", "s.cmf", "-deb=191"], ["simtoy.har"],
             mutator=not_a_number_edits),
        Kind("nan-fendro", "fendro", "fendro_pre.har", None, ["-cmf", "fendro.cmf"],
             ["fendro_pre.har", "fendro_post.har", "fendro.cmf"], mutator=not_a_number_edits),
        # Stop signals, and disks that fill.
        Kind("signal-simtoy", "simtoy", "s.cmf", SIMTOY_SIGNAL, ["-cmf", "s.cmf", "-deb=191"], ["simtoy.har"],
             mutator=signal_edits),
        Kind("disk-simtoy", "simtoy", "s.cmf", SIMTOY_SIGNAL, ["-cmf", "s.cmf", "-deb=191"], ["simtoy.har"],
             mutator=disk_edits),
        Kind("disk-fendro", "fendro", "fendro.cmf", None, ["-cmf", "fendro.cmf"],
             ["fendro_pre.har", "fendro_post.har", "fendro.cmf"], mutator=disk_edits),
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
        with open(os.path.join(b, "sshock.har"), "wb") as f:
            f.write(sparse_shock_array([0.0, 2.0]))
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
        # The linked program is too big to digest for every case: its inode and times will do.
        program_stat = None
        if kind.aux:
            st = os.stat(prog)
            program_stat = (st.st_ino, st.st_size, st.st_mtime_ns)
        args = list(kind.args)
        env = dict(os.environ)
        env["ASAN_OPTIONS"] = "detect_leaks=0:abort_on_error=1:allocator_may_return_null=0"
        env["UBSAN_OPTIONS"] = "print_stacktrace=1"
        signal_at = None
        disk = None
        for e in edits or []:
            op, _, rest = e.partition(":")
            if op == "arg":
                args.append(bytes.fromhex(rest).decode("latin-1"))
            elif op == "env":
                name, _, value = bytes.fromhex(rest).decode("latin-1").partition("=")
                env[name] = value
            elif op == "sig":
                name, at = rest.split(":")
                signal_at = (getattr(signal, name), float(at))
            elif op == "disk":
                disk = int(rest)
        cmd = [prog] + args
        if disk is not None:
            cmd = disk_command(d, cmd, disk)
        t0 = time.time()
        hang = False
        proc = subprocess.Popen(cmd, cwd=d, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                stdin=subprocess.DEVNULL, env=env, start_new_session=True)
        if signal_at is not None:
            timer = threading.Timer(signal_at[1], lambda: proc.poll() is None and proc.send_signal(signal_at[0]))
            timer.start()
        try:
            outb, _ = proc.communicate(timeout=timeout)
            rc = proc.returncode
        except subprocess.TimeoutExpired:
            hang = True
            os.killpg(proc.pid, signal.SIGKILL)
            outb, _ = proc.communicate()
            rc = None
        if signal_at is not None:
            timer.cancel()
        out = outb.decode("latin-1")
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
        if program_stat is not None:
            try:
                st = os.stat(prog)
                changed = changed or (st.st_ino, st.st_size, st.st_mtime_ns) != program_stat
            except OSError:
                changed = True
        results = results_of(d, set(inputs))
        shapes = shapes_of(d, set(inputs) | {kind.program})
        written = sum(os.path.getsize(os.path.join(d, f)) for f in os.listdir(d)
                      if f not in inputs and f != kind.program and os.path.isfile(os.path.join(d, f)))
        if not keep:
            shutil.rmtree(d, ignore_errors=True)
        return dict(rc=rc, out=out, hang=hang, changed=changed, elapsed=elapsed, results=results, dir=d,
                    shapes=shapes, written=written, signal=signal_at[0] if signal_at else None)


def disk_command(d, cmd, free):
    """The command run in a mount namespace of its own, on a disk of the case's folder with the
    given room beyond the inputs; what the run leaves is copied back to the folder."""
    used = sum(os.path.getsize(os.path.join(d, f)) + 4096 for f in os.listdir(d))
    size = (used + free) // 1024 + 1
    script = ('mnt=$(mktemp -d) && mount -t tmpfs -o size=%dk tmpfs "$mnt" && cp -a . "$mnt"/ && '
              'find . -mindepth 1 -delete && cd "$mnt" && { "$@"; rc=$?; } ; '
              'cd "$OLDPWD" && cp -a "$mnt"/. . ; umount "$mnt"; rmdir "$mnt"; exit $rc' % size)
    return ["unshare", "-m", "sh", "-c", script, "sh"] + cmd


def shapes_of(d, inputs):
    """For each binary result file a run leaves: whether its records fill it, and its headers."""
    out = {}
    for f in sorted(os.listdir(d)):
        if f in inputs or not re.search(r"\.(sl4|har|slc|eq4|xac|svi|cmi|sol)$", f, re.I):
            continue
        with open(os.path.join(d, f), "rb") as fh:
            data = fh.read()
        recs = record_starts(data)
        # A text file under a result's name (the LOG of a silent run, a Condensation Information
        # file named like an Equations file) is what the user named, not a binary result.
        if not recs and data and all(32 <= b < 127 or b in (9, 10, 13) for b in data):
            continue
        whole = bool(recs) and recs[-1][0] + 8 + recs[-1][1] == len(data)
        out[f] = (whole, [data[at + 4:at + 8].decode("latin-1") for at, n in recs if n == 4])
    return out


def incomplete_files(res, clean, empty=False):
    """The result files of a failed run that are cut inside a record or lack headers the clean
    run's file of that name has, and are not retained with the note that they may be incomplete.
    With empty, instead those that hold nothing of the result (no bytes, or only the records that
    tell when and how the file was made)."""
    bad = []
    if res["rc"] == 0:
        return bad
    for f, (whole, headers) in res["shapes"].items():
        if "Retained (possibly incomplete) file '%s'" % f in res["out"]:
            continue
        # The run's LOG under a result's name is the LOG the user asked for, not a result.
        if "written to log file '%s'" % f in res["out"]:
            continue
        if (not headers or set(headers) <= IDENTITY_HEADERS | {"XXCP"}) != empty:
            continue
        if not whole:
            bad.append(f)
        elif f in clean["shapes"] and set(clean["shapes"][f][1]) - set(headers):
            bad.append(f)
    return bad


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


def sparse_shock_array(values):
    """The header "XSHK" of shock_array, stored sparse: the description record (entries, integer
    and real sizes), then one chunk record (records left, total, count, positions, values)."""
    n = len(values)
    blank = b"    "
    sizes = struct.pack("<7i", n, 1, 1, 1, 1, 1, 1)
    nz = [(k + 1, v) for k, v in enumerate(values) if v != 0.0]
    out = framed(b"XSHK")
    out += framed(blank + b"RL" + b"SPSE" + b"Shocks to p".ljust(70) + struct.pack("<i", 7) + sizes)
    out += framed(blank + struct.pack("<iii", len(nz), 4, 4) + b" " * 80)
    out += framed(blank + struct.pack("<iii", 1, len(nz), len(nz)) + struct.pack("<%di" % len(nz), *[k for k, _ in nz]) +
                  struct.pack("<%df" % len(nz), *[v for _, v in nz]))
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
    if res["signal"] is not None and res["rc"] == -res["signal"]:
        # Killed before the program caught the signal, or by SIGKILL, which it cannot catch.
        if res["signal"] != signal.SIGKILL and incomplete_files(res, clean):
            return "incomplete"
        if res["signal"] != signal.SIGKILL and incomplete_files(res, clean, empty=True):
            return "empty-left"
        return "killed"
    if any(m in out for m in SANITIZER_MARKS) or res["rc"] is None or res["rc"] < 0 or res["rc"] not in (0, 1, 2, 4):
        return "sanitizer"
    if res["rc"] == 4 or "internal program error" in out.lower():
        return "internal"
    if incomplete_files(res, clean):
        return "incomplete"
    if incomplete_files(res, clean, empty=True):
        return "empty-left"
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
        k.clean_elapsed = r["elapsed"]
        k.clean_written = r["written"]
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
        if k.mutator:
            edits = k.mutator(rng, data.decode("latin-1") if k.target.endswith((".cmf", ".sti")) else data, k)
        elif k.words:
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
                     elapsed=round(r["elapsed"], 2), incomplete=incomplete_files(r, clean[k.name]),
                     empty=incomplete_files(r, clean[k.name], empty=True))
        with lock:
            tally.setdefault(k.name, {}).setdefault(outcome, 0)
            tally[k.name][outcome] += 1
            log.write(json.dumps(entry) + "\n")
            log.flush()
            if outcome in ("sanitizer", "hang", "changed", "internal", "incomplete", "different",
                           "empty-left"):
                with open(os.path.join(found, "%s-%05d.txt" % (outcome, n)), "w") as f:
                    f.write(json.dumps(entry) + "\n\n" + r["out"][-20000:])
            done[0] += 1
            if done[0] % 200 == 0:
                print("%d cases done" % done[0], flush=True)

    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as ex:
        list(ex.map(one, plan))
    log.close()
    outcomes = ["ordinary", "internal", "success", "different", "sanitizer", "hang", "changed", "incomplete",
                "empty-left", "killed"]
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
    clean = {}
    with open(args.table) as f:
        for line in f:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            name, kind, edits, rc, error = line.split("\t")
            rows += 1
            k = by_name[kind]
            if kind not in clean:
                clean[kind] = s.run(k, None, 600)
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
            if r["signal"] != signal.SIGKILL and incomplete_files(r, clean[kind]):
                bad.append("left incomplete: " + " ".join(incomplete_files(r, clean[kind])))
            if r["signal"] != signal.SIGKILL and incomplete_files(r, clean[kind], empty=True):
                bad.append("left with nothing of the result: " + " ".join(incomplete_files(r, clean[kind], empty=True)))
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
