// 'FsI2': the genes of a patterned fish (species 3200 and 3600) and the check value that guards
// them. The engine and the fish generator share these constants.
#pragma once

#include <array>
#include <cstddef>

#include "toolbox/memory.h"
#include "toolbox/types.h"

namespace disk {

constexpr std::size_t kGeneCount = 14;
using Genes = std::array<i16, kGeneCount>;

// Words 0-6 are the set-A alleles of loci 0-6, words 7-13 the set-B alleles; the check value
// follows at 28.
struct Genes_Record {
    static constexpr toolbox::Res_Type kType = toolbox::Four_CC("FsI2");
    static constexpr std::size_t kSize = 32;
    Genes genes{};
    u32 check = 0;
    template <class Io, class Self>
    static void layout(Io& io, Self& r) {
        io.at(0, r.genes);
        io.at(28, r.check);
    }
    friend bool operator==(const Genes_Record&, const Genes_Record&) = default;
};

// The check value: each gene, widened with its sign, times its own odd weight (so that changing
// any one gene changes the value), plus an addend, in wrapping 32-bit arithmetic.
u32 Genes_Check_Value(const Genes& genes);

// The status of a genes check that failed.
constexpr i16 kGenesCheckFailed = 1096;

// 0 when the genes record at the start of the handle's data carries its genes' check value, else
// 1096 (also for a handle holding fewer than 32 bytes). Changes nothing.
i16 Check_Genes_Record(toolbox::Mem_Handle genes);

}  // namespace disk
