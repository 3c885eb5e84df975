// Why a driver could not write a file, told from what can be seen of its folder afterwards: the
// libraries it drives answer a failure with a result code alone.
#pragma once

#include <cstdint>
#include <string>

namespace driver_files {

// Why no file can be made in `folder` as it stands (empty for the working folder): it does not
// exist, is not a folder, or is write-protected. Empty when files can be made there.
std::string folder_problem(const std::string& folder);

// Why writing a file of about `needed` bytes into `folder` failed, when it can be seen: the
// folder's problem, or a full disk (fewer than `needed` bytes free). Empty when neither is seen.
std::string write_failure(const std::string& folder, uint64_t needed);

}  // namespace driver_files
