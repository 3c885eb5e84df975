// Running independent pieces of the generator's work on all processors.
#pragma once

#include <cstddef>
#include <functional>

namespace contentgen {

// Runs work(0) .. work(count - 1), several at a time on the machine's processors, starting the
// pieces in the order of their index. The pieces must share nothing they write. Returns when all
// have finished; when pieces fail, rethrows the failure of the lowest-numbered one (pieces not
// started yet when one failed are not started).
void run_in_parallel(std::size_t count, const std::function<void(std::size_t)>& work);

}  // namespace contentgen
