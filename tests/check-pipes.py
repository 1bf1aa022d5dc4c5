#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
"""Finds a grep that stops at its first match at the end of a pipe.

    check-pipes.py SOURCE_DIR

`cmd | grep -q x` under `set -o pipefail` fails by chance: grep -q (like -m,
--quiet, --silent, --max-count) leaves as soon as it matches, the writer, still
writing, dies of SIGPIPE, and pipefail makes that the pipe's status. Every
shell file the checkout tracks is read, a line continued with a backslash or
after a trailing | || && counted as one; each such pipe is named with its
file and line, and the check fails. Let the match alone decide: read the
output into a variable first (grep -q x <<<"$out", [[ $out == *x* ]]) or let
grep read to the end (grep -c).
"""

import os
import re
import shlex
import subprocess
import sys

# grep's short options that take an argument: the rest of a cluster, or the
# next word, is it.
WITH_ARGUMENT = set("ABCDdef")
PUNCTUATION = ";&|()"


def stops_early(words):
    """Whether these words, a command's, are a grep told to stop early."""
    while words and re.fullmatch(r"[A-Za-z_][A-Za-z0-9_]*=.*", words[0]):
        words = words[1:]
    if words[:1] in (["command"], ["builtin"]):
        words = words[1:]
    if not words or os.path.basename(words[0]) not in ("grep", "egrep", "fgrep"):
        return False
    skip = False
    for word in words[1:]:
        if skip:
            skip = False
            continue
        if word == "--":
            break
        if word in ("--quiet", "--silent") or word.startswith("--max-count"):
            return True
        if word.startswith("-") and not word.startswith("--"):
            for at, letter in enumerate(word[1:], 1):
                if letter in "qm":
                    return True
                if letter in WITH_ARGUMENT:
                    skip = at == len(word) - 1
                    break
    return False


def is_operator(word):
    return word != "" and all(c in PUNCTUATION for c in word)


def is_pipe(word):
    """| or |&, also glued to a closing parenthesis; not ||."""
    return is_operator(word) and word.rstrip("&").endswith("|") and not word.endswith("||")


def commands_after_pipes(line):
    """The words of each command that reads a pipe, as the shell splits them."""
    lexer = shlex.shlex(line, posix=True, punctuation_chars=PUNCTUATION)
    lexer.whitespace_split = True
    lexer.commenters = ""
    try:
        words = list(lexer)
    except ValueError:  # an open quote: split at the pipes, quotes unread
        words = re.sub(r"(?<!\|)(\|&?)(?!\|)", r" \1 ", line).split()
    for at, word in enumerate(words):
        if is_pipe(word):
            command = []
            for next_word in words[at + 1 :]:
                if is_operator(next_word):
                    break
                command.append(next_word)
            yield command


def logical_lines(text):
    """(first line number, line) with continued lines joined, comments left out."""
    start, parts = None, []
    for number, line in enumerate(text.splitlines(), 1):
        if not parts and line.lstrip().startswith("#"):
            continue
        if start is None:
            start = number
        stripped = line.rstrip()
        if stripped.endswith("\\"):
            parts.append(stripped[:-1])
            continue
        parts.append(stripped)
        if re.search(r"(\||&&)$", stripped):
            continue
        yield start, " ".join(parts)
        start, parts = None, []
    if parts:
        yield start, " ".join(parts)


def findings(text):
    """(line number, line) of each pipe that ends in a grep stopping early."""
    for number, line in logical_lines(text):
        if any(stops_early(command) for command in commands_after_pipes(line)):
            yield number, line.strip()


def tracked_files(root):
    try:
        listing = subprocess.run(
            ["git", "-C", root, "ls-files", "-z"], check=True, capture_output=True, text=True
        ).stdout
        return [name for name in listing.split("\0") if name]
    except (OSError, subprocess.CalledProcessError):
        names = []
        for folder, subfolders, files in os.walk(root):
            subfolders[:] = [s for s in subfolders if not s.startswith((".git", "build"))]
            names += [os.path.relpath(os.path.join(folder, f), root) for f in files]
        return sorted(names)


def is_shell(path):
    if path.endswith(".sh"):
        return True
    try:
        with open(path, "rb") as file:
            head = file.read(4096)
    except OSError:
        return False
    first = head.split(b"\n", 1)[0]
    return (first.startswith(b"#!") and re.search(rb"\b(ba|da|k)?sh\b", first) is not None) or (
        b"# shellcheck shell=" in head
    )


def main(argv):
    if len(argv) != 2:
        print("usage: check-pipes.py SOURCE_DIR", file=sys.stderr)
        return 2
    root = argv[1]
    found = 0
    checked = 0
    for name in tracked_files(root):
        path = os.path.join(root, name)
        if not os.path.isfile(path) or not is_shell(path):
            continue
        checked += 1
        with open(path, encoding="utf-8", errors="replace") as file:
            for number, line in findings(file.read()):
                print(f"{name}:{number}: a grep that stops at its first match ends a pipe: {line}")
                found += 1
    if found:
        print(
            "Under pipefail the writer's SIGPIPE decides such a pipe: read the output into a"
            ' variable first (grep -q x <<<"$out") or let grep read to the end.'
        )
        return 1
    print(f"ok: no pipe of {checked} shell files ends in a grep that stops early")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
