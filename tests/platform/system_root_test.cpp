// The system root and Windows folder chosen from the environment.
#include "platform/system_root.h"

#include <stdlib.h>

#include <gtest/gtest.h>

namespace {

// Sets or clears an environment variable for the life of the object.
class EnvVar {
  public:
    EnvVar(const char* name, const char* value) : name_(name) {
        if (const char* old = getenv(name)) saved_ = old;
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~EnvVar() {
        if (saved_) {
            setenv(name_, saved_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

  private:
    const char* name_;
    std::optional<std::string> saved_;
};

TEST(SystemRoot, ChosenFromEnvironment) {
    struct Case {
        const char* root;
        const char* xdg;
        const char* expected;
    };
    const Case cases[] = {
        {"/srv/lm", "/data", "/srv/lm"},
        {"", "/data", "/data/lumarind/system"},  // an empty variable counts as unset
        {nullptr, "/data", "/data/lumarind/system"},
        {nullptr, "relative/data", "/home/fish/.local/share/lumarind/system"},
        {nullptr, nullptr, "/home/fish/.local/share/lumarind/system"},
    };
    EnvVar home("HOME", "/home/fish");
    for (const auto& c : cases) {
        EnvVar root("LUMARIND_SYSTEM_ROOT", c.root);
        EnvVar xdg("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(plat::system_root(), std::filesystem::path(c.expected))
            << (c.root ? c.root : "(unset)") << " / " << (c.xdg ? c.xdg : "(unset)");
        EXPECT_EQ(plat::windows_folder(), std::filesystem::path(c.expected) / "windows");
    }
}

}  // namespace
