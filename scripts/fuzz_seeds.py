#!/usr/bin/env python3
"""Seeds for the fuzz targets: real states saved by the tree's command-line
hosts, in the form each target reads.

    fuzz_seeds.py x64|i386 BUILD_DIR SEED_DIR
"""
import os
import struct
import subprocess
import sys
import tempfile

# Parameter sets of the equaliser (AAX parameter ids; RTAS controls are id + 2).
SETS = [[], ["24=0.9"], ["4=0.2", "11=0.85", "23=1"], ["0=1", "2=1", "7=0", "10=0.5", "16=0.3"]]
ALL = 0x416C6C20
CONTROLS = 0x44414563  # "DAEc"


def run(command):
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL)


def write(folder, name, data):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as out:
        out.write(data)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def record(chunk_id, data):
    """A DAE chunk record: 56 header bytes (size, version, codes, name), then data."""
    header = struct.pack("<iiIIII32s", 56 + len(data), 1, 0x5A525674, 0x5A7A5456, 0x5A54566D, chunk_id, b"")
    return header + data


def parameter_form(params, programs, current):
    """A parameter-form core state block, as a core without program chunks saves."""
    body = struct.pack(">ii", params, programs)
    for p in range(programs):
        body += ("Program %d" % p).encode().ljust(64, b"\0")
        body += b"".join(struct.pack(">f", ((p + 1) * (j + 1) % 11) / 10.0) for j in range(params))
    return body + struct.pack(">ii", 0x2001, current)


def x64(build, seeds):
    host = os.path.join(build, "platform/host/tolvar-host")
    bundle = os.path.join(build, "Plug-Ins/ZRV Tarvine2.aaxplugin")
    with tempfile.TemporaryDirectory() as work:
        for i, values in enumerate(SETS):
            sets = [w for v in values for w in ("--set", v)]
            block, state = os.path.join(work, "b"), os.path.join(work, "s")
            run([host, "aax", "save", bundle, "--core-state", block] + sets)
            run([host, "aax", "save", bundle, "--state", state] + sets)
            data = read(block)
            write(os.path.join(seeds, "aax_state_block_fuzzer"), "saved-%d.block" % i, data)
            write(os.path.join(seeds, "equaliser_bank_chunk_fuzzer"), "saved-%d.chunk" % i, data[:-8])
            write(os.path.join(seeds, "aax_chunks_fuzzer"), "saved-%d.state" % i, read(state))
    write(os.path.join(seeds, "aax_state_block_fuzzer"), "parameters.block", parameter_form(25, 3, 1))


def i386(build, seeds):
    host = os.path.join(build, "platform/host-rtas/tolvar-host-rtas")
    module = os.path.join(build, "rtas/Wrapper.dpm")
    core = os.path.join(build, "core")
    with tempfile.TemporaryDirectory() as work:
        for i, values in enumerate(SETS):
            sets = []
            for v in values:
                control, value = v.split("=")
                sets += ["--set", "%d=%s" % (int(control) + 2, value)]
            block = os.path.join(work, "b")
            run([host, "--core-dir", core, "--save", block] + sets + [module])
            write(os.path.join(seeds, "rtas_complete_state_fuzzer"), "saved-%d.record" % i, record(ALL, read(block)))
            values = [0] * 26
            for v in sets[1::2]:
                control, value = v.split("=")
                values[int(control) - 1] = int(float(value) * 4294967295.0 - 2147483648.0)
            data = struct.pack(">i", len(values)) + b"".join(struct.pack(">i", v) for v in values)
            write(os.path.join(seeds, "dae_controls_chunk_fuzzer"), "controls-%d.record" % i, record(CONTROLS, data))
    write(os.path.join(seeds, "rtas_complete_state_fuzzer"), "parameters.record", record(ALL, parameter_form(25, 3, 1)))


if __name__ == "__main__":
    kind, build, seeds = sys.argv[1:4]
    {"x64": x64, "i386": i386}[kind](build, seeds)
