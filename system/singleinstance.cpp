// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// What the guard's findings mean, the same on every system. The names tried
// are <program>-<user>-0 to <program>-<user>-3, in order:
//   held by this user      another copy runs: this one stops;
//   free                   this copy takes it, and runs; it then looks at
//                          the later names once, for a copy that moved on
//                          while another user held this one;
//   held by another user,  passed over: somebody took this user's name
//   or cannot be told      first, and must not keep the user from the program;
//   every name passed over nothing is known about another copy, and
//                          refusing to run would leave the user without the
//                          program: it runs, holding no name.
// A copy that ended, however it ended, holds nothing: the kernel frees the
// name with the process.
#include "system/singleinstance.h"

#include "system/private/singleinstance_p.h"

namespace kelmora::system
{

namespace
{

constexpr int nameCount = 4;

QString nameFor(const QString& program, const QString& user, int index)
{
    return QStringLiteral("%1-%2-%3").arg(program, user).arg(index);
}

} // namespace

SingleInstance::SingleInstance(const QString& program) : program_(program) {}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::anotherCopyRuns()
{
    if (held_) {
        return false;
    }
    const QString user = userKey();
    if (user.isEmpty()) {
        return false; // cannot tell
    }
    for (int index = 0; index < nameCount; ++index) {
        NameClaim claim = claimName(nameFor(program_, user, index));
        switch (claim.found) {
        case NameFound::TakenHere:
            for (int later = index + 1; later < nameCount; ++later) {
                if (holderOf(nameFor(program_, user, later)) == NameFound::ThisUser) {
                    return true; // and the name taken is given back
                }
            }
            held_ = std::move(claim.held);
            return false;
        case NameFound::ThisUser:
            return true;
        case NameFound::Free:
        case NameFound::AnotherUser:
        case NameFound::Unknown:
            break;
        }
    }
    return false; // cannot tell
}

} // namespace kelmora::system
