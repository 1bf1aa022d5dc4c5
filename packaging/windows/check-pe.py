#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
"""Checks that a Windows program is hardened, from its PE headers and bytes.

    check-pe.py <program.exe or release zip> [--nm <nm> --own <archive or object>...]

The program must be a 64-bit PE32+ file that Windows may load at a random,
high-entropy address (DYNAMIC_BASE and HIGH_ENTROPY_VA, with base relocations
to make that possible) and whose data is not executable (NX_COMPAT); it must
carry libssp's stack protector and fortified-call handlers (their messages are
in the file even when it is stripped). With --own, the objects of the
program's own code (static libraries or objects, read with mingw-w64's nm) must
call the stack protector: proof that they were compiled with it, whatever the
libraries linked with them bring. Prints one line per property; exits with 1
naming each missing one.
"""
import argparse
import struct
import subprocess
import sys
import zipfile

DYNAMIC_BASE = 0x0040
HIGH_ENTROPY_VA = 0x0020
NX_COMPAT = 0x0100
GUARD_CF = 0x4000
# What libssp's __stack_chk_fail and __chk_fail write before they abort.
STACK_SMASHING = b"*** stack smashing detected ***"
BUFFER_OVERFLOW = b"*** buffer overflow detected ***"


def headers(data):
    """(machine, DllCharacteristics, base relocation directory size) of a PE32+ file."""
    if data[:2] != b"MZ":
        raise ValueError("not a PE file (no MZ header)")
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        raise ValueError("not a PE file (no PE signature)")
    machine = struct.unpack_from("<H", data, pe + 4)[0]
    optional = pe + 24
    if struct.unpack_from("<H", data, optional)[0] != 0x20B:
        raise ValueError("not a 64-bit PE32+ file")
    characteristics = struct.unpack_from("<H", data, optional + 70)[0]
    directories = struct.unpack_from("<I", data, optional + 108)[0]
    relocations = struct.unpack_from("<I", data, optional + 112 + 5 * 8 + 4)[0] if directories > 5 else 0
    return machine, characteristics, relocations


def own_protected(nm, files):
    """The files among the given ones whose objects call no stack protector."""
    unprotected = []
    for name in files:
        symbols = subprocess.run([nm, "-u", name], check=True, capture_output=True, text=True).stdout
        if "__stack_chk_fail" not in symbols:
            unprotected.append(name)
    return unprotected


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("program")
    parser.add_argument("--nm")
    parser.add_argument("--own", nargs="*", default=[])
    args = parser.parse_args()
    if args.own and not args.nm:
        parser.error("--own needs --nm")

    if args.program.endswith(".zip"):
        with zipfile.ZipFile(args.program) as release:
            data = release.read("kelmora.exe")
    else:
        with open(args.program, "rb") as f:
            data = f.read()
    try:
        machine, flags, relocations = headers(data)
    except (ValueError, struct.error) as error:
        sys.exit(f"FAIL: {args.program}: {error}")
    failures = []

    def need(ok, good, bad):
        if ok:
            print(f"ok: {good}")
        else:
            print(f"FAIL: {bad}", file=sys.stderr)
            failures.append(bad)

    need(machine == 0x8664, "x86-64 program", f"machine {machine:#x}, not x86-64")
    need(flags & DYNAMIC_BASE and relocations > 0,
         "DYNAMIC_BASE with base relocations (ASLR)",
         "no DYNAMIC_BASE or no base relocations: loaded at a fixed address")
    need(flags & HIGH_ENTROPY_VA, "HIGH_ENTROPY_VA (64-bit ASLR)", "no HIGH_ENTROPY_VA")
    need(flags & NX_COMPAT, "NX_COMPAT (DEP)", "no NX_COMPAT: data may be executed")
    need(STACK_SMASHING in data, "the stack protector's handler is linked (libssp)",
         "no stack protector handler (__stack_chk_fail) in the program")
    need(BUFFER_OVERFLOW in data, "the fortified calls' handler is linked (libssp)",
         "no fortified-call handler (__chk_fail) in the program")
    if args.own:
        unprotected = own_protected(args.nm, args.own)
        need(not unprotected, f"the program's own code calls the stack protector ({len(args.own)} files)",
             "compiled without the stack protector: " + " ".join(unprotected))
    # Said, not required: GCC cannot build Control Flow Guard.
    print(f"# DllCharacteristics {flags:#06x}; Control Flow Guard: "
          f"{'yes' if flags & GUARD_CF else 'no (GCC has none)'}")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
