// Care notices, simulation events and status texts sent to the program.
#include "toolbox/notify.h"

#include <cstdarg>
#include <cstdio>

#include "platform/cp932.h"
#include "toolbox/host_services.h"
#include "toolbox/message_text.h"

namespace toolbox {

namespace {

// Change codes of the refreshes posted after every simulation event: fish and clutches.
constexpr u16 kRefreshFish = 2700;
constexpr u16 kRefreshEgg = 2702;
constexpr size_t kLineLimit = 255;
constexpr size_t kStatusLimit = 1023;

// Shortens to at most limit bytes; the cut length comes from the code page 932 helper, so that a
// two-byte character is not split.
std::string cut(std::string text, size_t limit) {
    text.resize(plat::cp932_cut_length(text, limit));
    return text;
}

// Code 2405 gives list 20005; the callers check the range first, so the result stays within 16
// bits.
i16 list_of(i32 code) {
    return static_cast<i16>(20000 + (code - 2400));
}

}  // namespace

std::array<std::string, 4> Get_Notify_Lines(i16 list_id) {
    std::array<std::string, 4> lines;
    for (size_t i = 0; i < lines.size(); ++i) {
        // String-list items count from 1, the array from 0.
        lines[i] = cut(toolbox::string_list_item(list_id, static_cast<i16>(i + 1)), kLineLimit);
    }
    return lines;
}

std::string Build_Notify_Text(i16 list_id, std::string_view text1, std::string_view text2,
                              std::string_view text3) {
    const auto lines = Get_Notify_Lines(list_id);
    std::string text = lines[0];
    const std::string_view params[3] = {text1, text2, text3};
    for (size_t i = 0; i < 3; ++i) {
        text += '\n';
        // The limit applies again to item and parameter together: a 250-byte item with a 10-byte
        // text keeps at most 5 bytes of the text. Four full lines and three breaks make 1023 bytes
        // at most.
        text += cut(lines[i + 1] + std::string(params[i]), kLineLimit);
    }
    return text;
}

void Notify_Host(i32 code) {
    if (code < kNotifyFirstCare || code > kNotifyLastCare) return;
    const std::string text = Build_Notify_Text(list_of(code));
    toolbox::host_services().send_event(code, text.c_str());
}

i32 Notify_Host_Event(i32 code, std::string_view text1, std::string_view text2,
                      std::string_view text3) {
    // Event codes only: 2401 comes straight back as 2401, with no text looked up.
    if (code < kNotifyFirstEvent || code > kNotifyLastEvent) return code;
    const std::string text = Build_Notify_Text(list_of(code), text1, text2, text3);
    toolbox::HostServices& host = toolbox::host_services();
    // The event goes out before the refreshes. The first refresh's result is dropped; only the
    // second decides between 1 and 0.
    host.send_event(code, text.c_str());
    host.post_refresh(kRefreshFish);
    return host.post_refresh(kRefreshEgg) ? 1 : 0;
}

intptr_t Post_Status_Text(const char*, const char* format, ...) {
    char buffer[kStatusLimit + 1];
    va_list args;
    va_start(args, format);
    const int written = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    // Negative means a formatting error, and no box is shown. A text too long for the buffer gives
    // a count above 1023, which is no failure: the buffer then holds its terminated beginning.
    if (written < 0) return 0;
    const std::string text = cut(buffer, kStatusLimit);
    return toolbox::host_services().ask_user(toolbox::AlertBox::Stop, text.c_str()) ? 1 : 0;
}

}  // namespace toolbox
