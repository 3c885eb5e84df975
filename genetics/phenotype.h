// From a patterned fish's genes to its phenotype, its sex and its seven-digit pattern code.
#pragma once

#include <array>
#include <optional>

#include "model/disk/genes_record.h"
#include "model/fish_records.h"
#include "toolbox/types.h"

namespace genetics {

// Body class (5-8 male, 9-10 female, 0 invalid), pattern flag (1, 2; 0 invalid), mean of locus 2,
// pattern kind (3-5; 0 invalid) and the means of loci 4, 5 and 6 (0-100; -1 invalid).
struct Phenotype {
    i16 body_class = 0;
    i16 pattern_flag = 0;
    i16 mean2 = -1;
    i16 pattern_kind = 0;
    i16 mean4 = -1;
    i16 mean5 = -1;
    i16 mean6 = -1;
    friend bool operator==(const Phenotype&, const Phenotype&) = default;
};

// Reduces any fourteen genes to a phenotype; alleles outside their ranges make a value invalid.
void Genes_To_Phenotype(const disk::Genes& genes, Phenotype& phenotype);
// 'M' for body classes 5-8, 'F' for every other value.
u8 Sex_From_Phenotype(const Phenotype& phenotype);

// The pattern code (digits F B M X Y T S) of a fish of that sex, or nothing when the phenotype or
// the sex gives none.
std::optional<u32> Pattern_Code_Of(const Phenotype& phenotype, u8 sex);

// Builds the fish's pattern code and has the lookup write its sprite set and colour variant:
// 0, or -1 with the fish untouched when no code can be built.
i16 Phenotype_To_Pattern(const Phenotype& phenotype, model::Fish_Record& fish);

}  // namespace genetics
