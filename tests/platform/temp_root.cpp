// Temporary system roots for the platform tests.
#include "temp_root.h"

#include <stdlib.h>

#include <cstdlib>

// Saves the variable's former value before replacing it, so that TearDown can restore it, or unset
// it if there was none, and then delete the folder. mkdtemp writes the unique name into pattern
// itself.
void TempRootTest::SetUp() {
    if (const char* old = std::getenv("LUMARIND_SYSTEM_ROOT")) saved_ = old;
    std::string pattern =
        (std::filesystem::temp_directory_path() / "lumarind-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    setenv("LUMARIND_SYSTEM_ROOT", root_.c_str(), 1);
}

void TempRootTest::TearDown() {
    if (saved_) {
        setenv("LUMARIND_SYSTEM_ROOT", saved_->c_str(), 1);
    } else {
        unsetenv("LUMARIND_SYSTEM_ROOT");
    }
    std::error_code ec;
    if (!root_.empty()) std::filesystem::remove_all(root_, ec);
}
