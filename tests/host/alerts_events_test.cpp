// Alerts, set-up progress and event notices as they reach the user interface.
#include <string>

#include "host_fixture.h"
#include "toolbox/aquarium_events.h"
#include "toolbox/draw/busy_cursor.h"
#include "toolbox/errors.h"

using lumarind_api::HOST_MSG_ALERT;
using lumarind_api::HOST_MSG_EVENT;
using lumarind_api::HOST_MSG_PROGRESS;
using lumarind_api::HOST_MSG_REFRESH;
using lumarind_api::kAlertBoxNote;
using lumarind_api::kAlertBoxStop;

using namespace toolbox;

namespace {

using host_test::HostFixture;

class Alerts : public HostFixture {};

TEST_F(Alerts, AlertText_TooLongIsCutAtACharacterBoundary) {
    // 1,022 single bytes, then a two-byte character that would end one byte past the buffer.
    Set_Alert_Texts(std::string(1000, 'a'), std::string(22, 'b'), "\x82\xa0", "c");
    // The 1,000 a's and 22 b's fit, and the closing newline makes 1,023 bytes. Keeping half of the
    // two-byte character would give 1,023 bytes as well, so the check on the last byte is what
    // tells a clean cut from a split character.
    const std::string text = engine.alert_text();
    EXPECT_EQ(text.size(), 1023u);
    EXPECT_EQ(text.back(), '\n');
    Set_Alert_Texts("short", "", "", "");
    EXPECT_STREQ(engine.alert_text(), "short\n");  // no trace of the long one
}

TEST_F(Alerts, ShowAlert_BoxCodeByKind) {
    Set_Alert_Texts("t", "", "", "");
    // The braces make 129 an i16 like the constants, as the elements of a braced list in a
    // range-for must have one type. Show_Alert returns 0 for 129 too, so the count of messages,
    // not the result, shows that it was dropped.
    for (const i16 kind : {kAlertKindStop, kAlertKindNote, kAlertKindFatal, i16{129}}) {
        EXPECT_EQ(Show_Alert(kind), 0);
    }
    const auto got = received_copy();
    ASSERT_EQ(got.size(), 3u);  // kind 129 sends nothing
    EXPECT_EQ(got[0].wparam, kAlertBoxStop);
    EXPECT_EQ(got[1].wparam, kAlertBoxNote);
    EXPECT_EQ(got[2].wparam, kAlertBoxStop);
    EXPECT_EQ(got[0].text, "t\n");
}

TEST_F(Alerts, Progress_StageTableForcedStageAndCancel) {
    // Indexed by stage. Stage 7 breaks the run with 2301, and stages 0 and 13 still send a
    // message, with 0 as its number.
    const u32 expected[] = {0,    2300, 2302, 2303, 2304, 2305, 2306,
                            2301, 2307, 2308, 2309, 2310, 2311, 0};
    for (i16 stage = 0; stage <= 13; ++stage) EXPECT_EQ(Report_Progress(stage), 0);
    auto got = received_copy();
    ASSERT_EQ(got.size(), 14u);
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].message, HOST_MSG_PROGRESS);
        EXPECT_EQ(got[i].wparam, expected[i]) << "stage " << i;
    }
    // The call returns the stage set before it, here 0. While 4 is set, a report of stage 9 goes
    // out as 2304 instead of its own 2308.
    EXPECT_EQ(Set_Progress_Stage(4), 0);
    Report_Progress(9);
    EXPECT_EQ(received_copy().back().wparam, 2304u);
    EXPECT_EQ(Set_Progress_Stage(0), 4);
    answer = 2;
    EXPECT_EQ(Report_Progress(1), -1);
    // A cancel does not stick: once the answer is 1 again, the same stage reports 0.
    answer = 1;
    EXPECT_EQ(Report_Progress(1), 0);
}

