// The user's stock of the shipped items: made whole or not at all, made again without replacing
// what the user holds, each copy the user's own file.
#include "tools/system_setup/item_stock.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "platform/file.h"

namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;

class ItemStock : public testing::Test {
  protected:
    void SetUp() override {
        work_ = fs::temp_directory_path() / ("item-stock-" + std::to_string(getpid()));
        fs::remove_all(work_);
        templates_ = work_ / "share" / "items";
        stock_ = work_ / "home" / "items";
        for (const auto& [name, text] : shipped_) put(templates_ / name, text);
        // Installed as templates are: nobody's to write.
        for (const auto& [name, text] : shipped_)
            fs::permissions(templates_ / name, fs::perms(0444));
    }
    void TearDown() override {
        plat::clear_file_faults();
        fs::remove_all(work_);
    }

    static void put(const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    // Every file under `folder` by its path inside, with its bytes.
    static Files contents(const fs::path& folder) {
        Files files;
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(folder, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (!it->is_regular_file()) continue;
            std::ifstream in(it->path(), std::ios::binary);
            files[it->path().lexically_relative(folder).string()] =
                std::string(std::istreambuf_iterator<char>(in), {});
        }
        return files;
    }
    // The names in the stock's folder other than the stock itself.
    std::vector<std::string> beside_stock() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(stock_.parent_path())) {
            if (entry.path() != stock_) names.push_back(entry.path().filename().string());
        }
        return names;
    }

    const Files shipped_ = {{"fish/0400-platy.fsh", std::string(70000, 'p')},
                            {"foods/flakes.fd", "flakes"},
                            {"gravel/river-sand.grv", "sand"}};
    fs::path work_, templates_, stock_;
};

// A first stocking that meets a full disk leaves no stock and nothing half-made beside it; the
// next one makes the whole stock, each file the user's own with the mode of a new file of theirs.
TEST_F(ItemStock, FirstStockingAppearsWholeOrNotAtAll) {
    plat::FileFaults faults;
    faults.fail_write_at = 1;
    plat::set_file_faults(faults);
    setup::StockReport report;
    std::string problem;
    EXPECT_FALSE(setup::make_stock_once(templates_, stock_, report, problem));
    EXPECT_NE(problem.find("the disk is full"), std::string::npos) << problem;
    EXPECT_FALSE(fs::exists(stock_));
    EXPECT_TRUE(beside_stock().empty());

    plat::clear_file_faults();
    const mode_t mask = umask(027);
    const bool made = setup::make_stock_once(templates_, stock_, report, problem);
    umask(mask);
    ASSERT_TRUE(made) << problem;
    EXPECT_EQ(report.copied, shipped_.size());
    EXPECT_EQ(contents(stock_), shipped_);
    EXPECT_TRUE(beside_stock().empty());
    for (const auto& [name, text] : shipped_) {
        struct stat st {};
        ASSERT_EQ(stat((stock_ / name).c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0640u) << name;
    }
}

// A copy that fails says why in words, for each kind of failure; nothing is left.
TEST_F(ItemStock, AFailedCopySaysWhy) {
    const struct {
        plat::FileError error;
        const char* told;
    } cases[] = {
        {plat::FileError::NotFound, "no such file or folder"},
        {plat::FileError::Exists, "the name is taken"},
        {plat::FileError::Access, "no permission to write"},
        {plat::FileError::NoSpace, "the disk is full"},
        {plat::FileError::Io, "input/output error"},
    };
    for (const auto& c : cases) {
        plat::FileFaults faults;
        faults.fail_write_at = 0;
        faults.write_error = c.error;
        plat::set_file_faults(faults);
        setup::StockReport report;
        std::string problem;
        EXPECT_FALSE(setup::make_stock_once(templates_, stock_, report, problem)) << c.told;
        EXPECT_TRUE(problem.ends_with(std::string(": ") + c.told)) << problem;
        EXPECT_FALSE(fs::exists(stock_));
        EXPECT_TRUE(beside_stock().empty()) << c.told;
    }
}

// A set-up killed in the middle of the first stocking leaves its half-made folder behind: the next
// one removes it and makes the stock whole.
TEST_F(ItemStock, AKilledStockingIsMadeWholeNextTime) {
    const pid_t child = fork();
    if (child == 0) {
        plat::FileFaults faults;
        faults.end_process_at_write = 1;
        plat::set_file_faults(faults);
        setup::StockReport report;
        std::string problem;
        setup::make_stock_once(templates_, stock_, report, problem);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the stocking was not stopped";
    EXPECT_FALSE(fs::exists(stock_));
    EXPECT_EQ(beside_stock().size(), 1u);

    setup::StockReport report;
    std::string problem;
    ASSERT_TRUE(setup::make_stock_once(templates_, stock_, report, problem)) << problem;
    EXPECT_EQ(contents(stock_), shipped_);
    EXPECT_TRUE(beside_stock().empty());
}

// Only the half-made folders of set-ups that have ended are removed: one whose set-up still runs
// is kept, whichever order the folder lists them in.
TEST_F(ItemStock, AHalfMadeStockOfARunningSetUpIsKept) {
    std::vector<pid_t> ended;
    for (int i = 0; i < 2; ++i) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) _exit(0);
        ASSERT_EQ(waitpid(child, nullptr, 0), child);
        ended.push_back(child);
    }
    const auto partial = [&](pid_t pid) { return ".items.partial-" + std::to_string(pid); };
    // Made running, ended, running, ended: in either listing order one that ended comes first.
    const std::vector<std::string> running = {partial(getppid()), partial(1)};
    for (const std::string& name : {running[0], partial(ended[0]), running[1], partial(ended[1])}) {
        put(stock_.parent_path() / name / "fish/0400-platy.fsh", "part");
    }
    setup::StockReport report;
    std::string problem;
    ASSERT_TRUE(setup::make_stock_once(templates_, stock_, report, problem)) << problem;
    EXPECT_EQ(contents(stock_), shipped_);
    std::vector<std::string> left = beside_stock(), kept = running;
    std::sort(left.begin(), left.end());
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(left, kept);
}

