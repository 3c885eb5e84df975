// The genes check value and its test.
#include "model/disk/genes_record.h"

#include <span>

#include "model/disk/layout_io.h"

using toolbox::Get_Handle_Size;
using toolbox::Mem_Handle;

namespace disk {

namespace {

constexpr std::array<u32, kGeneCount> kGeneWeights = {
    0x9E3779B1u, 0x85EBCA77u, 0xC2B2AE3Du, 0x27D4EB2Fu, 0x165667B1u, 0xD3A2646Bu, 0xFD7046C5u,
    0xB55A4F09u, 0x6A09E667u, 0xBB67AE85u, 0x3C6EF373u, 0xA54FF53Bu, 0x510E527Fu, 0x9B05688Du};
constexpr u32 kCheckAddend = 0x4C756D61u;

}  // namespace

// Starting from the addend keeps all-zero genes from giving 0, so a record of nothing but zero
// bytes fails the check.
u32 Genes_Check_Value(const Genes& genes) {
    u32 sum = kCheckAddend;
    // Entry i of the weights goes with gene i; a gene of -1 widens to 0xFFFFFFFF and so subtracts
    // its weight.
    for (std::size_t i = 0; i < kGeneCount; ++i)
        sum += static_cast<u32>(static_cast<i32>(genes[i])) * kGeneWeights[i];
    return sum;
}

i16 Check_Genes_Record(Mem_Handle genes) {
    // The null tests must come before the size query, and the size test before the 32-byte span
    // that relies on it.
    if (genes == nullptr || *genes == nullptr || Get_Handle_Size(genes) < disk::Genes_Record::kSize)
        return disk::kGenesCheckFailed;
    const auto record =
        disk::unpack<disk::Genes_Record>(std::span<const u8>(*genes, disk::Genes_Record::kSize));
    return record && record->check == disk::Genes_Check_Value(record->genes)
               ? 0
               : disk::kGenesCheckFailed;
}

}  // namespace disk
