// A clean world with the drawing layer and the resource manager, resource files built from
// entries, frame-set and picture bytes, and PNG snapshots in the build folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "model/aquarium_file_source.h"
#include "model/lifecycle.h"
#include "model/scene_list.h"
#include "model/world.h"
#include "tests/common/aquarium_file_in.h"
#include "tests/common/snapshot_folder.h"
#include "tests/common/temp_folder.h"
#include "tests/model/model_fixture.h"
#include "tests/presentation/packed_frame.h"
#include "tests/toolbox/res_fixture.h"
#include "toolbox/bytes.h"
#include "toolbox/context.h"
#include "toolbox/draw/engine_palette.h"
#include "toolbox/draw/offscreen.h"
#include "toolbox/draw/port.h"
#include "toolbox/memory_pool.h"
#include "toolbox/res/res_file.h"
#include "tools/rez/rez_lib.h"

namespace presentation_test {

using Bytes = std::vector<u8>;

// One frame of a fixture frame set: its size and one colour byte repeated over it.
struct FrameSpec {
    i16 width = 0;
    i16 height = 0;
    u8 colour = 1;
};

inline void put16(Bytes& out, i32 v) {
    out.push_back(static_cast<u8>(v & 0xFF));
    out.push_back(static_cast<u8>((v >> 8) & 0xFF));
}

// The bytes of one packed frame (header and a single repeat run, then the end mark).
inline Bytes frame_bytes(const FrameSpec& f) {
    Bytes stream;
    put16(stream, -(f.width * f.height));
    stream.push_back(f.colour);
    stream.push_back(0);
    put16(stream, 0);
    Bytes out;
    for (i32 v : {0, 0, static_cast<i32>(f.height), static_cast<i32>(f.width)}) put16(out, v);
    put16(out, 1);
    put16(out, static_cast<i32>(stream.size()));
    put16(out, 0);
    out.insert(out.end(), stream.begin(), stream.end());
    return out;
}

// A frame set resource: sequences of frames.
inline Bytes frame_set_bytes(const std::vector<std::vector<FrameSpec>>& sequences) {
    Bytes out;
    put16(out, static_cast<i32>(sequences.size()));
    for (const auto& s : sequences) {
        put16(out, static_cast<i32>(s.size()));
        for (const FrameSpec& f : s) {
            const Bytes b = frame_bytes(f);
            out.insert(out.end(), b.begin(), b.end());
        }
    }
    return out;
}

// A move table resource: big-endian words whose low bytes hold the count and the entries.
inline Bytes move_table_bytes(i8 count, const std::vector<i8>& entries) {
    Bytes out{0, static_cast<u8>(count)};
    for (i8 e : entries) {
        out.push_back(0);
        out.push_back(static_cast<u8>(e));
    }
    return out;
}

// An 8-bit picture resource of w x h whose pixels come from `pixel(x, y)` (y from the top),
// in a grey-ramp colour table.
template <typename PixelFn>
Bytes picture_bytes(i32 w, i32 h, PixelFn pixel) {
    Bytes image =
        restest::bmp_image(8, w, h, 256, [&](int x, int y) { return pixel(x, h - 1 - y); });
    const u32 table = 14 + 40;
    for (u32 i = 0; i < 256; ++i) {
        image[table + 4 * i] = static_cast<u8>(i);
        image[table + 4 * i + 1] = static_cast<u8>(i);
        image[table + 4 * i + 2] = static_cast<u8>(i);
    }
    return image;
}

inline rez::Entry entry(const char (&type)[5], i32 id, Bytes data, std::string name = {}) {
    rez::Entry e;
    e.type = toolbox::Four_CC(type);
    e.id = static_cast<u16>(id);
    e.name = std::move(name);
    e.data = std::move(data);
    return e;
}

// A w x h offscreen of one colour.
inline model::OffscreenRef offscreen(i16 w, i16 h, u8 colour) {
    toolbox::Offscreen_Port* o = nullptr;
    const toolbox::Rect16 r{0, 0, h, w};
    EXPECT_EQ(toolbox::New_Offscreen(&o, 8, &r), 0);
    toolbox::Pixel_Map_Surface(*toolbox::Port_Pixel_Map(o)).fill(colour);
    return model::OffscreenRef(o, &toolbox::Dispose_Offscreen);
}

// A packed frame of w x h in one colour (a single repeat run).
inline toolbox::Packed_Sprite frame(i16 w, i16 h, u8 colour) {
    Bytes stream(5);
    bytes::store_i16_le(stream.data(), static_cast<i16>(-w * h));
    stream[2] = colour;
    bytes::store_i16_le(stream.data() + 3, 0);
    return packed_frame(w, h, stream);
}

// Inserts a scene object of that type, depth, place and picture or frame; its list index.
inline i16 insert_object(i16 type, i16 depth, toolbox::Rect16 rect, model::OffscreenRef picture,
                         toolbox::Packed_Sprite sprite = {}) {
    model::Scene_Object o;
    o.type = type;
    o.depth = depth;
    o.rect = rect;
    o.picture = std::move(picture);
    o.sprite = sprite;
    i16 at = -1;
    EXPECT_EQ(model::Insert_Sprite(o, at), 0);
    return at;
}

class PresentationTest : public model_test::ModelTest {
  protected:
    void SetUp() override {
        dir_ = test_support::make_temp_folder("lumarind-present-");
        ASSERT_FALSE(dir_.empty());
        ModelTest::SetUp();
        toolbox::Init_Drawing();
        toolbox::Init_Res_Manager();
    }
    void TearDown() override {
        ModelTest::TearDown();
        toolbox::Set_Port(nullptr);
        toolbox::Close_Res_Manager();
        toolbox::Shutdown_Graphics();
        toolbox::Destroy_Memory_Pool();
        std::filesystem::remove_all(dir_);
    }

