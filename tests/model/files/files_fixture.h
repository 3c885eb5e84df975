// Fixture for file tests: a scratch folder that is also the system root, the resource-file manager
// started, and helpers that build resource files from records.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "model/disk/layout_io.h"
#include "platform/file.h"
#include "toolbox/memory.h"
#include "toolbox/res/res_access.h"
#include "toolbox/res/res_file.h"

#include "tests/common/temp_folder.h"

namespace filestest {

using Bytes = std::vector<u8>;

inline Bytes data_of(toolbox::Mem_Handle h) {
    if (h == nullptr || *h == nullptr) return {};
    return Bytes(*h, *h + toolbox::Get_Handle_Size(h));
}

// The bytes of a file; empty when it cannot be read.
inline Bytes file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class FilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = test_support::make_temp_folder("lumarind-files-");
        ASSERT_FALSE(dir_.empty());
        if (const char* old = std::getenv("LUMARIND_SYSTEM_ROOT")) saved_root_ = old;
        setenv("LUMARIND_SYSTEM_ROOT", (dir_ + "/system").c_str(), 1);
        toolbox::Init_Res_Manager();
    }
    void TearDown() override {
        toolbox::Close_Res_Manager();
        toolbox::Destroy_Memory_Pool();
        plat::clear_file_faults();
        if (saved_root_) {
            setenv("LUMARIND_SYSTEM_ROOT", saved_root_->c_str(), 1);
        } else {
            unsetenv("LUMARIND_SYSTEM_ROOT");
        }
        std::filesystem::remove_all(dir_);
    }

    std::string path(const std::string& name) const { return dir_ + "/" + name; }

    // A new empty resource file, opened and made current; its number.
    i16 fresh(const std::string& file_path) {
        toolbox::Create_Res_File(file_path);
        EXPECT_EQ(toolbox::Get_Res_Error(), 0) << file_path;
        const i16 file = toolbox::Open_Res_File(file_path);
        EXPECT_GE(file, 0) << file_path;
        return file;
    }

    // Adds raw data as (type, id) to `file` and writes it.
    void put(i16 file, toolbox::Res_Type type, i16 id, const Bytes& data) {
        toolbox::Mem_Handle h = toolbox::New_Handle(static_cast<i32>(data.size()));
        if (!data.empty()) std::memcpy(*h, data.data(), data.size());
        const u8 empty[1] = {0};
        ASSERT_EQ(toolbox::Add_Res_To_File(h, type, id, empty, file), 0);
        toolbox::Release_Res(h);
    }
    template <class R>
    void put_record(i16 file, i16 id, const R& record, toolbox::Res_Type type = R::kType) {
        put(file, type, id, disk::pack(record));
    }

    // The data of (type, id) held by `file` itself; nothing when it holds none.
    std::optional<Bytes> get(i16 file, toolbox::Res_Type type, i16 id) {
        const i16 saved = toolbox::Get_Cur_Res_File();
        toolbox::Use_Res_File(file);
        toolbox::Mem_Handle h = toolbox::Get_Cur_File_Res(type, static_cast<u16>(id));
        toolbox::Get_Res_Error();
        toolbox::Use_Res_File(saved);
        if (h == nullptr) return std::nullopt;
        Bytes data = data_of(h);
        toolbox::Release_Res(h);
        return data;
    }
    template <class R>
    std::optional<R> get_record(i16 file, i16 id, toolbox::Res_Type type = R::kType) {
        const auto data = get(file, type, id);
        if (!data) return std::nullopt;
        return disk::unpack<R>(*data);
    }

    // Writes the file back, closes it and opens it again: what a later session would find.
    i16 reopen(i16 file, const std::string& file_path) {
        toolbox::Close_Res_File(file);
        EXPECT_EQ(toolbox::Get_Res_Error(), 0);
        const i16 again = toolbox::Open_Res_File(file_path);
        EXPECT_GE(again, 0);
        return again;
    }

    std::string dir_;
    std::optional<std::string> saved_root_;
};

}  // namespace filestest
