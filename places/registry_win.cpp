// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
#include "places/registry.h"

#include "places/folderlist.h"

#include <qt_windows.h>

#include <string>
#include <vector>

namespace kelmora::places
{

namespace
{

// An open key, closed when it goes out of scope.
class Key
{
public:
    // Opens key for reading, in the 64-bit view of the registry, so that a
    // key is read as its path says whatever this program's width.
    explicit Key(const QString& key)
    {
        const qsizetype split = key.indexOf(u'\\');
        const QString rootName = split < 0 ? key : key.left(split);
        const std::wstring path = split < 0 ? std::wstring() : key.mid(split + 1).toStdWString();
        HKEY root = nullptr;
        if (rootName == QLatin1String("HKEY_CURRENT_USER")) {
            root = HKEY_CURRENT_USER;
        } else if (rootName == QLatin1String("HKEY_LOCAL_MACHINE")) {
            root = HKEY_LOCAL_MACHINE;
        }
        if (root && ::RegOpenKeyExW(root, path.c_str(), 0, KEY_READ | KEY_WOW64_64KEY, &key_) !=
                        ERROR_SUCCESS) {
            key_ = nullptr;
        }
    }
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;
    ~Key()
    {
        if (key_) {
            ::RegCloseKey(key_);
        }
    }

    HKEY handle() const { return key_; }

private:
    HKEY key_ = nullptr;
};

} // namespace

QString registryString(const QString& key, const QString& value)
{
    const Key open(key);
    if (!open.handle()) {
        return {};
    }
    const std::wstring name = value.toStdWString();
    // A REG_EXPAND_SZ value comes expanded, as REG_SZ (asking for REG_EXPAND_SZ
    // itself is refused unless it is left unexpanded).
    constexpr DWORD types = RRF_RT_REG_SZ;
    std::vector<wchar_t> text(MAX_PATH + 1, L'\0');
    // A longer value tells its size; it may change once more before it is read.
    for (int attempt = 0; attempt < 3; ++attempt) {
        DWORD bytes = static_cast<DWORD>(text.size() * sizeof(wchar_t));
        const LSTATUS status = ::RegGetValueW(open.handle(), nullptr, name.c_str(), types, nullptr,
                                              text.data(), &bytes);
        if (status == ERROR_SUCCESS) {
            return QString::fromWCharArray(text.data());
        }
        if (status != ERROR_MORE_DATA || bytes > 64 * 1024) {
            return {};
        }
        text.assign(bytes / sizeof(wchar_t) + 1, L'\0');
    }
    return {};
}

QStringList registrySubkeys(const QString& key)
{
    const Key open(key);
    QStringList names;
    if (!open.handle()) {
        return names;
    }
    // A key's name is at most 255 characters.
    wchar_t name[256];
    for (DWORD index = 0; names.size() < maxEntries; ++index) {
        DWORD length = 256;
        const LSTATUS status = ::RegEnumKeyExW(open.handle(), index, name, &length, nullptr,
                                               nullptr, nullptr, nullptr);
        if (status == ERROR_MORE_DATA) {
            continue;
        }
        if (status != ERROR_SUCCESS) {
            break;
        }
        names << QString::fromWCharArray(name, static_cast<qsizetype>(length));
    }
    return names;
}

} // namespace kelmora::places
