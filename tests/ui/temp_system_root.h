// A test's own system root: a new temporary folder that LUMARIND_SYSTEM_ROOT names, so that the
// settings and files the program writes in one test never meet another test's.
#pragma once

#include <QTemporaryDir>
#include <cstdlib>
#include <memory>

// False when no folder could be made.
inline bool UseTempSystemRoot(std::unique_ptr<QTemporaryDir>& root) {
    root = std::make_unique<QTemporaryDir>();
    if (!root->isValid()) return false;
    setenv("LUMARIND_SYSTEM_ROOT", root->path().toLocal8Bit().constData(), 1);
    return true;
}
