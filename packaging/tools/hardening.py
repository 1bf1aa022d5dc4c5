# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
"""Whether a Windows program is hardened, from its PE headers and bytes.

The program must be a 64-bit PE32+ file that Windows may load at a random,
high-entropy address (DYNAMIC_BASE and HIGH_ENTROPY_VA, with base relocations
to make that possible) and whose data is not executable (NX_COMPAT); it must
carry libssp's stack protector and fortified-call handlers (their messages are
in the file even when it is stripped). The objects of the program's own code
(static libraries or objects, read with mingw-w64's nm) must call the stack
protector: proof that they were compiled with it, whatever the libraries
linked with them bring."""
import subprocess

from . import pe

# What libssp's __stack_chk_fail and __chk_fail write before they abort.
STACK_SMASHING = b"*** stack smashing detected ***"
BUFFER_OVERFLOW = b"*** buffer overflow detected ***"


def unprotected(nm, files):
    """The files among the given ones whose objects call no stack protector."""
    found = []
    for name in files:
        symbols = subprocess.run([nm, "-u", name], check=True, capture_output=True, text=True).stdout
        if "__stack_chk_fail" not in symbols:
            found.append(name)
    return found


def check(program, report, nm=None, own=()):
    """Checks a pe.Program; with nm, also the program's own objects <own>."""
    flags = program.dll_characteristics
    _, relocations = program.directory(pe.BASE_RELOCATION)
    report.need(program.plus, "64-bit PE32+ file", "not a 64-bit PE32+ file")
    report.need(program.machine == pe.AMD64, "x86-64 program", f"machine {program.machine:#x}, not x86-64")
    report.need(flags & pe.DYNAMIC_BASE and relocations > 0,
                "DYNAMIC_BASE with base relocations (ASLR)",
                "no DYNAMIC_BASE or no base relocations: loaded at a fixed address")
    report.need(flags & pe.HIGH_ENTROPY_VA, "HIGH_ENTROPY_VA (64-bit ASLR)", "no HIGH_ENTROPY_VA")
    report.need(flags & pe.NX_COMPAT, "NX_COMPAT (DEP)", "no NX_COMPAT: data may be executed")
    report.need(STACK_SMASHING in program.data, "the stack protector's handler is linked (libssp)",
                "no stack protector handler (__stack_chk_fail) in the program")
    report.need(BUFFER_OVERFLOW in program.data, "the fortified calls' handler is linked (libssp)",
                "no fortified-call handler (__chk_fail) in the program")
    if own:
        missing = unprotected(nm, own)
        report.need(not missing, f"the program's own code calls the stack protector ({len(own)} files)",
                    "compiled without the stack protector: " + " ".join(missing))
    # Said, not required: GCC cannot build Control Flow Guard.
    print(f"# DllCharacteristics {flags:#06x}; Control Flow Guard: "
          f"{'yes' if flags & pe.GUARD_CF else 'no (GCC has none)'}")