TEST_F(Alerts, BeginAndEndProgress_CursorFailureIsANote) {
    // With cursors to load the progress goes without a note.
    struct AnyCursor : CursorHooks {
        u32 load(const std::string&) override { return 1; }
    } cursors;
    Set_Cursor_Hooks(&cursors);
    Begin_Load_Progress();
    End_Load_Progress();
    auto got = received_copy();
    ASSERT_EQ(got.size(), 2u);
    // 2300 and 2311 are the numbers of stages 1 and 12 in the table of the test above.
    EXPECT_EQ(got[0].wparam, 2300u);
    EXPECT_EQ(got[1].wparam, 2311u);
    // Without them the first frame is missing (40): note 3003, and the load goes on.
    Set_Cursor_Hooks(nullptr);
    received.clear();
    Begin_Load_Progress();
    End_Load_Progress();
    got = received_copy();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].message, HOST_MSG_ALERT);
    // List strings appear as [list.item]: error code 40 is item 40 of list 6100, and note 3003 is
    // item 3 of list 6002.
    EXPECT_EQ(got[0].text, "[6100.40]  [6002.3]\n");
    EXPECT_EQ(got[1].wparam, 2300u);
    EXPECT_EQ(got[2].wparam, 2311u);
}

// Names made from the index; failures scripted per lookup.
class FakeRecords : public toolbox::EventRecords {
  public:
    // The prefix shows which header the caller passed and the number which index, so a mixed-up
    // lookup is visible in the notice text. On failure the name is left untouched.
    i16 item_name(i16 index, Res_Type header, std::string& name) override {
        if (fail_items) return -192;
        name = (header == Four_CC("FshH") ? "fish" : "clutch") + std::to_string(index);
        return 0;
    }
    i16 species_name(i16 index, Res_Type, std::string& name) override {
        name = "species" + std::to_string(index);
        return 0;
    }
    i16 sickness_name(i16 slot, std::string& name) override {
        name = "sickness" + std::to_string(slot);
        return 0;
    }
    i16 clutch_parents(i16, std::string& mother, std::string& father) override {
        if (fail_parents) return 3;
        mother = "mum";
        father = "dad";
        return 0;
    }
    i16 fish_sickness_slot(i16) override { return 2; }
    i16 fish_mate(i16) override { return 8; }
    // One minute short of four days, 5,759 in all. The notices must show 3, so the age is cut to
    // whole days and not rounded.
    u32 fish_age_minutes(i16) override { return 1440 * 3 + 1439; }
    bool fail_items = false;
    bool fail_parents = false;
};

class Events : public HostFixture {
  protected:
    void SetUp() override {
        HostFixture::SetUp();
        // The test framework builds a new fixture for each test, so both failure flags start out
        // false.
        engine.set_event_records(&records);
    }
    // The notice's text with the list's lines stripped: the three parameters.
    static std::string params(const std::string& text, i32 notice) {
        // Notice 2405 has its fixed lines in list 20005, items 1 to 4.
        std::string list = std::to_string(20000 + notice - 2400);
        std::string out = text;
        for (int item = 1; item <= 4; ++item) {
            const std::string line = "[" + list + "." + std::to_string(item) + "]";
            // A line missing from the text makes find return npos, and erase then throws, so the
            // test fails instead of passing over the gap.
            out.erase(out.find(line), line.size());
        }
        return out;
    }
    FakeRecords records;
};

