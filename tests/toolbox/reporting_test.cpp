// Error reporting and notifications: texts from string lists, alert kinds, results, fatal end.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "host/program_messages.h"
#include "platform/window/headless_host.h"
#include "toolbox/draw/port.h"
#include "toolbox/engine_values.h"
#include "toolbox/errors.h"
#include "toolbox/message_text.h"
#include "toolbox/notify.h"

using lumarind_api::HOST_MSG_ALERT;
using lumarind_api::kAlertBoxQuestion;
using lumarind_api::kAlertBoxQuestionGoOn;
using lumarind_api::kAlertBoxStop;
using lumarind_api::kHostAnswerGoOn;

using namespace toolbox;

namespace {

// One message as the host received it. The text is an owned copy, so it can be checked after the
// sender's buffer is gone.
struct Sent {
    u32 message;
    uintptr_t wparam;
    std::string text;
};

// A host that composes alerts plainly and records what would reach the user interface.
class RecordingHost : public host::ProgramMessages {
  public:
    // Stands in for a blocking send: it notes the window, runs while_shown as if the user were
    // looking at the box, records the message and hands back the preset answer. A zero lparam is
    // recorded as an empty text.
    intptr_t send_host_message(plat::Window window, u32 message, uintptr_t wparam,
                               intptr_t lparam) override {
        windows.push_back(window);
        if (while_shown) while_shown();
        sent.push_back({message, wparam, lparam ? reinterpret_cast<const char*>(lparam) : ""});
        return answer;
    }
    // Posted messages go to their own list, so tests can tell them from direct sends; the text is
    // left empty and the post is reported as accepted.
    bool post_host_message(plat::Window, u32 message, uintptr_t wparam, intptr_t,
                           plat::Payload) override {
        posted.push_back({message, wparam, ""});
        return true;
    }
    void set_alert_texts(std::string_view a, std::string_view b, std::string_view c,
                         std::string_view d) override {
        // Joins the four parts with a single line break between b and c, so an expected text shows
        // which parts were filled: "x\n" came from a or b, "\ny" from c or d.
        alert = std::string(a) + std::string(b) + "\n" + std::string(c) + std::string(d);
    }
    const char* alert_text() const override { return alert.c_str(); }
    // Alerts shown this way land in kinds and not in sent, which lets a test tell which of the two
    // routes an error took.
    i16 show_alert(i16 kind) override {
        if (while_shown) while_shown();
        kinds.push_back(kind);
        return 0;
    }
    void close_aquarium_files() override { ++closes; }

    // What send_host_message returns, that is, the button the user is taken to have pressed.
    intptr_t answer = 0;
    std::function<void()> while_shown;  // what the interface does while the alert is up
    std::string alert;
    std::vector<i16> kinds;
    std::vector<Sent> sent;
    std::vector<Sent> posted;
    std::vector<plat::Window> windows;
    int closes = 0;
};

class Reporting : public ::testing::Test {
  protected:
    void SetUp() override {
        toolbox::set_host_services(&host);
        toolbox::set_string_list_source(&source);
        // Keyed by list and item. Items of 6100 are picked by error code; 6000, 6001 and 6002
        // belong to places 1000, 2000 and 3000 upwards, with the remainder as the item, so place
        // 2005 reads item 5 of 6001. The source refers to this map, so filling it after the source
        // is registered is enough.
        texts = {{{6100, 1}, "No text."}, {{6100, 2}, "Out of memory."}, {{6100, 27}, "Bad."},
                 {{6000, 2}, "Opening."}, {{6001, 5}, "Go on?"},         {{6002, 11}, "Load."},
                 {{6003, 1}, "Fatal."},   {{20001, 1}, "Food"},          {{20001, 2}, "added"},
                 {{20005, 1}, "Dead"},    {{20005, 2}, "name: "},        {{20005, 3}, "kind: "},
                 {{20005, 4}, "age: "}};
    }
    // Withdraws the pointers to the fixture's members before these are destroyed.
    void TearDown() override {
        toolbox::set_host_services(nullptr);
        toolbox::set_string_list_source(nullptr);
        Set_Tank_Window(plat::kNoWindow);
    }

