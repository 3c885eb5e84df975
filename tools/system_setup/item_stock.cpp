// Copies of the installation's item files into the user's stock, never over a file the user holds.
#include "tools/system_setup/item_stock.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <system_error>

#include "platform/file_copy.h"

namespace setup {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kPartialMark = ".partial-";

// The mode of a file the user makes: 0666 less the umask.
mode_t new_file_mode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// The start of the name of a folder a first stocking fills before it is renamed to `stock`.
std::string partial_prefix(const fs::path& stock) {
    std::string prefix = ".";
    prefix += stock.filename().string();
    prefix += kPartialMark;
    return prefix;
}

// The folder this set-up's first stocking fills.
fs::path partial_folder(const fs::path& stock) {
    return stock.parent_path() / (partial_prefix(stock) + std::to_string(getpid()));
}

// Removes the partial folders that set-ups killed before their rename left beside `stock`.
void remove_abandoned_partials(const fs::path& stock) {
    const std::string prefix = partial_prefix(stock);
    std::error_code ec;
    for (auto it = fs::directory_iterator(stock.parent_path(), ec);
         !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) != 0) continue;
        const long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
        if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
            std::error_code ignored;
            fs::remove_all(it->path(), ignored);
        }
    }
}

}  // namespace

std::optional<fs::path> shipped_share_folder(const fs::path& tool_folder) {
    std::error_code ec;
    const fs::path share =
        fs::weakly_canonical(tool_folder / ".." / ".." / "share" / "lumarind", ec);
    if (ec || !fs::is_directory(share / "items", ec)) return std::nullopt;
    return share;
}

bool copy_missing_items(const fs::path& templates, const fs::path& stock, StockReport& report,
                        std::string& problem) {
    const mode_t mode = new_file_mode();
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(templates, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const fs::path target = stock / it->path().lexically_relative(templates);
        std::error_code absent;  // a missing target is no failure of the walk
        if (fs::symlink_status(target, absent).type() != fs::file_type::not_found) {
            ++report.held;
            continue;
        }
        fs::create_directories(target.parent_path(), ec);
        if (ec) {
            problem = target.parent_path().string() + ": " + ec.message();
            return false;
        }
        const plat::FileError error = plat::copy_file_new(it->path().string(), target.string());
        if (error != plat::FileError::None) {
            problem = "copying " + it->path().string() + " to " + target.string() + ": " +
                      plat::describe_file_error(error);
            return false;
        }
        if (::chmod(target.c_str(), mode) != 0) {
            problem = target.string() + ": its mode cannot be set";
            return false;
        }
        ++report.copied;
    }
    if (ec) {
        problem = templates.string() + ": " + ec.message();
        return false;
    }
    return true;
}

bool make_stock_once(const fs::path& templates, const fs::path& stock, StockReport& report,
                     std::string& problem) {
    std::error_code ec;
    if (fs::symlink_status(stock, ec).type() != fs::file_type::not_found) return true;
    ec.clear();
    fs::create_directories(stock.parent_path(), ec);
    if (ec) {
        problem = stock.parent_path().string() + ": " + ec.message();
        return false;
    }
    remove_abandoned_partials(stock);
    const fs::path partial = partial_folder(stock);
    fs::create_directory(partial, ec);
    if (ec) {
        problem = partial.string() + ": " + ec.message();
        return false;
    }
    StockReport made;
    bool done = copy_missing_items(templates, partial, made, problem);
    if (done) {
        fs::rename(partial, stock, ec);
        // Another set-up may have made the stock meanwhile: that one is kept.
        if (ec && fs::is_directory(stock)) {
            made = {};
        } else if (ec) {
            problem =
                "renaming " + partial.string() + " to " + stock.string() + ": " + ec.message();
            done = false;
        }
    }
    std::error_code ignored;
    fs::remove_all(partial, ignored);
    if (done) report.copied += made.copied;
    return done;
}

}  // namespace setup
