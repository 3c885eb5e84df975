#include "genetics/genes_records.h"

#include <cstring>
#include <span>

#include "genetics/phenotype.h"
#include "model/aquarium_file_source.h"
#include "model/disk/layout_io.h"
#include "toolbox/memory.h"
#include "toolbox/random.h"
#include "toolbox/res/res_access.h"
#include "toolbox/res/res_file.h"

using model::Open_Aquarium_File;

using toolbox::Add_Res_To_File;
using toolbox::CurrentResFile;
using toolbox::Free_Handle;
using toolbox::Get_Handle_Size;
using toolbox::Load_Cur_File_Res_By_Id;
using toolbox::Mem_Handle;
using toolbox::New_Handle;
using toolbox::Ranged_Random;
using toolbox::Release_Res;
using toolbox::Res_Type;

using disk::Check_Genes_Record;

namespace genetics {

namespace {

constexpr i16 kNoMemory = 18;
constexpr u32 kGenesSize = disk::Genes_Record::kSize;
constexpr u8 kNoName[1] = {0};

// Loads a resource from `file` alone, with the current file restored straight after.
i16 load_from(i16 file, Res_Type type, u16 id, Mem_Handle& out) {
    const CurrentResFile current(file);
    return Load_Cur_File_Res_By_Id(&out, type, static_cast<i16>(id));
}

// Checks the 32 bytes at `source` in a scratch copy: 0 or 1096.
i16 check_half(const u8* source, Mem_Handle scratch) {
    std::memcpy(*scratch, source, kGenesSize);
    return Check_Genes_Record(scratch);
}

// Adds the block to the aquarium file (which frees it on failure) and drops the memory copy.
i16 add_to_aquarium(Mem_Handle block, Res_Type type, u16 id) {
    const i16 status =
        Add_Res_To_File(block, type, static_cast<i16>(id), kNoName, Open_Aquarium_File());
    if (status == 0) Release_Res(block);
    return status;
}

// A parent's checked 'FsI2' copied to `offset` of the clutch's block: 0, the load's status or
// 1096.
i16 copy_parent(u16 parent_id, Mem_Handle block, u32 offset) {
    Mem_Handle parent = nullptr;
    if (const i16 e = load_from(Open_Aquarium_File(), disk::Genes_Record::kType, parent_id, parent))
        return e;
    const i16 status = Check_Genes_Record(parent);
    if (status == 0) std::memcpy(*block + offset, *parent, kGenesSize);
    Release_Res(parent);
    return status;
}

}  // namespace

i16 Check_Egg_Genes(u16 egg_id, i16 file) {
    Mem_Handle egg = nullptr;
    if (const i16 e = load_from(file, kEggGenesType, egg_id, egg)) return e;
    Mem_Handle scratch = New_Handle(static_cast<i32>(kGenesSize));
    if (scratch == nullptr) {
        Release_Res(egg);
        return kNoMemory;
    }
    i16 status = disk::kGenesCheckFailed;
    // A record shorter than both halves is refused, never read past its end.
    if (*egg != nullptr && Get_Handle_Size(egg) >= kEggGenesSize) {
        status = check_half(*egg, scratch);
        if (status == 0) status = check_half(*egg + kGenesSize, scratch);
    }
    Free_Handle(scratch);
    Release_Res(egg);
    return status;
}

i16 Create_Egg_Genes(u16 egg_id, u16 mother_id, u16 father_id) {
    Mem_Handle block = New_Handle(static_cast<i32>(kEggGenesSize));
    if (block == nullptr) return kNoMemory;
    i16 status = copy_parent(mother_id, block, 0);
    if (status == 0) status = copy_parent(father_id, block, kGenesSize);
    if (status != 0) {
        Free_Handle(block);
        return status;
    }
    return add_to_aquarium(block, kEggGenesType, egg_id);
}

i16 Inherit_Genes(u16 baby_id, u16 egg_id, u8& sex) {
    Mem_Handle egg = nullptr;
    if (const i16 e = load_from(Open_Aquarium_File(), kEggGenesType, egg_id, egg)) return e;
    if (*egg == nullptr || Get_Handle_Size(egg) < kEggGenesSize) {
        Release_Res(egg);
        return disk::kGenesCheckFailed;
    }
    Mem_Handle block = New_Handle(static_cast<i32>(kGenesSize));
    if (block == nullptr) {
        Release_Res(egg);
        return kNoMemory;
    }
    const auto gene = [&](u32 offset) {
        return static_cast<i16>((*egg)[offset] | ((*egg)[offset + 1] << 8));
    };
    // Father's allele of locus L in set s at 32 + 14 s + 2 L, the mother's at 14 s + 2 L; set A of
    // the baby from the father, set B from the mother. Loci 3 and 4 pass together.
    disk::Genes_Record baby;
    constexpr int kLinkedLocus = 3;
    for (int locus = 0; locus < 7; ++locus) {
        if (locus == kLinkedLocus + 1) continue;
        for (int parent = 0; parent < 2; ++parent) {
            const u32 s = static_cast<u32>(Ranged_Random(0, 99) / 50);
            const u32 base = (parent == 0 ? kGenesSize : 0) + 14 * s;
            const size_t to = static_cast<size_t>(locus + (parent == 0 ? 0 : 7));
            baby.genes[to] = gene(base + 2 * static_cast<u32>(locus));
            if (locus == kLinkedLocus) baby.genes[to + 1] = gene(base + 2 * (locus + 1));
        }
    }
    baby.check = disk::Genes_Check_Value(baby.genes);
    Release_Res(egg);
    disk::pack_into(baby, std::span<u8>(*block, kGenesSize));
    const i16 status = add_to_aquarium(block, disk::Genes_Record::kType, baby_id);
    if (status != 0) return status;
    Phenotype phenotype;
    Genes_To_Phenotype(baby.genes, phenotype);
    sex = Sex_From_Phenotype(phenotype);
    return 0;
}

}  // namespace genetics
