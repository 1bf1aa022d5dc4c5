// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// Runs one settings file read or write in a process of its own, so that a
// call that hangs or a signal that ends the process cannot take the test
// with it. Prints the outcome on one line.
//
//   fileprobe read PATH MINLENGTH [MEMORYLIMIT]   bytes HEX | Unreadable | TooShort
//   fileprobe write PATH HEX                      saved | failed
//   fileprobe limit PATH HEX FSIZE ignore|default saved | failed
//       the write under a file size limit of FSIZE bytes, with SIGXFSZ ignored
//       through ignoreWriteLimitSignal() or at its default action (Unix only)
#include "system/process.h"
#include "system/settingsfile.h"

#include <QByteArray>
#include <QFile>

#include <csignal>
#include <cstdio>
#include <cstring>
#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

using namespace kelmora::system;

namespace
{

int usage()
{
    std::fputs("usage: fileprobe read|write|limit PATH ...\n", stderr);
    return 2;
}

bool save(const QString& path, const char* hex)
{
    const QByteArray bytes = QByteArray::fromHex(hex);
    return writeSettingsFile(path, byteSpan(bytes));
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 4) {
        return usage();
    }
    const char* mode = argv[1];
    const QString path = QFile::decodeName(argv[2]);

    if (std::strcmp(mode, "read") == 0) {
        const std::optional<std::uint64_t> limit =
            argc > 4 ? std::optional<std::uint64_t>(QByteArray(argv[4]).toULongLong())
                     : availableMemory();
        const ReadResult read = readSettingsFile(path, QByteArray(argv[3]).toULongLong(), limit);
        if (const auto* bytes = std::get_if<QByteArray>(&read)) {
            std::printf("bytes %s\n", bytes->toHex().constData());
        } else {
            std::puts(std::get<ReadRefusal>(read) == ReadRefusal::TooShort ? "TooShort"
                                                                           : "Unreadable");
        }
        return 0;
    }
    if (std::strcmp(mode, "write") == 0) {
        std::puts(save(path, argv[3]) ? "saved" : "failed");
        return 0;
    }
#ifdef Q_OS_UNIX
    if (std::strcmp(mode, "limit") == 0 && argc == 6) {
        const rlim_t size = QByteArray(argv[4]).toULongLong();
        const rlimit limit{size, size};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            return 3;
        }
        if (std::strcmp(argv[5], "ignore") == 0) {
            ignoreWriteLimitSignal();
        } else {
            std::signal(SIGXFSZ, SIG_DFL);
        }
        std::puts(save(path, argv[3]) ? "saved" : "failed");
        return 0;
    }
#endif
    return usage();
}