    RecordingHost host;
    std::map<std::pair<i16, i16>, std::string> texts;
    // The texts above by list and item.
    struct MapTexts : toolbox::StringListSource {
        explicit MapTexts(const std::map<std::pair<i16, i16>, std::string>& texts) : texts(texts) {}
        // A missing item is reported as nullopt, not as an empty string; the callers turn it into
        // empty text.
        std::optional<std::string> item(i16 list, i16 item) override {
            const auto it = texts.find({list, item});
            if (it == texts.end()) return std::nullopt;
            return it->second;
        }
        // A reference, not a copy: the map is declared before the source in the fixture, so it is
        // built first and outlives it.
        const std::map<std::pair<i16, i16>, std::string>& texts;
    } source{texts};
};

// Walks the place ranges. 4012 shows nothing and returns the code itself; 1002 shows a stop alert
// and returns 4001; 3011 and 3999 show a note and return 0; 2005 asks, and the answer decides
// between 0 and 4001. Codes 0 and 94 have no text in the lists, so item 1 of 6100 is shown with
// the number, as in "No text.  94.".
TEST_F(Reporting, ReportError_ComposesByPlaceRange) {
    struct Case {
        i16 alert, code, flag;
        intptr_t answer;
        i16 result;
        std::string text;
        std::vector<i16> kinds;  // Show_Alert calls
        uintptr_t question_box;  // 0: no direct send
    };
    const Case cases[] = {
        {4012, 27, 0, 0, 27, "", {}, 0},
        {1002, 0, 0, 0, 4001, "No text.  0.  \nOpening.", {kAlertKindStop}, 0},
        {1002, 94, 0, 0, 4001, "No text.  94.  \nOpening.", {kAlertKindStop}, 0},
        {3011, 2, 0, 0, 0, "Out of memory.Load.\n", {kAlertKindNote}, 0},
        {1002, 27, 0, 0, 4001, "Bad.  Opening.\n", {kAlertKindStop}, 0},
        {2005, 27, 1, 1, 0, "Bad.  Go on?\n", {}, kAlertBoxQuestionGoOn},
        {2005, 27, 0, 2, 4001, "Bad.  Go on?\n", {}, kAlertBoxQuestion},
        {3999, 27, 0, 0, 0, "Bad.  \n", {kAlertKindNote}, 0},  // a missing item is empty
    };
    for (const auto& c : cases) {
        // Clears the records by assigning in place, so the pointer registered in SetUp still
        // refers to this host.
        host = RecordingHost{};
        host.answer = c.answer;
        EXPECT_EQ(Report_Error(c.alert, c.code, c.flag), c.result) << c.alert << "/" << c.code;
        EXPECT_EQ(host.alert, c.text) << c.alert << "/" << c.code;
        EXPECT_EQ(host.kinds, c.kinds) << c.alert;
        if (c.question_box != 0) {
            // Stops here when nothing was sent, since the checks below index the first message.
            ASSERT_EQ(host.sent.size(), 1u);
            EXPECT_EQ(host.sent[0].message, HOST_MSG_ALERT);
            EXPECT_EQ(host.sent[0].wparam, c.question_box);
            EXPECT_EQ(host.sent[0].text, c.text);
        } else {
            EXPECT_TRUE(host.sent.empty());
        }
    }
}

TEST_F(Reporting, AlertAnsweredWhileTheInterfacePaints_KeepsTheCallersPort) {
    // The worker draws into one port; the interface thread paints through another while it
    // answers the alert.
    Drawing_Port worker_port, interface_port;
    // Both ways an alert can reach this host call while_shown, so the current port is changed in
    // the middle of every alert below.
    host.while_shown = [&] { Set_Port(&interface_port); };
    host.answer = kHostAnswerGoOn;
    // One place from each range that shows something: 1002 and 3011 go through show_alert, 2005
    // through the direct send.
    for (i16 alert : {1002, 2005, 3011}) {
        // Set anew for each alert, so one round's result cannot hide a failure in the next.
        Set_Port(&worker_port);
        Report_Error(alert, 27, 0);
        Drawing_Port* current = nullptr;
        Get_Port(&current);
        EXPECT_EQ(current, &worker_port) << alert;
    }
    // Both ports are locals; the current port must not go on pointing at them after the test.
    Set_Port(nullptr);
}

TEST_F(Reporting, FatalPlace_SavesFilesAndEndsTheProcess) {
    // The statement runs in a child process, since a fatal place ends its process. The parent
    // checks for exit code 3 and for the message on the error stream; a Report_Error that returned
    // would give exit code 0 and fail.
    EXPECT_EXIT(
        {
            Report_Error(999, 2, 0);
            // Only reached if the process did not end.
            std::_Exit(0);
        },
        [](int status) { return WIFEXITED(status) && WEXITSTATUS(status) == 3; },
        "Fatal Error : Lumarind will now terminate");
}

TEST_F(Reporting, FatalPlace_ShowsFatalTextBeforeClosingFiles) {
    // Runs inside the dying child, whose memory the parent cannot see, so the verdict travels as
    // the exit code: 5 when the files were closed once and the fatal alert and its text were
    // recorded, 6 otherwise.
    struct CheckingEnd : toolbox::FatalEnd {
        explicit CheckingEnd(const RecordingHost& seen) : seen(seen) {}
        // The fatal text was shown and the files closed before the end.
        void before_exit() override {
            std::_Exit(seen.closes == 1 && seen.kinds == std::vector<i16>{kAlertKindFatal} &&
                               seen.alert == "Out of memory.  Fatal.\n"
                           ? 5
                           : 6);
        }
        const RecordingHost& seen;
    } end(host);
    // Has to be registered before the child is started, so that the child has it too.
    toolbox::set_fatal_end(&end);
    EXPECT_EXIT(Report_Error(5000, 2, 0), ::testing::ExitedWithCode(5), "");
    toolbox::set_fatal_end(nullptr);
}

TEST_F(Reporting, MapTables_KnownAndUnknownCodes) {
    // Map_Os_Error has three outcomes here: a mapped code (-108 gives 18), a code handed back
    // unchanged (-48 and 5), and one mapped to 0 (-58).
    EXPECT_EQ(Map_Os_Error(-108), 18);
    EXPECT_EQ(Map_Os_Error(-48), -48);
    EXPECT_EQ(Map_Os_Error(5), 5);
    EXPECT_EQ(Map_Os_Error(-58), 0);
    EXPECT_EQ(Map_Os_Error(-206), 70);
    EXPECT_EQ(Map_System_Error(89, 0), -192);
    EXPECT_EQ(Map_System_Error(44, 0), 4001);
    EXPECT_EQ(Map_System_Error(95, 0), -151);
    EXPECT_EQ(Map_System_Error(80, 0), 0);
    EXPECT_EQ(Map_System_Error(105, 0), -117);
    EXPECT_EQ(Res_Map_System_Error(50, 0), -145);
    // With 1 as second argument this code ends the process with exit code 3, so the call needs a
    // child process.
    EXPECT_EXIT(Map_System_Error(2, 1), ::testing::ExitedWithCode(3),
                "Fatal Windows error, Lumarind will now terminate");
}

TEST_F(Reporting, Notifications_BuildTextsAndPostRefreshes) {
    plat::HeadlessHost display;
    ASSERT_TRUE(plat::register_class(
        {"Pic", [](plat::Window, uint32_t, uintptr_t, intptr_t) { return intptr_t{0}; }, ""}));
    const plat::Window picture = plat::create_window("Pic", "", plat::kNoWindow, {}, true);
    // The tank window is a child of picture. The notice below is expected at picture, so it goes
    // to the tank's parent and not to the tank itself.
    const plat::Window tank = plat::create_window("Pic", "", picture, {}, true);
    Set_Tank_Window(tank);

    // The two functions take different codes: 2405 is ignored by Notify_Host, and
    // Notify_Host_Event hands 2401 back unchanged. Neither may send anything.
    Notify_Host(2405);  // not a care notice
    EXPECT_EQ(Notify_Host_Event(2401, "x", "", ""), 2401);
    EXPECT_TRUE(host.sent.empty());

    Notify_Host(2401);
    ASSERT_EQ(host.sent.size(), 1u);
    EXPECT_EQ(host.sent[0].wparam, 2401u);
    EXPECT_EQ(host.sent[0].text, "Food\nadded\n\n");  // missing items still get their lines
    EXPECT_EQ(host.windows[0], picture);

    // 2405 reads list 20005 as 2401 reads 20001. Item 1 is the heading, and the three parameters
    // follow items 2 to 4; an empty one leaves its label standing.
    EXPECT_EQ(Notify_Host_Event(2405, "Ai", "", "12"), 1);
    EXPECT_EQ(host.sent[1].text, "Dead\nname: Ai\nkind: \nage: 12");
    ASSERT_EQ(host.posted.size(), 2u);
    EXPECT_EQ(host.posted[0].wparam, 2700u);
    EXPECT_EQ(host.posted[1].wparam, 2702u);

    // A line with its parameter is cut to 255 bytes without splitting a character.
    const std::string long_name = std::string(248, 'a') + "\x82\xa0";  // ends on a 2-byte char
    // "name: " takes 6 bytes and the name 250, together 256. A cut at 255 would keep only the
    // first half of the last character, so the whole character goes and 254 bytes remain.
    const std::string text = Build_Notify_Text(20005, long_name);
    // The checked line is the second one: it starts after the first line break and ends before the
    // next.
    const auto first = text.find('\n') + 1;
    EXPECT_EQ(text.substr(first, text.find('\n', first) - first), "name: " + std::string(248, 'a'));

    plat::destroy_window(picture);
    plat::unregister_class("Pic");
}

TEST_F(Reporting, PostStatusText_SendsAStopBox) {
    host.answer = 1;
    // The return value is the host's answer, and the first argument appears nowhere in the text
    // sent.
    EXPECT_EQ(Post_Status_Text("ignored", "%d colours", 256), 1);
    ASSERT_EQ(host.sent.size(), 1u);
    EXPECT_EQ(host.sent[0].message, HOST_MSG_ALERT);
    EXPECT_EQ(host.sent[0].wparam, kAlertBoxStop);
    EXPECT_EQ(host.sent[0].text, "256 colours");
}

TEST_F(Reporting, ImportPath_TooLongIsRefused) {
    EXPECT_TRUE(Set_Import_Path("C:/fish/a.fsh"));
    // A refused path leaves the one set before in place, as the next check shows; 257 characters
    // is too long.
    EXPECT_FALSE(Set_Import_Path(std::string(257, 'x')));
    EXPECT_EQ(Get_Import_Path(), "C:/fish/a.fsh");
    Reset_Palette_Settings();
    EXPECT_EQ(Get_Import_Path(), "");
}

}  // namespace
