// The two engine mutexes with their nesting counters.
#include "host/engine_mutexes.h"

#include <chrono>

#include "platform/diagnostics.h"

namespace host {
namespace {

// How long a writer gives "WRITEMUTEX": long enough for a turn to end its release, short enough
// that a writer called while the worker waits for an answer fails at once.
constexpr std::chrono::milliseconds kWriteTry{1};

}  // namespace

EngineLock::Nesting& EngineLock::mine() {
    std::lock_guard guard(nesting_mutex_);
    return nesting_[std::this_thread::get_id()];
}

i32 EngineLock::acquire_write() {
    Nesting& n = mine();
    if (n.write > 0) {
        ++n.write;
        return 1;
    }
    read_.lock();
    if (!write_.try_lock_for(kWriteTry)) {
        read_.unlock();
        return 0;
    }
    n.write = 1;
    return 1;
}

bool EngineLock::release_write() {
    Nesting& n = mine();
    if (n.write <= 0) {
        plat::report_fault("engine write lock released while not held");
        return false;
    }
    if (n.write == 1) {
        write_.unlock();
        read_.unlock();
    }
    --n.write;
    return true;
}

i32 EngineLock::acquire_read() {
    Nesting& n = mine();
    if (n.read > 0) {
        ++n.read;
        return 1;
    }
    read_.lock();
    n.read = 1;
    return 1;
}

bool EngineLock::release_read() {
    Nesting& n = mine();
    if (n.read <= 0) {
        plat::report_fault("engine read lock released while not held");
        return false;
    }
    if (n.read == 1) read_.unlock();
    --n.read;
    return true;
}

i32 EngineLock::write_depth() {
    return mine().write;
}

}  // namespace host
