#include "simulation/breeding/genes_services.h"

namespace {

const GenesServices* g_genes = nullptr;

}  // namespace

void Set_Genes_Services(const GenesServices* services) {
    g_genes = services;
}

const GenesServices* genes_services() {
    return g_genes;
}

bool Breeds_With_Genes(i16 species) {
    return g_genes != nullptr && g_genes->has_genes != nullptr && g_genes->has_genes(species);
}
