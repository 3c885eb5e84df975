// The desktop's Save As dialog behind plat::save_as, over a private bus with a stand-in portal.
#include "platform/desktop_save_dialog.h"

#include <gtest/gtest.h>

#include "platform/dialogs.h"
#include "tests/common/env_var.h"
#include "tests/platform/fake_portal.h"

namespace {

using portal_test::FakePortal;
using portal_test::SessionBusAddress;

// Sends plat::save_as to a FakePortal on a private bus and checks both the answer that comes back
// and the options the portal was given. The fixture clears the hook and the scripted answers
// first, since either would answer before the desktop is asked. Each test starts its bus and then
// points the session address at it; the SessionBusAddress is made later, so it is destroyed first
// and restores the variable before the daemon ends. The title here is empty so that save_as has to
// choose one from the locale.
const plat::SaveAsRequest kRequest{"", "/srv/lumarind/Items", "neon.fsh",
                                   "Fish Files (*.fsh)|*.fsh"};

class DesktopSaveDialog : public ::testing::Test {
  protected:
    void SetUp() override {
        plat::set_dialog_hook(nullptr);
        plat::scripted_dialogs().save_answers.clear();
    }
    // plat::save_as with no hook and no script, and what it told standard error.
    std::optional<std::string> ask(std::string& told) {
        testing::internal::CaptureStderr();
        auto chosen = plat::save_as(kRequest);
        told = testing::internal::GetCapturedStderr();
        return chosen;
    }
};

TEST_F(DesktopSaveDialog, ThePortalAsksTheUser_ChosenOrCancelled) {
    // LC_ALL outranks the other locale variables, so the Japanese title expected below does not
    // depend on the machine's own settings.
    const EnvVar japanese("LC_ALL", "ja_JP.UTF-8");
    std::string error;
    const auto portal = FakePortal::start(true, error);
    ASSERT_NE(portal, nullptr) << error;
    const SessionBusAddress bus(portal->address().c_str());
    const struct {
        std::optional<std::string> answer;
    } cases[] = {{"/home/keeper/fish/neon.fsh"}, {std::nullopt}};
    for (const auto& c : cases) {
        portal->answer_with(c.answer);
        std::string told;
        EXPECT_EQ(ask(told), c.answer);
        EXPECT_EQ(told, "");  // a cancel is no failure
    }
    // An assertion that stops the test, because front() on an empty list is undefined. Both cases
    // sent the same request, so looking at one is enough.
    ASSERT_EQ(portal->requests().size(), 2u);
    const portal_test::SaveRequest asked = portal->requests().front();
    EXPECT_EQ(asked.current_name, "neon.fsh");
    EXPECT_EQ(asked.current_folder, "/srv/lumarind/Items");
    // FakePortal writes each pattern as "name: pattern", so the request's "Fish Files
    // (*.fsh)|*.fsh" must arrive as one filter with one pattern.
    EXPECT_EQ(asked.filters, std::vector<std::string>{"Fish Files (*.fsh): *.fsh"});
    EXPECT_EQ(asked.title, "名前を付けて保存");
}

// Without a title from the caller, the dialog is titled in the language of the desktop's own
// labels: the locale's.
TEST_F(DesktopSaveDialog, WithoutATitle_ItIsTitledInTheLocalesLanguage) {
    std::string error;
    const auto portal = FakePortal::start(true, error);
    ASSERT_NE(portal, nullptr) << error;
    const SessionBusAddress bus(portal->address().c_str());
    const struct {
        const char* lc_all;
        const char* lang;
        const char* title;
    } cases[] = {{"", "ja_JP.UTF-8", "名前を付けて保存"},
                 {"", "en_GB.UTF-8", "Save As"},
                 {"C.UTF-8", "ja_JP.UTF-8", "Save As"},
                 {"", "", "Save As"}};
    // LC_ALL decides before LC_MESSAGES, and that before LANG; an empty value counts as unset. In
    // the third row C.UTF-8 therefore wins over a Japanese LANG and the title is English.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const EnvVar all("LC_ALL", c.lc_all), lang("LANG", c.lang);
        const EnvVar messages("LC_MESSAGES", "");
        portal->answer_with(std::nullopt);
        std::string told;
        ask(told);
        ASSERT_FALSE(portal->requests().empty());
        // The portal keeps the requests of all the cases, so this case's is the last.
        EXPECT_EQ(portal->requests().back().title, c.title);
    }
}

TEST_F(DesktopSaveDialog, NoDialogToShow_IsACancelWithTheReason) {
    std::string error;
    // A bus with no portal on it: the connection succeeds, but nobody owns the file chooser's
    // name.
    const auto bus_only = FakePortal::start(false, error);
    ASSERT_NE(bus_only, nullptr) << error;
    const struct {
        const char* address;
        const char* runtime_dir;
        const char* reason;
    } cases[] = {
        {nullptr, nullptr, "there is no desktop session"},
        {"disabled:", nullptr, "the desktop session cannot be reached"},
        {bus_only->address().c_str(), nullptr, "the desktop offers no file chooser"},
    };
    // Copied into a string, because the pointer from getenv need not survive the unsetenv below.
    std::optional<std::string> runtime;
    if (const char* dir = std::getenv("XDG_RUNTIME_DIR")) runtime = dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        const SessionBusAddress bus(c.address);
        // With no address set, the bus library would otherwise try the socket in this folder and
        // could reach the real session of whoever runs the test.
        unsetenv("XDG_RUNTIME_DIR");
        std::string told;
        EXPECT_EQ(ask(told), std::nullopt);
        EXPECT_NE(told.find("no Save As dialog can be shown: " + std::string(c.reason)),
                  std::string::npos)
            << told;
    }
    // The loop uses only EXPECT checks, which do not return early, so a failed case still gets
    // here and the variable is restored.
    if (runtime) setenv("XDG_RUNTIME_DIR", runtime->c_str(), 1);
}

// A driver's scripted answer and a program's hook come before the desktop's dialog.
TEST_F(DesktopSaveDialog, ScriptAndProgramHookComeFirst) {
    std::string error;
    const auto portal = FakePortal::start(true, error);
    ASSERT_NE(portal, nullptr) << error;
    const SessionBusAddress bus(portal->address().c_str());
    plat::scripted_dialogs().save_answers = {std::string("/scripted.fsh")};
    EXPECT_EQ(plat::save_as(kRequest), "/scripted.fsh");
    struct Hook : plat::ScriptedDialogs {
        std::optional<std::string> save_as(const plat::SaveAsRequest&) override {
            return "/hooked.fsh";
        }
    } hook;
    plat::set_dialog_hook(&hook);
    EXPECT_EQ(plat::save_as(kRequest), "/hooked.fsh");
    // The hook is a local object, so it is taken out before it goes out of scope.
    plat::set_dialog_hook(nullptr);
    EXPECT_TRUE(portal->requests().empty());
}

}  // namespace
