// The engine test fixture: temporary folders, a copied engine library and the host pictures.
#include "tests/host/engine_fixture.h"
#include "tests/common/temp_folder.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

using lumarind_api::HOST_MSG_PROGRESS;

namespace host_test {

// Reads in binary mode so that the bytes arrive unchanged. A file that cannot be opened gives an
// empty string, the same as an empty file.
std::string file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void EngineTest::SetUp() {
    root_ = test_support::make_temp_folder("lumarind-host-test-");
    ASSERT_FALSE(root_.empty());
    engine_dir_ = root_ / "engine";
    work_ = root_ / "work";
    fs::create_directories(engine_dir_);
    fs::create_directories(work_);
    fs::create_directories(root_ / "system");
    // Every test has its own single-instance lock and settings.
    setenv("LUMARIND_SYSTEM_ROOT", (root_ / "system").c_str(), 1);
    fs::copy_file(LUMARIND_ENGINE_LIBRARY, engine_dir_ / "Lumarind.so");
    write_rez();
    // The set-up helpers return an error text, and an empty one means success.
    ASSERT_EQ(fixtures::set_up_system(engine_dir_.string()), "");
    window_host_ = std::make_unique<plat::HeadlessHost>();
    // The hook is in place before the library is opened, so a box shown from then on lands in
    // `dialogs_`. The earlier hook is kept for TearDown to put back.
    previous_dialogs_ = plat::set_dialog_hook(&dialogs_);
    engine_ = plat::Module::open(engine_dir_ / "Lumarind.so");
    ASSERT_TRUE(engine_.is_open()) << engine_.error();
    std::string error;
    const auto api = lumarind_api::bind_engine_api(engine_, error);
    ASSERT_TRUE(api) << error;
    api_ = *api;
    pictures_ = std::make_unique<driver::HostPictures>(driver::AnswerPolicy{}, nullptr);
    ASSERT_TRUE(pictures_->ok());
}

// The order matters: UnRegister is called through the library's exports and so comes before the
// library is closed, and the pictures given to Register outlive the registration. The folder goes
// last, with an error code so that a failed removal does not throw.
void EngineTest::TearDown() {
    unregister_engine();
    pictures_.reset();
    engine_.close();
    plat::set_dialog_hook(previous_dialogs_);
    window_host_.reset();
    std::error_code ec;
    fs::remove_all(root_, ec);
}

void EngineTest::write_rez(const fixtures::EngineRezOptions& options) {
    const std::string error =
        fixtures::write_engine_rez((engine_dir_ / "lumarind.rez").string(), options);
    ASSERT_EQ(error, "");
}

void EngineTest::write_rez_naming_codes() {
    fixtures::EngineRezOptions options;
    std::vector<std::string> codes;
    // The codes run from 1 to 93, so the first string is "code 1" and the last "code 93".
    for (int code = 1; code < 94; ++code) codes.push_back("code " + std::to_string(code));
    options.string_lists.push_back({6100, codes});
    write_rez(options);
}

// Keeps the handle for the other helpers and TearDown. A second call overwrites it, so unregister
// first.
int32_t EngineTest::register_engine(const char* version, int32_t width, int32_t language) {
    aquarium_ = api_.Register(pictures_->tank_picture(), pictures_->full_screen_picture(), version,
                              width, language);
    return aquarium_;
}

void EngineTest::unregister_engine() {
    if (aquarium_ != 0) api_.UnRegister(aquarium_);
    // Zero makes a repeated call do nothing, so a test may unregister by itself before TearDown
    // does.
    aquarium_ = 0;
}

std::string EngineTest::make_aquarium(const std::string& name, int32_t width, int32_t height) {
    const std::string path = path_in_work(name);
    EXPECT_EQ(api_.New(aquarium_, path.c_str(), width, height), 1);
    EXPECT_EQ(api_.Close(aquarium_), 1);
    return path;
}

std::string EngineTest::run_host_tool(const std::string& arguments, int& status, bool with_messages,
                                      const std::string& runner) const {
    const std::string tool = host_tool_.empty() ? std::string(LUMARIND_HOST_TOOL) : host_tool_;
    // `runner` is joined without a separator, so it must end with a space.
    const std::string command = runner + tool + " --engine " +
                                (engine_dir_ / "Lumarind.so").string() + " " + arguments +
                                (with_messages ? " 2>&1" : " 2>/dev/null");
    FILE* child = popen(command.c_str(), "r");
    std::string output;
    char buffer[512];
    while (child != nullptr && fgets(buffer, sizeof buffer, child) != nullptr) output += buffer;
    // This is the wait status from pclose, not the bare exit code: on Linux an exit code of 1
    // arrives as 256. It is -1 when the shell could not be started.
    status = child != nullptr ? pclose(child) : -1;
    return output;
}

void EngineTest::run_host_tool_from(const fs::path& folder) {
    fs::create_directories(folder);
    for (const fs::path file : {LUMARIND_HOST_TOOL, LUMARIND_PLATFORM_LIBRARY})
        fs::copy_file(file, folder / file.filename(), fs::copy_options::overwrite_existing);
    // This becomes the tool part of run_host_tool's command. `env` stands after any runner, so the
    // library path is set even if the runner clears the environment.
    host_tool_ = "env LD_LIBRARY_PATH=" + folder.string() + " " +
                 (folder / fs::path(LUMARIND_HOST_TOOL).filename()).string();
}

bool EngineTest::pump_until_presented(uint64_t presents) {
    // With `presents` taken as 3, a count of 4 ends the wait, also when that picture came before
    // this call.
    return window_host_->pump_until([&] { return window_host_->presents() > presents; },
                                    test_support::kEventLimit);
}

std::vector<uintptr_t> EngineTest::progress_codes() const {
    std::vector<uintptr_t> codes;
    for (const auto& m : pictures_->messages()) {
        if (m.message == HOST_MSG_PROGRESS) codes.push_back(m.code);
    }
    return codes;
}

bool EngineTest::saw(uint32_t message, uintptr_t code) const {
    for (const auto& m : pictures_->messages()) {
        if (m.message == message && m.code == code) return true;
    }
    return false;
}

std::vector<std::string> EngineTest::stray_files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(work_)) {
        const std::string name = entry.path().filename().string();
        // rfind from position 0 matches only at the start: "~LM1" counts, "a~LM1" does not.
        if (name.rfind("~LM", 0) == 0) names.push_back(name);
    }
    return names;
}

}  // namespace host_test
