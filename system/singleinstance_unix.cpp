// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// The guard's name is an abstract Unix socket: it lives in the kernel, not in
// any folder, so no environment, home or file rights can move or block it,
// and the kernel frees it when the last descriptor closes, that is when the
// process ends. Abstract names belong to the network namespace: copies in
// different namespaces (a sandbox without network, say) do not see each
// other, and each runs.
#include "system/private/singleinstance_p.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <ctime>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <memory>
#include <utility>

namespace kelmora::system
{

namespace
{

struct Address {
    sockaddr_un un{};
    socklen_t length = 0;
    const sockaddr* raw() const { return reinterpret_cast<const sockaddr*>(&un); }
};

// The abstract address: a zero byte, then the name without a terminating
// zero. False when the name is too long for it.
bool abstractAddress(const QString& name, Address& address)
{
    const QByteArray bytes = name.toUtf8();
    address.un.sun_family = AF_UNIX;
    const auto size = static_cast<std::size_t>(bytes.size());
    if (size + 1 > sizeof address.un.sun_path) {
        return false;
    }
    std::memcpy(address.un.sun_path + 1, bytes.constData(), size);
    address.length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + size);
    return true;
}

// Never handed on to a child process, never waiting.
int newSocket()
{
    return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
}

class Descriptor
{
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

// The socket that holds the name, listening so that a later copy can connect
// and read whose it is. Every such connection waits in the socket's queue
// until it is taken; where an event loop runs, they are taken and closed as
// they come, so that the queue never fills.
class ListeningName final : public HeldName
{
public:
    explicit ListeningName(Descriptor&& socket) : socket_(socket.release())
    {
        if (QCoreApplication::instance() != nullptr) {
            const int fd = socket_.get();
            notifier_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
            QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [fd] {
                int peer = -1;
                while ((peer = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC)) >= 0) {
                    ::close(peer);
                }
            });
        }
    }

private:
    Descriptor socket_;
    std::unique_ptr<QSocketNotifier> notifier_; // (goes before the socket closes)
};

// Connects to whoever listens on the address and reads the credentials it
// listened with. Nobody listening is Free, though the name may be bound.
NameFound askHolder(const Address& address)
{
    const Descriptor probe(newSocket());
    if (probe.get() < 0) {
        return NameFound::Unknown;
    }
    if (::connect(probe.get(), address.raw(), address.length) != 0) {
        // (EAGAIN: the holder's queue is full, and it cannot be asked.)
        return errno == ECONNREFUSED ? NameFound::Free : NameFound::Unknown;
    }
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (::getsockopt(probe.get(), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0) {
        return NameFound::Unknown;
    }
    return credentials.uid == ::geteuid() ? NameFound::ThisUser : NameFound::AnotherUser;
}

} // namespace

QString userKey()
{
    return QString::number(::geteuid());
}

NameClaim claimName(const QString& name)
{
    Address address;
    if (!abstractAddress(name, address)) {
        return {NameFound::Unknown, nullptr};
    }
    // A name bound by a socket that does not listen belongs to a copy between
    // its bind and its listen, to one that is ending, or to a socket that
    // never listens: asked again a few times over about a fifth of a second,
    // then passed over.
    for (int attempt = 0; attempt < 100; ++attempt) {
        Descriptor socket(newSocket());
        if (socket.get() < 0) {
            return {NameFound::Unknown, nullptr};
        }
        if (::bind(socket.get(), address.raw(), address.length) == 0) {
            if (::listen(socket.get(), SOMAXCONN) != 0) {
                return {NameFound::Unknown, nullptr};
            }
            return {NameFound::TakenHere, std::make_unique<ListeningName>(std::move(socket))};
        }
        if (errno != EADDRINUSE) {
            return {NameFound::Unknown, nullptr};
        }
        const NameFound holder = askHolder(address);
        if (holder != NameFound::Free) {
            return {holder, nullptr};
        }
        const timespec moment{0, 2'000'000};
        ::nanosleep(&moment, nullptr);
    }
    return {NameFound::Unknown, nullptr};
}

NameFound holderOf(const QString& name)
{
    Address address;
    return abstractAddress(name, address) ? askHolder(address) : NameFound::Unknown;
}

} // namespace kelmora::system
