// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// A stand-in for another copy of the program, for the single-copy guard's
// tests. It holds whatever it got until its standard input closes or it is
// killed.
//
//   guardprobe PROGRAM [BARRIERFD]
//     asks the guard made with PROGRAM and says "runs" (holding the name),
//     "runs unguarded" (it could not be told) or "refused". With a barrier
//     (on Unix) it first says "ready" and waits until the barrier's write end
//     is closed, so that several probes ask at the same instant.
//   guardprobe --squat NAME [--bound-only]        (Linux)
//     binds the abstract socket NAME, listening unless --bound-only, as a
//     user who takes another user's name would, and says "squatting" (or
//     "not squatting" when it cannot).
#include "system/singleinstance.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifdef Q_OS_UNIX
#include <cstddef>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#endif

using namespace kelmora::system;

namespace
{

void say(const char* line)
{
    std::puts(line);
    std::fflush(stdout);
}

void holdUntilInputCloses()
{
    while (std::getchar() != EOF) {
    }
}

#ifdef Q_OS_LINUX
bool squat(const char* name, bool listening)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::size_t length = std::strlen(name);
    if (fd < 0 || length + 1 > sizeof address.sun_path) {
        return false;
    }
    std::memcpy(address.sun_path + 1, name, length);
    const auto size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + length);
    return ::bind(fd, reinterpret_cast<const sockaddr*>(&address), size) == 0 &&
           (!listening || ::listen(fd, SOMAXCONN) == 0);
}
#endif

} // namespace

int main(int argc, char** argv)
{
#ifdef Q_OS_LINUX
    if (argc >= 3 && std::strcmp(argv[1], "--squat") == 0) {
        const bool boundOnly = argc == 4 && std::strcmp(argv[3], "--bound-only") == 0;
        say(squat(argv[2], !boundOnly) ? "squatting" : "not squatting");
        holdUntilInputCloses();
        return 0;
    }
#endif
    if (argc < 2 || argc > 3) {
        std::fputs("usage: guardprobe PROGRAM [BARRIERFD] | --squat NAME [--bound-only]\n", stderr);
        return 2;
    }
    SingleInstance guard(QString::fromLocal8Bit(argv[1]));
#ifdef Q_OS_UNIX
    if (argc == 3) {
        const int barrier = std::atoi(argv[2]);
        say("ready");
        char byte = 0;
        ssize_t got = 0;
        while ((got = ::read(barrier, &byte, 1)) > 0) {
        }
        if (got < 0) {
            say("no barrier"); // a probe that cannot wait must not race
            return 3;
        }
    }
#endif
    if (guard.anotherCopyRuns()) {
        say("refused");
    } else {
        say(guard.holdsName() ? "runs" : "runs unguarded");
    }
    holdUntilInputCloses();
    return 0;
}
