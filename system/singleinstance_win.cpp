// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// The guard's name is a named mutex in the session's namespace (Local\),
// named for the user's SID: an object of the kernel, not a file, so neither a
// roaming or redirected profile nor the environment moves it, and Windows
// destroys it when the last handle closes, that is when the process ends.
// The mutex is made with this user as its owner (an elevated copy would
// otherwise give it to the Administrators group) and the token's default
// access list, which lets only this user, the system and administrators open
// it. Another user in the same session can make an object of that name
// first; its owner tells it apart.
#include "system/private/singleinstance_p.h"

#include <qt_windows.h>

#include <aclapi.h>
#include <sddl.h>

#include <memory>
#include <string>
#include <vector>

namespace kelmora::system
{

namespace
{

class MutexName final : public HeldName
{
public:
    explicit MutexName(HANDLE mutex) : mutex_(mutex) {}
    ~MutexName() override { ::CloseHandle(mutex_); }

private:
    HANDLE mutex_;
};

// The token's user, in a buffer that holds the SID; empty when unknown.
std::vector<unsigned char> tokenUser()
{
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) {
        return {};
    }
    DWORD size = 0;
    ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<unsigned char> buffer(size);
    if (size == 0 || !::GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) {
        buffer.clear();
    }
    ::CloseHandle(token);
    return buffer;
}

PSID sidOf(std::vector<unsigned char>& user)
{
    return user.empty() ? nullptr : reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid;
}

std::wstring objectName(const QString& name)
{
    return (QStringLiteral("Local\\") + name).toStdWString();
}

// Whose the open mutex is, by its owner.
NameFound ownerOf(HANDLE mutex)
{
    std::vector<unsigned char> user = tokenUser();
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (user.empty() ||
        ::GetSecurityInfo(mutex, SE_KERNEL_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr,
                          nullptr, nullptr, &descriptor) != ERROR_SUCCESS) {
        return NameFound::Unknown;
    }
    const bool ours = owner != nullptr && ::EqualSid(owner, sidOf(user));
    ::LocalFree(descriptor);
    return ours ? NameFound::ThisUser : NameFound::AnotherUser;
}

} // namespace

QString userKey()
{
    std::vector<unsigned char> user = tokenUser();
    wchar_t* text = nullptr;
    if (user.empty() || !::ConvertSidToStringSidW(sidOf(user), &text)) {
        return {};
    }
    const QString key = QString::fromWCharArray(text);
    ::LocalFree(text);
    return key;
}

NameClaim claimName(const QString& name)
{
    std::vector<unsigned char> user = tokenUser();
    SECURITY_DESCRIPTOR descriptor{};
    if (user.empty() ||
        !::InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION) ||
        !::SetSecurityDescriptorOwner(&descriptor, sidOf(user), FALSE)) {
        return {NameFound::Unknown, nullptr};
    }
    // No access list in the descriptor: the token's default one applies.
    SECURITY_ATTRIBUTES attributes{sizeof attributes, &descriptor, FALSE};
    const std::wstring object = objectName(name);
    const HANDLE mutex = ::CreateMutexW(&attributes, FALSE, object.c_str());
    const DWORD error = ::GetLastError();
    if (mutex == nullptr) {
        // Access denied: an object of another user's that this user may not open.
        return {error == ERROR_ACCESS_DENIED ? NameFound::AnotherUser : NameFound::Unknown,
                nullptr};
    }
    if (error == ERROR_ALREADY_EXISTS) {
        const NameFound holder = ownerOf(mutex);
        ::CloseHandle(mutex);
        return {holder, nullptr};
    }
    return {NameFound::TakenHere, std::make_unique<MutexName>(mutex)};
}

NameFound holderOf(const QString& name)
{
    const std::wstring object = objectName(name);
    const HANDLE mutex = ::OpenMutexW(READ_CONTROL, FALSE, object.c_str());
    if (mutex == nullptr) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_FILE_NOT_FOUND) {
            return NameFound::Free;
        }
        return error == ERROR_ACCESS_DENIED ? NameFound::AnotherUser : NameFound::Unknown;
    }
    const NameFound holder = ownerOf(mutex);
    ::CloseHandle(mutex);
    return holder;
}

} // namespace kelmora::system
