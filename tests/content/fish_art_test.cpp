// The fish sprites as stored in the Japanese edition's fish files: every species looks like no
// other, the left-facing sequences are mirror images of the right-facing ones, and the frames of a
// sequence show the animation (they are not all the same picture).
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "tests/content/edition_files.h"
#include "tools/contentgen/fish_sprites.h"
#include "tools/contentgen/item_families.h"

using toolbox::Close_Res_File;

namespace datatest {
namespace {

using contentgen::Edition;

// The decoded 'ELRA' and 'ELRB' sets 1-4 of one fish file, by type.
struct FishFrames {
    int species = 0;
    std::map<std::string, std::vector<FrameSet>> sets;
};

class FishArtTest : public ResManagerTest {
  protected:
    // The frame sets of every species: those of the fish files, and the gift species' from the
    // engine's file.
    std::vector<FishFrames> load_all() {
        std::vector<FishFrames> out;
        const fs::path dir = edition_dir(Edition::kJapanese) / contentgen::kItemFolder / "fish";
        for (const auto& e : fs::directory_iterator(dir)) {
            const i16 file = open(e.path());
            if (file < 0) continue;
            // The name begins with the species code: "0600-angelfish.fsh",
            // "10400-shell-keeper.fsh".
            out.push_back(read_frames(std::stoi(e.path().filename().string())));
            Close_Res_File(file);
        }
        const i16 engine = open(edition_dir(Edition::kJapanese) / "lumarind.rez");
        for (const contentgen::Json& s : sources().species) {
            const int species = s.at("species").get<int>();
            if (contentgen::is_engine_species(species)) out.push_back(read_frames(species));
        }
        Close_Res_File(engine);
        return out;
    }

    FishFrames read_frames(int species) {
        FishFrames f;
        f.species = species;
        for (const char* type : {"ELRA", "ELRB"}) {
            for (int set = 0; set < 4; ++set) {
                std::string error;
                const auto bytes = resource_bytes(four_cc(type), f.species + set);
                EXPECT_TRUE(bytes) << f.species << " " << type << " " << set;
                if (!bytes) continue;
                auto decoded = decode_frame_set(*bytes, error);
                EXPECT_TRUE(decoded) << f.species << " " << type << " " << set << ": " << error;
                f.sets[type].push_back(decoded ? *decoded : FrameSet{});
            }
        }
        return f;
    }
};

Frame mirror(const Frame& f) {
    Frame m = f;
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x)
            m.pixels[static_cast<std::size_t>(y) * f.width + x] =
                f.pixels[static_cast<std::size_t>(y) * f.width + (f.width - 1 - x)];
    return m;
}

TEST_F(FishArtTest, NoTwoSpeciesShareAFrame) {
    const auto all = load_all();
    ASSERT_EQ(all.size(), sources().species.size());  // every species, fish file or gift
    std::map<std::vector<u8>, int> owner;  // frame pixels -> species
    for (const FishFrames& f : all) {
        for (const auto& [type, sets] : f.sets) {
            for (const FrameSet& set : sets) {
                for (const auto& sequence : set) {
                    for (const Frame& frame : sequence) {
                        const auto [at, fresh] = owner.emplace(frame.pixels, f.species);
                        EXPECT_TRUE(fresh || at->second == f.species)
                            << "species " << f.species << " " << type << " shows a frame of "
                            << at->second;
                    }
                }
            }
        }
    }
}

TEST_F(FishArtTest, LeftFacingSequencesMirrorTheRightFacingOnesAndFramesMove) {
    for (const FishFrames& f : load_all()) {
        for (const auto& [type, sets] : f.sets) {
            SCOPED_TRACE(std::to_string(f.species) + " " + type);
            ASSERT_EQ(sets.size(), 4u);
            for (const contentgen::MirrorPair& m : contentgen::mirrored_sequences()) {
                const FrameSet& set = sets[static_cast<std::size_t>(m.set)];
                ASSERT_GT(set.size(), static_cast<std::size_t>(std::max(m.sequence, m.mirror_of)));
                const auto& seq = set[static_cast<std::size_t>(m.sequence)];
                const auto& of = set[static_cast<std::size_t>(m.mirror_of)];
                ASSERT_EQ(seq.size(), of.size());
                for (std::size_t i = 0; i < seq.size(); ++i)
                    EXPECT_EQ(seq[i].pixels, mirror(of[i]).pixels)
                        << "set " << m.set + 1 << " sequence " << m.sequence << " frame " << i;
            }
            // Idle and swimming sequences animate: their frames are not all one picture.
            for (int set : {0, 1}) {
                for (const auto& sequence : sets[static_cast<std::size_t>(set)]) {
                    std::set<std::vector<u8>> distinct;
                    for (const Frame& frame : sequence) distinct.insert(frame.pixels);
                    EXPECT_GT(distinct.size(), 1u) << "set " << set + 1;
                }
            }
            // The turn passes through the idle orientations: forward frame k is turn k.
            EXPECT_EQ(sets[2][1][2].pixels, sets[0][2][2].pixels);
            EXPECT_EQ(sets[2][0][2].pixels, sets[0][6][2].pixels);
        }
    }
}

}  // namespace
}  // namespace datatest
