// An aquarium file in a scratch folder, installed as the open aquarium, with helpers to write
// genes records into it.
#pragma once

#include <span>

#include "model/aquarium_file_source.h"
#include "model/disk/genes_record.h"
#include "model/disk/layout_io.h"
#include "tests/common/aquarium_file_in.h"
#include "tests/toolbox/res_fixture.h"

namespace genetest {

using restest::Bytes;

// Genes from the set-A and set-B alleles of loci 0-6.
inline disk::Genes genes(std::array<i16, 7> a, std::array<i16, 7> b) {
    disk::Genes g{};
    for (size_t i = 0; i < 7; ++i) {
        g[i] = a[i];
        g[i + 7] = b[i];
    }
    return g;
}

// The genes with their own check value.
inline disk::Genes_Record record_of(const disk::Genes& genes) {
    return {genes, disk::Genes_Check_Value(genes)};
}

inline Bytes bytes_of(const disk::Genes_Record& r) {
    Bytes out(disk::Genes_Record::kSize);
    disk::pack_into(r, std::span<u8>(out));
    return out;
}

inline Bytes egg_bytes(const disk::Genes_Record& mother, const disk::Genes_Record& father) {
    Bytes out = bytes_of(mother);
    const Bytes f = bytes_of(father);
    out.insert(out.end(), f.begin(), f.end());
    return out;
}

inline i16 g_aquarium = -1;

class GenesTest : public restest::ResTest {
  protected:
    void SetUp() override {
        ResTest::SetUp();
        g_aquarium = fresh("tank.aqu");
        static AquariumFileIn source(g_aquarium);
        model::Set_Open_Aquarium_File_Source(&source);
    }
    void TearDown() override {
        model::Set_Open_Aquarium_File_Source(nullptr);
        toolbox::Close_Res_File(g_aquarium);
        g_aquarium = -1;
        ResTest::TearDown();
    }
    // Puts a resource into `file` without changing the current file.
    void put(i16 file, toolbox::Res_Type type, u16 id, const Bytes& data) {
        const toolbox::CurrentResFile current(file);
        add(type, id, data);
    }
    // The resource's bytes in `file` (empty when it has none).
    Bytes stored(i16 file, toolbox::Res_Type type, u16 id) {
        const toolbox::CurrentResFile current(file);
        toolbox::Mem_Handle h = toolbox::Get_Cur_File_Res(type, id);
        const Bytes out = restest::data_of(h);
        if (h != nullptr) toolbox::Release_Res(h);
        return out;
    }
};

}  // namespace genetest
