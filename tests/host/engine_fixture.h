// A registered engine library in a folder of its own, driven as the program drives it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "platform/module.h"
#include "platform/window/headless_host.h"
#include "tests/common/wait_until.h"
#include "tools/fixtures/engine_rez_fixture.h"
#include "tools/lumarind_host/host_pictures.h"
#include "tools/lumarind_host/tank_info.h"

namespace host_test {

namespace fs = std::filesystem;

// Message boxes the engine showed (Register's refusals), answered with OK.
class RecordedDialogs : public plat::DialogHook {
  public:
    plat::DialogAnswer message_box(std::string_view title, std::string_view text,
                                   plat::MessageBoxButtons, plat::MessageBoxIcon) override {
        boxes.push_back(std::string(title) + ": " + std::string(text));
        return plat::DialogAnswer::Ok;
    }
    std::optional<std::string> save_as(const plat::SaveAsRequest&) override { return std::nullopt; }
    bool insert_disk(std::string_view) override { return false; }
    std::vector<std::string> boxes;
};

// Each test gets a system root, an engine folder with a fresh copy of Lumarind.so (so the library
// starts from its initial state) and "lumarind.rez", the host's two pictures and the exports.
class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the engine folder's "lumarind.rez" with these options.
    void write_rez(const fixtures::EngineRezOptions& options = {});
    // The same, with the message codes' texts "code N", which say which code an alert carries.
    void write_rez_naming_codes();
    // Registers with the standard arguments; the aquarium handle (0: refused).
    int32_t register_engine(const char* version = "1.1", int32_t width = 32, int32_t language = 0);
    void unregister_engine();

    std::string path_in_work(const std::string& name) const { return (work_ / name).string(); }
    // New, then Close: an aquarium file of that size at `name`.
    std::string make_aquarium(const std::string& name, int32_t width = 640, int32_t height = 480);
    // Serves the engine's messages until the engine has presented a picture in a window since
    // the host's count was `presents` (taken before the call that draws): false when none came
    // within the event limit.
    bool pump_until_presented(uint64_t presents);

    // The set-up step codes of the progress messages seen, and whether a message was seen.
    std::vector<uintptr_t> progress_codes() const;
    bool saw(uint32_t message, uintptr_t code) const;
    // Runs lumarind-host on this test's engine library with `arguments` (shell words); its
    // standard output (and its messages too when `with_messages`) and its exit status. `runner`
    // (shell words) comes before the tool, e.g. to run it as another user.
    std::string run_host_tool(const std::string& arguments, int& status, bool with_messages = false,
                              const std::string& runner = "") const;
    // Runs the tool from a copy in `folder` (with the build's library it loads), for a user who
    // may not enter the build folder, as in a checkout inside a private home.
    void run_host_tool_from(const fs::path& folder);
    // Names of the temporary files left beside the aquariums.
    std::vector<std::string> stray_files() const;

    fs::path root_;
    fs::path engine_dir_;
    std::string host_tool_;
    fs::path work_;
    std::unique_ptr<plat::HeadlessHost> window_host_;
    RecordedDialogs dialogs_;
    plat::DialogHook* previous_dialogs_ = nullptr;
    plat::Module engine_;
    lumarind_api::EngineApi api_;
    std::unique_ptr<driver::HostPictures> pictures_;
    int32_t aquarium_ = 0;
};

std::string file_bytes(const std::string& path);

}  // namespace host_test
