// Loading a library by path, finding its symbols and the folder code was loaded from.
#include "platform/module.h"

#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// Opens a small library built for the tests, whose path the build supplies as a macro, and calls
// into it to prove that the symbols found are real. Failed calls must leave a text in error() that
// names what was asked for. The folder tests change the process's current folder and put it back,
// since the path given may be relative to it.
const std::filesystem::path kModule = PLATFORM_TEST_MODULE;

TEST(Module, OpenByPath_FindsExportedFunctionOnly) {
    auto module = plat::Module::open(kModule);
    ASSERT_TRUE(module.is_open()) << module.error();
    auto* answer = module.function<int()>("platform_test_module_answer");
    ASSERT_NE(answer, nullptr) << module.error();
    EXPECT_EQ(answer(), 42);
    EXPECT_TRUE(module.error().empty());

    // Hidden symbols stay hidden; the failure carries the loader's text.
    EXPECT_EQ(module.symbol("platform_test_module_hidden"), nullptr);
    EXPECT_NE(module.error().find("platform_test_module_hidden"), std::string::npos)
        << module.error();

    // Moving hands the open library over, so closing goes through the new owner. Once closed, a
    // lookup gives null.
    plat::Module moved = std::move(module);
    EXPECT_TRUE(moved.is_open());
    moved.close();
    EXPECT_FALSE(moved.is_open());
    EXPECT_EQ(moved.symbol("platform_test_module_answer"), nullptr);
}

TEST(Module, OpenFailures_ReportLoaderText) {
    struct Case {
        const char* path;
        const char* expected_text;
    };
    // Each error must contain the second string, so the message says which path failed, or that it
    // was empty.
    const Case cases[] = {
        {"/nonexistent/folder/library.so", "library.so"},
        // A bare name is looked for in the current folder, never on the loader's search path.
        {"libc.so.6", "libc.so.6"},
        {"", "empty"},
    };
    for (const auto& c : cases) {
        const auto module = plat::Module::open(c.path);
        EXPECT_FALSE(module.is_open()) << c.path;
        EXPECT_NE(module.error().find(c.expected_text), std::string::npos)
            << c.path << ": " << module.error();
    }
}

TEST(Module, FolderOfAddress_IsTheLibraryFolderEvenAfterChangingFolder) {
    const auto saved = std::filesystem::current_path();
    std::filesystem::current_path(kModule.parent_path());
    auto module = plat::Module::open(kModule.filename());  // relative to the current folder
    // The library was opened by its bare file name. If that name were resolved only when the
    // folder is asked for, the answer would now be the root folder.
    std::filesystem::current_path("/");
    ASSERT_TRUE(module.is_open()) << module.error();
    const void* code = module.symbol("platform_test_module_answer");
    const auto folder = plat::module_folder_of(code);
    // Restored before the expected path is built, because absolute() resolves a relative kModule
    // against the current folder.
    std::filesystem::current_path(saved);
    ASSERT_TRUE(folder);
    EXPECT_EQ(*folder, std::filesystem::absolute(kModule).lexically_normal().parent_path());
}

// Does nothing; its address serves as one that lies in the program itself and not in a library.
void function_of_the_test_program() {}

TEST(Module, FolderOfAddress_ProgramAndUnknownAddresses) {
    const auto folder =
        plat::module_folder_of(reinterpret_cast<const void*>(&function_of_the_test_program));
    ASSERT_TRUE(folder);
    // On Linux this link leads to the running program's file, which gives the expected folder
    // independently of how the test was started.
    EXPECT_EQ(*folder, std::filesystem::read_symlink("/proc/self/exe").parent_path());

    // A stack address belongs to no loaded file, so there is no folder to give.
    int on_the_stack = 0;
    EXPECT_FALSE(plat::module_folder_of(&on_the_stack));
}

}  // namespace
