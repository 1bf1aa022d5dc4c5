// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// Tells whether another copy of the program already runs for this user. The
// running copy holds a name that the kernel keeps for it and frees when the
// process ends, however it ends: an abstract Unix socket on Linux, a named
// mutex in the session's namespace on Windows. The name is made from the
// user's identity alone (the user id, the user's SID), never from a folder,
// a file or an environment variable, so copies started from any environment
// meet; and its holder is checked to be this user, so that another user who
// takes the name first never stops anyone. Nothing is written anywhere.
#pragma once

#include <QString>

#include <memory>

namespace kelmora::system
{

class HeldName;

class SingleInstance
{
public:
    // The program's name goes into the name held; tests give one of their
    // own, so that they never meet a Kelmora the user runs.
    explicit SingleInstance(const QString& program = QStringLiteral("Kelmora"));
    ~SingleInstance();

    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when another copy of the program runs for this user. When none
    // does, this copy takes the name and holds it until this object is
    // destroyed, so that later copies see it; asking again then answers
    // false. When it cannot be told (no socket or mutex can be made, every
    // name taken by other users), the answer is false too: refusing to run
    // would leave the user without the program.
    bool anotherCopyRuns();

    // Whether this object holds the name, after anotherCopyRuns() answered.
    bool holdsName() const { return held_ != nullptr; }

private:
    QString program_;
    std::unique_ptr<HeldName> held_;
};

} // namespace kelmora::system
