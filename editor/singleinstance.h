// Tells whether another copy of the program already runs for this user, by a
// lock file that the running copy holds for its whole life.
#pragma once

#include <QLockFile>
#include <QString>

class SingleInstance
{
public:
    explicit SingleInstance(const QString& lockPath);

    // Takes the lock; false only when a live copy holds it. A lock left behind
    // by a copy that crashed is taken over.
    bool acquire();

    // The lock file in the user's own runtime directory.
    static QString defaultLockPath();

private:
    QLockFile lock_;
};
