// Gathering updater.so's message boxes from standard error and saying them in English.
#include "tools/lumarind_update/library_messages.h"

#include <unistd.h>

#include <cstdio>
#include <string_view>

#include "updater/updater_texts.h"

namespace update_driver {
namespace {

// How a message box reaches standard error when no program answers it.
constexpr std::string_view kBoxPrefix = "lumarind message box: ";

struct Translation {
    const char* title;
    const char* text;
    const char* english;  // empty: the driver's own report says it
};

constexpr Translation kTranslations[] = {
    {updater::kCaption, updater::kWriteProtectedText, "the file cannot be written (write-protected)"},
    {updater::kCaption, updater::kNotResourceFileText,
     "not a resource file (not an aquarium or item file of any version)"},
    {updater::kCaption, updater::kConversionFailedText, "the conversion failed"},
    {updater::kCaption, updater::kConversionDoneText, ""},
    {updater::kCaption, updater::kRezNotOpenedText, "Updater.rez could not be opened"},
    {updater::kCaption, updater::kInsertCdText,
     "Updater.rez is in none of the folders set up for it, and no one answered the request for "
     "the LUMARIND 1.5 CD"},
    {updater::kCaption, updater::kWrongCdText, "the disc in the drive is not the LUMARIND 1.5 CD"},
    {updater::kInsertCdCaption, "", ""},
};

}  // namespace

int gather_messages(const std::function<int()>& call, std::vector<std::string>& lines) {
    std::fflush(stderr);
    FILE* sink = std::tmpfile();
    const int saved = sink != nullptr ? dup(STDERR_FILENO) : -1;
    if (saved < 0 || dup2(fileno(sink), STDERR_FILENO) < 0) {
        // Nowhere to gather them: the library's lines are shown as they come.
        if (saved >= 0) close(saved);
        if (sink != nullptr) std::fclose(sink);
        return call();
    }
    const int result = call();
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    std::rewind(sink);
    std::string line;
    for (int c = std::fgetc(sink); c != EOF; c = std::fgetc(sink)) {
        if (c != '\n') {
            line += static_cast<char>(c);
            continue;
        }
        lines.push_back(line);
        line.clear();
    }
    if (!line.empty()) lines.push_back(line);
    std::fclose(sink);
    return result;
}

std::string in_english(const std::string& line) {
    if (line.rfind(kBoxPrefix, 0) != 0) return line;
    const std::string_view box = std::string_view(line).substr(kBoxPrefix.size());
    for (const Translation& t : kTranslations) {
        if (box == std::string(t.title) + ": " + t.text) return t.english;
    }
    return line;
}

std::string reasons_in_english(const std::vector<std::string>& lines) {
    std::string joined;
    for (const std::string& line : lines) {
        const std::string english = in_english(line);
        if (english.empty()) continue;
        joined += (joined.empty() ? "" : "; ") + english;
    }
    return joined;
}

std::string status_in_english(const std::string& status) {
    if (status == updater::kStatusCurrent) return "up to date";
    if (status == updater::kStatusNeedsUpdate) return "of an older version";
    return status;
}

}  // namespace update_driver
