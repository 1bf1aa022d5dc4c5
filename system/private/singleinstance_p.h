// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// The system's half of the single-copy guard: calls that only report what
// they found. What each finding means for the program, and which names are
// tried, is decided once, in singleinstance.cpp.
#pragma once

// A private half of system/: nothing outside it includes this.
#ifndef KELMORA_SYSTEM_PRIVATE
#error "system/private/ is system/'s own (see system/CMakeLists.txt)"
#endif

#include <QString>

#include <memory>

namespace kelmora::system
{

// A name this process holds; destroying it gives the name back (the kernel
// does the same when the process ends).
class HeldName
{
public:
    virtual ~HeldName() = default;
};

enum class NameFound {
    TakenHere,   // claimName only: the name is ours now, held through `held`
    Free,        // holderOf only: nobody holds the name
    ThisUser,    // a process of this user holds it
    AnotherUser, // a process of another user holds it
    Unknown,     // it cannot be told (no socket or mutex can be made, no answer)
};

struct NameClaim {
    NameFound found;
    std::unique_ptr<HeldName> held; // when TakenHere
};

// What tells this user apart from every other on the machine (the effective
// user id, the user's SID as text); empty when it cannot be had.
QString userKey();
// Takes the name when nobody holds it, else tells who does.
NameClaim claimName(const QString& name);
// Tells who holds the name, without taking it.
NameFound holderOf(const QString& name);

} // namespace kelmora::system
