# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
"""The jobs of the release tools, one a command line:

  pe-stamp <program.exe> <epoch>
      dates a linked program (its header's and its export directory's time
      stamps) and computes its checksum again: GNU ld writes the time of the
      link into the export directory whatever it is given (binutils 2.40)
  check-hardening <program.exe or release zip> [--nm <nm> --own <archive>...]
      ASLR, DEP and the stack protector (hardening.py)
  check-manifest <program.exe>
      the application manifest (manifest.py)
  qt-records <Qt prefix>
      makes Qt's records from the facts its prefix keeps, when missing;
      prints their folder (qt_records.py)
  qt-facts <Qt prefix> <qtbase source folder> <Qt build folder>
      writes the facts of a Qt built otherwise into its prefix
  papers-windows --map <kelmora.map> --qt <prefix> --build <folder> --notice <NOTICE.txt.in>
                 --set NAME=VALUE... [--page <LICENSE>] --out <folder>
  papers-portable --folder <folder> --qt <prefix> --notice <NOTICE.txt.in>
                  --set NAME=VALUE... --origin <file in the folder>=<machine's file>...
      the license papers (licenses.py)
  check-licenses <release zip or folder> [--qt-version <version>]
      the papers are complete (check_licenses.py)
  check-floor <portable folder or its .tar.gz> --libraries <libraries.cmake>
      the glibc and C++ runtime its files need are the floor its README.txt
      names, and every library they name is bundled or the system's (floor.py)
  desktop-exec <Exec value>
      the program a desktop entry's Exec line starts
"""
import argparse
import struct
import sys
import zipfile

from . import check_licenses, desktop, elf, floor, hardening, licenses, manifest, pe, qt_records
from .report import Failure, Report


def values_of(parser, items, needed):
    values = dict(item.split("=", 1) for item in items)
    for name in needed:
        if name not in values:
            parser.error(f"--set {name}=... is needed")
    return values


def program_of(path):
    if zipfile.is_zipfile(path):
        with zipfile.ZipFile(path) as release:
            return pe.Program(release.read("kelmora.exe"))
    return pe.Program.read(path)


def main(argv):
    parser = argparse.ArgumentParser(prog="python3 packaging/tools", description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    jobs = parser.add_subparsers(dest="job", required=True)
    job = jobs.add_parser("pe-stamp")
    job.add_argument("program")
    job.add_argument("epoch", type=int)
    job = jobs.add_parser("check-hardening")
    job.add_argument("program")
    job.add_argument("--nm")
    job.add_argument("--own", nargs="*", default=[])
    job = jobs.add_parser("check-manifest")
    job.add_argument("program")
    job = jobs.add_parser("qt-records")
    job.add_argument("prefix")
    job = jobs.add_parser("qt-facts")
    job.add_argument("prefix")
    job.add_argument("source")
    job.add_argument("build")
    job = jobs.add_parser("papers-windows")
    for name in ("--map", "--qt", "--build", "--notice", "--out"):
        job.add_argument(name, required=True)
    job.add_argument("--set", action="append", default=[], metavar="NAME=VALUE")
    job.add_argument("--page")
    job = jobs.add_parser("papers-portable")
    for name in ("--folder", "--qt", "--notice"):
        job.add_argument(name, required=True)
    job.add_argument("--set", action="append", default=[], metavar="NAME=VALUE")
    job.add_argument("--origin", action="append", default=[], metavar="FILE=ORIGIN")
    job = jobs.add_parser("check-licenses")
    job.add_argument("release")
    job.add_argument("--qt-version")
    job = jobs.add_parser("check-floor")
    job.add_argument("release")
    job.add_argument("--libraries", required=True)
    job = jobs.add_parser("desktop-exec")
    job.add_argument("value")
    args = parser.parse_args(argv)

    try:
        if args.job == "pe-stamp":
            program = pe.Program.read(args.program)
            program.set_time_stamps(args.epoch)
            program.update_checksum()
            with open(args.program, "r+b") as f:
                f.write(program.data)
        elif args.job == "check-hardening":
            if args.own and not args.nm:
                parser.error("--own needs --nm")
            report = Report()
            hardening.check(program_of(args.program), report, args.nm, args.own)
            return report.status()
        elif args.job == "check-manifest":
            manifest.check(pe.Program.read(args.program))
        elif args.job == "qt-records":
            print(qt_records.make(args.prefix))
        elif args.job == "qt-facts":
            qt_records.write_facts(args.prefix, args.source, args.build)
        elif args.job == "papers-windows":
            values = values_of(parser, args.set, ("VERSION", "QT_VERSION"))
            licenses.windows(args.map, args.qt, args.build, args.notice, values, args.out, args.page)
        elif args.job == "papers-portable":
            values = values_of(parser, args.set, ("VERSION", "QT_VERSION"))
            origins = dict(item.split("=", 1) for item in args.origin)
            licenses.portable(args.folder, origins, args.qt, args.notice, values)
        elif args.job == "check-licenses":
            return check_licenses.check(args.release, args.qt_version).status()
        elif args.job == "check-floor":
            return floor.check(args.release, args.libraries).status()
        elif args.job == "desktop-exec":
            print(desktop.started_program(args.value))
    except (Failure, pe.NotPE, elf.NotELF, OSError, struct.error) as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        return 1
    return 0
