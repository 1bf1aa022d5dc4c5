// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// A stand-in for a second copy of the program, for the single-copy guard's
// tests: guardprobe LOCKPATH [BARRIERFD]. With a barrier (on Unix) it says "ready" and
// waits until the barrier's write end is closed, so that several probes try
// the lock at the same instant. It then says "locked" or "refused" and holds
// whatever it got until its standard input closes or it is killed.
#include "singleinstance.h"

#include <cstdio>
#include <cstdlib>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fputs("usage: guardprobe LOCKPATH [BARRIERFD]\n", stderr);
        return 2;
    }
    SingleInstance guard(QString::fromLocal8Bit(argv[1]));
#ifdef Q_OS_UNIX
    if (argc == 3) {
        const int barrier = std::atoi(argv[2]);
        std::fputs("ready\n", stdout);
        std::fflush(stdout);
        char byte = 0;
        ssize_t got = 0;
        while ((got = ::read(barrier, &byte, 1)) > 0) {
        }
        if (got < 0) {
            std::fputs("no barrier\n", stdout); // a probe that cannot wait must not race
            return 3;
        }
    }
#endif
    std::fputs(guard.acquire() ? "locked\n" : "refused\n", stdout);
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    return 0;
}