// An installation that ships no item file gives an empty stock.
TEST_F(ItemStock, NoShippedItemsMakeAnEmptyStock) {
    const fs::path empty = work_ / "share" / "none";
    fs::create_directories(empty);
    setup::StockReport report;
    std::string problem;
    ASSERT_TRUE(setup::make_stock_once(empty, stock_, report, problem)) << problem;
    EXPECT_TRUE(fs::is_directory(stock_));
    EXPECT_TRUE(fs::is_empty(stock_));
    EXPECT_EQ(report.copied, 0u);
    EXPECT_TRUE(beside_stock().empty());
}

// Once the stock is there, a start leaves it as the user has it; a restock copies only the files
// it lacks and never replaces one the user holds, changed or not.
TEST_F(ItemStock, RestockCopiesOnlyWhatIsMissing) {
    setup::StockReport report;
    std::string problem;
    ASSERT_TRUE(setup::make_stock_once(templates_, stock_, report, problem)) << problem;
    put(stock_ / "fish/0400-platy.fsh", "one fish fewer");
    fs::remove(stock_ / "foods/flakes.fd");
    put(stock_ / "fish/mine.fsh", "the user's own");
    Files expected = contents(stock_);

    report = {};
    ASSERT_TRUE(setup::make_stock_once(templates_, stock_, report, problem)) << problem;
    EXPECT_EQ(report.copied, 0u);
    EXPECT_EQ(contents(stock_), expected);

    ASSERT_TRUE(setup::copy_missing_items(templates_, stock_, report, problem)) << problem;
    EXPECT_EQ(report.copied, 1u);
    EXPECT_EQ(report.held, 2u);
    expected["foods/flakes.fd"] = "flakes";
    EXPECT_EQ(contents(stock_), expected);
}

// The shipped items are found beside the tools of an installation, and nowhere else.
TEST_F(ItemStock, ShippedItemsAreThoseOfTheToolsInstallation) {
    const fs::path prefix = work_ / "prefix";
    fs::create_directories(prefix / "lib/lumarind");
    EXPECT_EQ(setup::shipped_share_folder(prefix / "lib/lumarind"), std::nullopt);
    fs::create_directories(prefix / "share/lumarind/items");
    EXPECT_EQ(setup::shipped_share_folder(prefix / "lib/lumarind"),
              fs::canonical(prefix / "share/lumarind"));
}

}  // namespace
