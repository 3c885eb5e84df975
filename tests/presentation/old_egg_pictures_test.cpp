// The old egg picture of fish type 600: replaced by the engine's, and its clutches redrawn.
#include "presentation/old_egg_pictures.h"

#include <fstream>
#include <iterator>

#include "model/disk/fish_records.h"
#include "platform/file.h"
#include "tests/common/stored_resources.h"
#include "tests/common/write_faults.h"
#include "tests/presentation/presentation_fixture.h"
#include "toolbox/draw/picture_offscreen.h"
#include "toolbox/memory.h"
#include "toolbox/memory_pool.h"
#include "toolbox/res/picture.h"
#include "toolbox/res/res_access.h"

using namespace model;
using namespace toolbox;

using namespace presentation;

namespace {

using namespace presentation_test;

constexpr u8 kNewEgg = 20, kOldEgg = 30, kClutchGround = 255;

Bytes clutch_record(const std::string& species, i16 count) {
    disk::Egg_Info_Record egg;
    egg.species_name = *disk::Name256::from(species);
    egg.count = count;
    return disk::pack(egg);
}

// A w x h picture of one colour; `old` marks it as an old edition's (important colours 8).
Bytes flat_picture(i32 w, i32 h, u8 colour, bool old = false) {
    Bytes image = picture_bytes(w, h, [=](int, int) { return colour; });
    if (old) bytes::store_u32_le(image.data() + 14 + 36, 8);
    return image;
}

class OldEggPictures : public PresentationTest {
  protected:
    // The tank's entries after its type header and egg picture: `first` (none by default), then
    // the clutches 900 (of the type) and 901 (of another species), then `last`.
    void open_files(bool old_picture, std::vector<rez::Entry> first = {},
                    const std::vector<rez::Entry>& last = {}) {
        engine_ = open_file({entry("EGPC", 600, flat_picture(4, 3, kNewEgg), "engine egg")});
        std::vector<rez::Entry> entries{
            entry("FsTH", 600, Bytes(300, 0), "Goldfish"),
            entry("EGPC", 600, flat_picture(4, 3, kOldEgg, old_picture), "egg")};
        entries.insert(entries.end(), first.begin(), first.end());
        for (auto& e : std::vector<rez::Entry>{
                 entry("EggI", 900, clutch_record("Goldfish", 5)),
                 entry("EGPP", 900, flat_picture(30, 20, kClutchGround), "brood"),
                 entry("EggI", 901, clutch_record("Guppy", 5)),
                 entry("EGPP", 901, flat_picture(30, 20, kClutchGround), "other")})
            entries.push_back(e);
        entries.insert(entries.end(), last.begin(), last.end());
        tank_ = open_file(entries, "tank");
        tank_path_ = dir_ + "/tank" + std::to_string(files_ - 1) + ".rez";
    }
    std::string tank_bytes() const {
        std::ifstream in(tank_path_, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // The tank's own picture of that type and id, with its name.
    Bytes stored(Res_Type type, i16 id, std::string* name = nullptr) const {
        const CurrentResFile current(tank_);
        Mem_Handle h = nullptr;
        EXPECT_EQ(Load_Cur_File_Res_By_Id(&h, type, id), 0);
        if (h == nullptr) return {};
        u8 pname[256] = {};
        Get_Res_Name(pname, h);
        if (name) *name = std::string(reinterpret_cast<const char*>(pname + 1), pname[0]);
        Bytes out = Picture_To_Bmp_Image(*reinterpret_cast<const Picture_Rec*>(*h));
        Release_Res(h);
        return out;
    }
    // How many pixels of the tank's clutch picture are not its ground.
    int eggs_drawn(i16 id) const {
        const CurrentResFile current(tank_);
        Offscreen_Port* picture = nullptr;
        EXPECT_EQ(Load_Picture_Offscreen(id, Four_CC("EGPP"), &picture, nullptr), 0);
        if (picture == nullptr) return -1;
        const plat::Surface pixels = Pixel_Map_Surface(*Port_Pixel_Map(picture));
        const u8 egg = Get_Engine_Palette()->nearest({kNewEgg, kNewEgg, kNewEgg});
        int n = 0;
        for (int y = 0; y < pixels.height(); ++y)
            for (int x = 0; x < pixels.width(); ++x) n += pixels.at(x, y) == egg ? 1 : 0;
        Dispose_Offscreen(picture);
        return n;
    }

    i16 engine_ = -1, tank_ = -1;
    std::string tank_path_;
};

TEST_F(OldEggPictures, OldPicture_IsReplacedAndItsClutchesRedrawn) {
    // A clutch of the type is the file's last, after the other species'.
    open_files(true, {},
               {entry("EggI", 902, clutch_record("Goldfish", 5)),
                entry("EGPP", 902, flat_picture(30, 20, kClutchGround), "last brood")});
    const Bytes other_before = stored(Four_CC("EGPP"), 901);
    Copy_Egg_Pictures(tank_, engine_);

    std::string name;
    const Bytes egg = stored(Four_CC("EGPC"), 600, &name);
    const Bytes engine_egg = flat_picture(4, 3, kNewEgg);
    EXPECT_EQ(egg, engine_egg);
    EXPECT_EQ(name, "egg");  // under the tank's own name
    // The type's clutch keeps its size and name and shows the new eggs; the other stays.
    const Bytes brood = stored(Four_CC("EGPP"), 900, &name);
    EXPECT_EQ(name, "brood");
    EXPECT_EQ(bytes::load_u32_le(brood.data() + 14 + 4), 30u);
    EXPECT_EQ(bytes::load_u32_le(brood.data() + 14 + 8), 20u);
    EXPECT_GE(eggs_drawn(900), 12);
    EXPECT_GE(eggs_drawn(902), 12);
    EXPECT_EQ(eggs_drawn(901), 0);
    EXPECT_EQ(stored(Four_CC("EGPP"), 901), other_before);
    EXPECT_EQ(Get_Cur_Res_File(), tank_);
}

// A write that fails anywhere, or every write from one on: every clutch keeps a picture in the
// file, and as long as the egg picture is the old one the next call does the whole work again;
// a failure is the result.
TEST_F(OldEggPictures, FailedWrite_LeavesEveryPictureAndTheWorkToRepeat) {
    open_files(true);
    i16 counted = -1;
    const i64 writes =
        test_support::count_writes([&] { counted = Copy_Egg_Pictures(tank_, engine_); });
    ASSERT_EQ(counted, 0);
    ASSERT_GT(writes, 0);
    const Res_Type egg = Four_CC("EGPC"), clutch = Four_CC("EGPP");
    test_support::for_each_failing_write(writes, [&](const plat::FileFaults& faults) {
        open_files(true);
        plat::set_file_faults(faults);
        const i16 e = Copy_Egg_Pictures(tank_, engine_);
        plat::clear_file_faults();
        const auto on_disk = stored_resources(tank_path_);
        ASSERT_TRUE(on_disk);
        for (const i16 id : {900, 901}) EXPECT_EQ(on_disk->count({clutch, id}), 1u) << id;
        ASSERT_EQ(on_disk->count({egg, 600}), 1u);
        const bool replaced = on_disk->at({egg, 600}) == flat_picture(4, 3, kNewEgg);
        if (e != 0) {
            EXPECT_FALSE(replaced);
        }
        if (!replaced) {
            ASSERT_EQ(Copy_Egg_Pictures(tank_, engine_), 0);
            EXPECT_GE(eggs_drawn(900), 12);
        }
    });
}

// A clutch of the type whose picture cannot be redrawn (it has none) fails the work: nothing is
// stored, so the old egg picture stays and the next call tries again.
TEST_F(OldEggPictures, AClutchThatCannotBeRedrawn_FailsAndStoresNothing) {
    open_files(true, {entry("EggI", 899, clutch_record("Goldfish", 5))});
    const std::string before = tank_bytes();
    const size_t blocks = pool().live_blocks();
    EXPECT_NE(Copy_Egg_Pictures(tank_, engine_), 0);
    EXPECT_EQ(tank_bytes(), before);
    EXPECT_EQ(pool().live_blocks(), blocks);  // the copy of the engine's picture is freed
}

// Memory running out at any allocation: the work is whole or not done. When the new egg picture
// is stored, the type's clutch shows the new eggs; otherwise the file is as it was, a failure is
// the result, and the next call does the work.
TEST_F(OldEggPictures, MemoryRunningOutAtAnyAllocation_TheWorkIsWholeOrNotDone) {
    const Res_Type egg = Four_CC("EGPC"), clutch = Four_CC("EGPP");
    for (long after = 0;; ++after) {
        SCOPED_TRACE(after);
        ASSERT_LT(after, 5000);
        open_files(true);
        const std::string before = tank_bytes();
        pool().fail_after(after);
        const i16 e = Copy_Egg_Pictures(tank_, engine_);
        const bool failed = !pool().failure_pending();
        pool().fail_after(-1);
        const auto on_disk = stored_resources(tank_path_);
        ASSERT_TRUE(on_disk);
        const bool replaced = on_disk->at({egg, 600}) == flat_picture(4, 3, kNewEgg);
        if (replaced) {
            EXPECT_EQ(e, 0);
            EXPECT_NE(on_disk->at({clutch, 900}), flat_picture(30, 20, kClutchGround));
            if (!failed) break;  // the work made every allocation
            continue;
        }
        ASSERT_TRUE(failed) << "the work made every allocation but stored no new picture";
        EXPECT_NE(e, 0) << "not done, and told as done";
        EXPECT_EQ(tank_bytes(), before);
        ASSERT_EQ(Copy_Egg_Pictures(tank_, engine_), 0);
        EXPECT_GE(eggs_drawn(900), 12);
    }
}

TEST_F(OldEggPictures, CurrentPictureOrNoType600_ChangesNothing) {
    open_files(false);
    const std::string before = tank_bytes();
    Use_Res_File(engine_);
    Copy_Egg_Pictures(tank_, engine_);
    EXPECT_EQ(tank_bytes(), before);
    EXPECT_EQ(Get_Cur_Res_File(), engine_);  // the current file is restored

    // Without the engine's picture the old one stays.
    open_files(true);
    const std::string old = tank_bytes();
    Copy_Egg_Pictures(tank_, open_file({entry("TEXT", 1, Bytes(4, 0))}, "bare"));
    EXPECT_EQ(tank_bytes(), old);
}

}  // namespace
