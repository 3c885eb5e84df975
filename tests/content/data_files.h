// Reading the generated data files in tests: the resource manager opens them, the record layouts
// of model/disk read their records, and small decoders check the sprite formats.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolbox/res/res_file.h"
#include "toolbox/types.h"

namespace datatest {

namespace fs = std::filesystem;

// Folder of the data files the build generated.
inline fs::path data_dir() {
    return fs::path(LUMARIND_DATA_DIR);
}
inline fs::path content_dir() {
    return fs::path(LUMARIND_CONTENT_DIR);
}

// Starts the manager for one test and stops it again, closing what the test left open.
class ResManagerTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    // Opens a data file (current afterwards); fails the test when it cannot be opened.
    i16 open(const fs::path& path);
};

// The stored bytes of a resource of the current file; nothing when missing. A picture comes back
// as its stored BMP image.
std::optional<std::vector<u8>> resource_bytes(toolbox::Res_Type type, int id);

// Whether the current file holds the resource.
bool has_resource(toolbox::Res_Type type, int id);

// "" when `bytes` read as resource `type` through its layout (and the checks its reader makes),
// else what is wrong. Pictures must be 8-bit with the engine palette; frame sets and move tables
// must decode.
std::string check_layout(toolbox::Res_Type type, const std::vector<u8>& bytes);

// Size of the picture resource (type, id) of the current file when it loads as an 8-bit picture
// with the engine palette.
struct PictureSize {
    int width = 0;
    int height = 0;
};
std::optional<PictureSize> picture_size(toolbox::Res_Type type, int id);

// A decoded frame set: per sequence, per frame the frame size and the pixels (second order).
struct Frame {
    int width = 0;
    int height = 0;
    std::vector<u8> pixels;
};
using FrameSet = std::vector<std::vector<Frame>>;
// Nothing (and `error` set) when the bytes are not a frame set whose run streams fill each frame
// exactly.
std::optional<FrameSet> decode_frame_set(const std::vector<u8>& bytes, std::string& error);
// The entries of a move table (count from the low byte of the first word, at most 64).
std::optional<std::vector<int>> decode_move_table(const std::vector<u8>& bytes);

std::string type_name(toolbox::Res_Type type);
// The type of four characters ("STR#").
toolbox::Res_Type four_cc(std::string_view text);

}  // namespace datatest
