// Gathering updater.so's message boxes from standard error and saying them in English.
#include "tools/lumarind_update/library_messages.h"

#include <optional>
#include <string_view>

#include "updater/updater_texts.h"

namespace update_driver {
namespace {

// How a gathered message box is written down.
constexpr std::string_view kBoxPrefix = "lumarind message box: ";

// A box is recognised by title and text together, so the same text under another caption counts as
// a different box.
struct Translation {
    const char* title;
    const char* text;
    const char* english;  // empty: the driver's own report says it
};

// in_english takes the first row that matches, and both strings must match byte for byte. The last
// row has an empty text, so it matches only a box with that caption and no text at all.
constexpr Translation kTranslations[] = {
    {updater::kCaption, updater::kWriteProtectedText, "the file cannot be written (write-protected)"},
    {updater::kCaption, updater::kNotResourceFileText,
     "not a resource file (not an aquarium or item file of any version)"},
    {updater::kCaption, updater::kConversionFailedText, "the conversion failed"},
    {updater::kCaption, updater::kConversionDoneText, ""},
    {updater::kCaption, updater::kRezNotOpenedText, "Updater.rez could not be opened"},
    {updater::kCaption, updater::kInsertCdText,
     "Updater.rez is in none of the folders set up for it, and the request for the LUMARIND 1.5 "
     "CD was cancelled"},
    {updater::kCaption, updater::kWrongCdText, "the disc in the drive is not the LUMARIND 1.5 CD"},
    {updater::kInsertCdCaption, "", ""},
};

// What the person is shown for the library's prompts: its own text and the English.
std::string shown_to_person(std::string_view text) {
    static constexpr struct {
        const char* text;
        const char* english;
    } kPrompts[] = {
        {updater::kInsertCdText, "Insert the LUMARIND 1.5 CD, then choose OK."},
        {updater::kWrongCdText, "This is not the LUMARIND 1.5 CD."},
    };
    for (const auto& prompt : kPrompts) {
        // The library's own text stays first and the English goes on a second line; a prompt that
        // is not in the table is shown as it came.
        if (text == prompt.text) return std::string(text) + "\n" + prompt.english;
    }
    return std::string(text);
}

// The library's message boxes gathered, its questions asked of the person.
class GatheringDialogs : public plat::DialogHook {
  public:
    // Both arguments are held by reference, so they must outlive this object.
    GatheringDialogs(std::vector<std::string>& lines, plat::DialogHook& person)
        : lines_(lines), person_(person) {}

    plat::DialogAnswer message_box(std::string_view title, std::string_view text,
                                   plat::MessageBoxButtons buttons,
                                   plat::MessageBoxIcon icon) override {
        // Recorded before the answer is decided, so a box that is also shown to the person still
        // appears in the lines.
        lines_.push_back(std::string(kBoxPrefix) + std::string(title) + ": " + std::string(text));
        const bool question = buttons != plat::MessageBoxButtons::Ok;
        // A notice before the first question is answered OK unseen. For notice, question, notice,
        // the person sees the last two.
        if (!question && !asked_) return plat::DialogAnswer::Ok;
        asked_ = asked_ || question;
        return person_.message_box(title, shown_to_person(text), buttons, icon);
    }
    std::optional<std::string> save_as(const plat::SaveAsRequest& request) override {
        return person_.save_as(request);
    }
    bool insert_disk(std::string_view prompt) override {
        lines_.push_back(std::string(kBoxPrefix) + std::string(prompt));
        // A disk request counts as a question too, so later notices in the same call reach the
        // person.
        asked_ = true;
        return person_.insert_disk(shown_to_person(prompt));
    }

  private:
    std::vector<std::string>& lines_;
    plat::DialogHook& person_;
    bool asked_ = false;
};

}  // namespace

int gather_messages(const std::function<int()>& call, std::vector<std::string>& lines,
                    plat::DialogHook& person) {
    GatheringDialogs gathering(lines, person);
    // The hook points at a local object, so it has to be replaced before this function returns.
    // Putting back the previous hook, not none, keeps an outer one working.
    plat::DialogHook* previous = plat::set_dialog_hook(&gathering);
    const int result = call();
    plat::set_dialog_hook(previous);
    return result;
}

std::string in_english(const std::string& line) {
    // Searching from position 0 accepts the prefix only at the start of the line.
    if (line.rfind(kBoxPrefix, 0) != 0) return line;
    const std::string_view box = std::string_view(line).substr(kBoxPrefix.size());
    for (const Translation& t : kTranslations) {
        if (box == std::string(t.title) + ": " + t.text) return t.english;
    }
    // A box without a row keeps its prefix and its original text, so nothing the library said is
    // lost.
    return line;
}

std::string reasons_in_english(const std::vector<std::string>& lines) {
    std::string joined;
    for (const std::string& line : lines) {
        const std::string english = in_english(line);
        // Skipped before the separator is added: "a", empty, "c" gives "a; c".
        if (english.empty()) continue;
        joined += (joined.empty() ? "" : "; ") + english;
    }
    return joined;
}

std::string status_in_english(const std::string& status) {
    // The comparison is exact, so the caller converts the status to UTF-8 first.
    if (status == updater::kStatusCurrent) return "up to date";
    if (status == updater::kStatusNeedsUpdate) return "of an older version";
    return status;
}

}  // namespace update_driver
