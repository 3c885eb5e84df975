// The genetics' entry points for loading and importing patterned fish and clutches.
#pragma once

#include "genetics/apply_genes.h"
#include "genetics/genes_records.h"

inline i16 Apply_Fish_Genes(Fish_Record& fish) {
    return Apply_Fish_Genes(fish.id, fish);
}
