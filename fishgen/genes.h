// Genes of generated fish of the patterned species 3200 and 3600, drawn from the species' gene
// weights ('Gene' 128 of the fish-type file).
#pragma once

#include <array>
#include <optional>
#include <span>

#include "model/disk/genes_record.h"
#include "toolbox/types.h"

namespace fishgen {

constexpr toolbox::Res_Type kGeneWeightsType = toolbox::Four_CC("Gene");
constexpr i16 kGeneWeightsId = 128;
constexpr std::size_t kGeneWeightCount = 36;

// The 36 words of 'Gene' 128: allele-pair weights of loci 0 (words 0-6), 1 (7-9) and 3 (12-14),
// the mean range of locus 2 (10, 11), and three groups of mean ranges of loci 4-6 with their
// weights (15-21, 22-28, 29-35).
using Gene_Weights = std::array<i16, kGeneWeightCount>;

// The weights in `data` when they can be drawn from: 72 bytes or more, no negative weight, each
// weight list summing to 1..32767, each mean range within 0..100 with its lowest mean not above
// its highest. Nothing otherwise (the draw would choose no pair or an undefined group).
std::optional<Gene_Weights> Read_Gene_Weights(std::span<const u8> data);

// Draws the fourteen genes (twelve random draws, in a fixed order) and their check value; the
// sex is 'M' for locus-0 choices 0-3, else 'F'.
disk::Genes_Record Generate_Genes(const Gene_Weights& weights, u8& sex);

// Draws a genes record and adds it to the fish file as 'FsI2' `id`; `sex` receives its sex.
// 0, 3 when the current fish-type file has no 'Gene' 128, kUnusableTypeData for weights that
// cannot be drawn from, 18 without memory, or the code of Add_Res_To_File.
i16 Write_Genes(i16 fish_file, i16 id, u8& sex);

}  // namespace fishgen
