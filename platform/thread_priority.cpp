// Thread priority through the per-thread nice value of Linux.
#include "platform/thread_priority.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

namespace plat {

bool lower_thread_priority() {
    // On Linux a thread id names one thread for setpriority, so only this thread is lowered.
    constexpr int kLowerBy = 5;
    const auto tid = static_cast<id_t>(syscall(SYS_gettid));
    errno = 0;
    const int current = getpriority(PRIO_PROCESS, tid);
    if (current == -1 && errno != 0) return false;
    return setpriority(PRIO_PROCESS, tid, current + kLowerBy) == 0;
}

}  // namespace plat
