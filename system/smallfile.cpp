// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
#include "system/smallfile.h"

#include "system/private/nativefile_p.h"

#include <QFileInfo>

#include <cstdint>

namespace kelmora::system
{

bool systemTree(const QString& canonical)
{
    for (const QLatin1String tree :
         {QLatin1String("/proc"), QLatin1String("/sys"), QLatin1String("/dev")}) {
        if (canonical == tree || canonical.startsWith(tree + u'/')) {
            return true;
        }
    }
    return false;
}

// Devices, pipes and sockets are never opened for good, so reading cannot
// block or run for ever.
std::optional<QByteArray> readSmallFile(const QString& path, qint64 maxBytes)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonical.isEmpty() || systemTree(canonical)) {
        return std::nullopt;
    }
    NativeFile file = NativeFile::openForReading(canonical);
    const std::optional<std::uint64_t> length = file.regularFileLength();
    if (!length || !file.waitFromNowOn() || *length > static_cast<std::uint64_t>(maxBytes)) {
        return std::nullopt;
    }
    QByteArray data(static_cast<qsizetype>(*length), Qt::Uninitialized);
    qsizetype done = 0;
    while (done < data.size()) {
        const std::int64_t got =
            file.read(data.data() + done, static_cast<std::size_t>(data.size() - done));
        if (got <= 0) {
            break; // shrank while being read: what was there
        }
        done += static_cast<qsizetype>(got);
    }
    data.truncate(done);
    return data;
}

} // namespace kelmora::system