    // Builds a resource file of the entries and opens it (it becomes current): its number.
    i16 open_file(const std::vector<rez::Entry>& entries, const std::string& name = "fixture") {
        std::string error;
        const std::string path = dir_ + "/" + name + std::to_string(files_++) + ".rez";
        EXPECT_TRUE(rez::build_file(entries, path, error)) << error;
        const i16 file = toolbox::Open_Res_File(std::string_view(path));
        EXPECT_GE(file, 0);
        return file;
    }

    static size_t live_blocks() { return toolbox::pool().live_blocks(); }

    // Writes the port as <name>.png in the snapshot folder; the path.
    static std::string snapshot(const toolbox::Drawing_Port* port, const std::string& name) {
        const std::string path = (snapshot_folder() / (name + ".png")).string();
        EXPECT_TRUE(toolbox::Write_Port_Png(port, path));
        return path;
    }

    std::string dir_;
    int files_ = 0;
};

constexpr u8 kGravelGrey = 128, kHeaterGrey = 160, kFilterGrey = 96;

inline Bytes grey_picture(i32 w, i32 h, u8 grey) {
    return picture_bytes(w, h, [grey](int, int) { return grey; });
}

// A heater or filter record whose picture id sits at offset 14.
inline Bytes equipment_record(i16 picture) {
    Bytes r(20, 0);
    r[14] = static_cast<u8>(picture);
    r[15] = static_cast<u8>(picture >> 8);
    return r;
}

// A 200 x 120 tank whose aquarium file holds the decor the tank picture is composed of.
class DecorTest : public PresentationTest {
  protected:
    void SetUp() override {
        PresentationTest::SetUp();
        model::world().aquarium.tank_rect = {0, 0, 120, 200};
        static AquariumFileIn source(aquarium_file());
        model::Set_Open_Aquarium_File_Source(&source);
    }
    void TearDown() override {
        model::Set_Open_Aquarium_File_Source(nullptr);
        aquarium_file() = -1;
        model::Reset_Simulation();
        model::Dispose_World();
        PresentationTest::TearDown();
    }
    static i16& aquarium_file() {
        static i16 file = -1;
        return file;
    }
    // An aquarium file with the decor; gravel 20 pixels high, a band of 30.
    void open_aquarium(std::vector<rez::Entry> more = {}) {
        std::vector<rez::Entry> entries{
            entry("BAPC", 4002, grey_picture(50, 20, kGravelGrey)),
            entry("Grvl", 4002, Bytes{20, 0, 30, 0, 1, 2, 3, 4}),
            entry("HtrI", 400, equipment_record(4101)),
            entry("BAPC", 4101, grey_picture(10, 40, kHeaterGrey)),
            entry("FltI", 400, equipment_record(4100)),
            entry("BAPC", 4100, grey_picture(100, 50, kFilterGrey)),
        };
        entries.insert(entries.end(), more.begin(), more.end());
        aquarium_file() = open_file(entries, "aquarium");
    }
    static u8 pixel(const model::OffscreenRef& picture, int x, int y) {
        return toolbox::Pixel_Map_Surface(*toolbox::Port_Pixel_Map(picture.get())).at(x, y);
    }
};

}  // namespace presentation_test
