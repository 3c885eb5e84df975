// Alert and notice texts read from the string lists of an open resource file.
#include <gtest/gtest.h>

#include "res_fixture.h"
#include "toolbox/errors.h"
#include "toolbox/host_services.h"
#include "toolbox/message_text.h"
#include "toolbox/notify.h"

using toolbox::Build_Notify_Text;
using toolbox::Four_CC;
using toolbox::Report_Error;

namespace {

using restest::Bytes;

// A 'STR#' resource: a 16-bit count, then length-prefixed items.
Bytes string_list(std::initializer_list<std::string_view> items) {
    // The count is stored low byte first with a zero high byte, so this helper suits lists of at
    // most 255 items. {"a", "b"} becomes 2, 0, 1, 'a', 1, 'b'.
    Bytes data = {static_cast<u8>(items.size()), 0};
    for (auto item : items) {
        data.push_back(static_cast<u8>(item.size()));
        data.insert(data.end(), item.begin(), item.end());
    }
    return data;
}

class ComposingHost : public toolbox::HostServices {
  public:
    void set_alert_texts(std::string_view a, std::string_view b, std::string_view c,
                         std::string_view d) override {
        alert = std::string(a) + std::string(b) + "\n" + std::string(c) + std::string(d);
    }
    std::string alert;
};

class ReportingFromResources : public restest::ResTest {};

TEST_F(ReportingFromResources, TextsComeFromTheOpenFilesStringLists) {
    ComposingHost host;
    toolbox::set_host_services(&host);
    fresh("lumarind.rez");
    add(Four_CC("STR#"), 6100, string_list({"No text.", "Out of memory."}));
    add(Four_CC("STR#"), 6002, string_list({"a", "b", "Loading stopped."}));
    add(Four_CC("STR#"), 20001, string_list({"Food", "was added"}));
    // Code 2 picks item 2 of list 6100 and place 3003 picks item 3 of list 6002; both land before
    // the line break.
    EXPECT_EQ(Report_Error(3003, 2, 0), 0);
    EXPECT_EQ(host.alert, "Out of memory.Loading stopped.\n");
    // The list has two items, yet the text keeps the line breaks of the missing ones.
    EXPECT_EQ(Build_Notify_Text(20001), "Food\nwas added\n\n");
    // Item 9 lies past the three stored, which reads as an empty text.
    EXPECT_EQ(toolbox::string_list_item(6002, 9), "");
    // The host is a local object, so its pointer is withdrawn before it goes out of scope.
    toolbox::set_host_services(nullptr);
}

}  // namespace
