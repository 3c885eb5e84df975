/*
 * Keeps the genes services in use, with a built-in default standing in whenever null is installed.
 */
#include "simulation/breeding/genes_services.h"

namespace sim {

namespace {

GenesServices g_no_genes;
GenesServices* g_genes = &g_no_genes;

}  // namespace

void Set_Genes_Services(GenesServices* services) {
    g_genes = services != nullptr ? services : &g_no_genes;
}

GenesServices& genes_services() {
    return *g_genes;
}

}  // namespace sim
