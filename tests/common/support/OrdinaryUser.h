#pragma once

#include <QString>

#include <sys/types.h>

// While it lives, this thread meets the file system as an ordinary user, where the tests run as root:
// root writes read-only files and renames in folders it may not write, which users cannot. Where the
// tests run as an ordinary user already, nothing changes. It changes the user and group of the thread
// that made it, and of no other thread. Where the system refuses the change, the test fails saying so
// and goes on as root.
class OrdinaryUser {
public:
    OrdinaryUser();
    ~OrdinaryUser();
    OrdinaryUser(const OrdinaryUser&) = delete;
    OrdinaryUser& operator=(const OrdinaryUser&) = delete;

    // Gives `path` (a file or folder the test made) to the ordinary user, as the user's own files are.
    static void own(const QString& path);

private:
    bool asRoot = false;
};