TEST_F(Events, EventCodes_BecomeNoticesWithTheirParameters) {
    struct Case {
        i16 code, index, extra;
        i32 notice;
        std::string params;  // "\n" p1 "\n" p2 "\n" p3
    };
    // From -50 to -41 the notice is the code plus 2455. With -40 extra has a say: 9 gives 2424,
    // not 2415. Elsewhere extra may be a plain number (-49), a second fish (-46), an item of list
    // 7100 (-44) or a sickness slot (-41), while -47 and -45 ask the records for the slot and the
    // mate.
    const Case cases[] = {
        {-50, 1, 0, 2405, "\nfish1\nspecies1\n3"},
        {-49, 1, 40, 2406, "\nfish1\nspecies1\n40"},
        {-48, 2, 7, 2407, "\nclutch2\nspecies2\n7"},
        {-47, 1, 0, 2408, "\nfish1\nspecies1\nsickness2"},
        {-46, 1, 5, 2409, "\nfish1\nfish5\nspecies1"},
        {-45, 1, 0, 2410, "\nfish1\nfish8\nspecies1"},
        {-44, 2, 3, 2411, "\nclutch2\nspecies2\n[7100.3]"},
        {-43, 2, 0, 2412, "\nmum\ndad\n"},
        {-42, 1, 0, 2413, "\nfish1\n\n"},
        {-41, 1, 4, 2414, "\nfish1\nspecies1\nsickness4"},
        {-40, 0, 9, 2424, "\n\n\n"},
    };
    for (const auto& c : cases) {
        // Without this the messages of earlier cases would stay in front and got[0] would be the
        // wrong notice.
        received.clear();
        Report_Simulation_Event(c.index, c.code, c.extra);
        plat::pump_messages();  // the refresh posts
        const auto got = received_copy();
        ASSERT_EQ(got.size(), 3u) << c.code;
        EXPECT_EQ(got[0].message, HOST_MSG_EVENT);
        EXPECT_EQ(got[0].wparam, static_cast<uintptr_t>(c.notice)) << c.code;
        EXPECT_EQ(params(got[0].text, c.notice), c.params) << c.code;
        EXPECT_EQ(got[1].message, HOST_MSG_REFRESH);
    }
}

TEST_F(Events, CallerFilledParameters_AndCodesOutsideTheRange) {
    // The parameters are filled before the report. The index 9 passed with -39 and -38 leaves no
    // trace in the text, which names fish1 and clutch2 from these calls.
    Set_Event_Fish_Age(1);
    Report_Simulation_Event(9, -39, 0);
    plat::pump_messages();
    EXPECT_EQ(params(received_copy()[0].text, 2425), "\nfish1\nspecies1\n3");
    received.clear();
    Set_Event_Fish_Egg(1, 2);
    Report_Simulation_Event(9, -38, 0);
    plat::pump_messages();
    EXPECT_EQ(params(received_copy()[0].text, 2426), "\nfish1\nclutch2\n3");
    received.clear();
    // Codes just outside -50 to -38 come back unchanged as the result.
    EXPECT_EQ(Report_Simulation_Event(1, -37, 0), -37);
    EXPECT_EQ(Report_Simulation_Event(1, -51, 0), -51);
    Report_Simulation_Event(1, -40, 10);  // no such letter
    plat::pump_messages();
    // Covers all three calls since the last clear: neither a notice nor a refresh may go out for
    // them.
    EXPECT_TRUE(received_copy().empty());
}

TEST_F(Events, FailedLookups_ShowTheirAlertAndTheNoticeStillGoes) {
    records.fail_parents = true;
    Report_Simulation_Event(2, -43, 0);
    plat::pump_messages();
    auto got = received_copy();
    // One alert comes ahead of the usual three messages. The notice keeps its number, with all
    // three parameters empty.
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].message, HOST_MSG_ALERT);
    EXPECT_EQ(got[0].text, "[6100.3]  [6000.65]\n");  // stop alert 1065, code 3
    EXPECT_EQ(got[1].wparam, 2412u);
    EXPECT_EQ(params(got[1].text, 2412), "\n\n\n");

    received.clear();
    // fail_parents is still set, but -42 names just the item, so a single alert is expected again.
    records.fail_items = true;
    Report_Simulation_Event(1, -42, 0);
    plat::pump_messages();
    got = received_copy();
    ASSERT_EQ(got.size(), 4u);
    // Code 3 had its own item in list 6100. For -192 item 1 stands in, followed by the raw number.
    EXPECT_EQ(got[0].text, "[6100.1]  -192.  \n[6000.68]");  // 1068 with an unmapped code
    EXPECT_EQ(params(got[1].text, 2413), "\n\n\n");
}

}  // namespace
