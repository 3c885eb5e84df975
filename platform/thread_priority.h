// Scheduling priority of the calling thread.
#pragma once

namespace plat {

// Makes the calling thread yield the processor to the process's other threads (a higher nice
// value for this thread only); false when the system refused.
bool lower_thread_priority();

}  // namespace plat
