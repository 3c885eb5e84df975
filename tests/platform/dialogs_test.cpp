// The dialog hook: scripted answers by default, a program's hook when installed.
#include "platform/dialogs.h"

#include <gtest/gtest.h>

namespace {

// Asks questions through plat's free dialog functions and checks who answers them. With no hook
// installed, the shared scripted_dialogs() object gives its queued answers in turn and then a
// default for each kind of question; an installed hook gets the questions instead. Both the script
// and the hook outlive a test, so each test uses up or removes what it put there.
TEST(Dialogs, ScriptedDefault_AnswersFromItsScriptsThenWithDefaults) {
    auto& script = plat::scripted_dialogs();
    script.box_answers = {plat::DialogAnswer::Cancel};
    script.save_answers = {std::string("/tmp/a.fsh")};
    script.disk_answers = {true};
    using B = plat::MessageBoxButtons;
    using I = plat::MessageBoxIcon;
    // Without a program's hook each question is written to standard error as it is answered.
    testing::internal::CaptureStderr();
    EXPECT_EQ(plat::message_box("T", "x", B::OkCancel, I::None), plat::DialogAnswer::Cancel);
    // With the script used up no one answers: what can be cancelled is.
    EXPECT_EQ(plat::message_box("T", "x", B::YesNo, I::Question), plat::DialogAnswer::Yes);
    EXPECT_EQ(plat::message_box("T", "x", B::OkCancel, I::None), plat::DialogAnswer::Cancel);
    // The default follows the buttons: Cancel where there is one, Yes for YesNo, which has none,
    // and Ok for a lone Ok.
    EXPECT_EQ(plat::message_box("T", "x", B::RetryCancel, I::None), plat::DialogAnswer::Cancel);
    EXPECT_EQ(plat::message_box("T", "x", B::Ok, I::None), plat::DialogAnswer::Ok);
    EXPECT_EQ(plat::save_as({"Save", "/tmp", "a.fsh", ""}), "/tmp/a.fsh");
    // The only queued path went to the call before, so this one reads as cancelled.
    EXPECT_EQ(plat::save_as({"Save", "/tmp", "a.fsh", ""}), std::nullopt);
    EXPECT_TRUE(plat::insert_disk("Disk 2"));
    EXPECT_FALSE(plat::insert_disk("Disk 2"));
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_NE(told.find("message box: T: x\n"), std::string::npos) << told;
    EXPECT_NE(told.find("save as: Save [/tmp/a.fsh]"), std::string::npos) << told;
}

TEST(Dialogs, InstalledHook_ReceivesTheQuestions) {
    struct Hook : plat::DialogHook {
        plat::DialogAnswer message_box(std::string_view, std::string_view text,
                                       plat::MessageBoxButtons, plat::MessageBoxIcon) override {
            // Copied, since the view need not stay valid once the call returns.
            last = std::string(text);
            return plat::DialogAnswer::No;
        }
        std::optional<std::string> save_as(const plat::SaveAsRequest&) override { return "p"; }
        bool insert_disk(std::string_view) override { return true; }
        std::string last;
    } hook;
    // The previous hook is returned; null means that no program's hook was installed, so one left
    // behind by an earlier test would fail here.
    EXPECT_EQ(plat::set_dialog_hook(&hook), nullptr);
    EXPECT_EQ(plat::message_box("T", "hello", plat::MessageBoxButtons::YesNo,
                                plat::MessageBoxIcon::Question),
              plat::DialogAnswer::No);
    EXPECT_EQ(hook.last, "hello");
    EXPECT_EQ(plat::set_dialog_hook(nullptr), &hook);
}

}  // namespace
