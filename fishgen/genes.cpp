// Drawing the genes of a patterned fish from its species' weights.
#include "fishgen/genes.h"

#include "fishgen/generator_files.h"
#include "model/disk/layout_io.h"
#include "toolbox/bytes.h"
#include "toolbox/memory.h"
#include "toolbox/res/res_access.h"
#include "toolbox/res/res_file.h"

using toolbox::Add_Res_To_File;
using toolbox::Get_Handle_Size;
using toolbox::Load_Res_By_Id;
using toolbox::Mem_Handle;
using toolbox::New_Handle;
using toolbox::Release_Res;

namespace fishgen {

namespace {

// Turns a species' gene weights into a genes record. Write_Genes loads the weights through the
// current resource file, has Read_Gene_Weights check them and Generate_Genes draw from them, then
// packs the result and adds it to the fish file. The check must come before the draw, because
// choose needs a positive sum and pair_from_mean a mean of 0 to 100. Each locus gives a pair of
// alleles, and the two sets are kept apart in the record.
struct Allele_Pair {
    i16 set_a;
    i16 set_b;
};

constexpr Allele_Pair kLocus0[] = {{2, 4}, {2, 3}, {1, 4}, {1, 3}, {2, 2}, {2, 1}, {1, 1}};
// Tied to the order of the table above: entries 0 to 3, which pair a 1 or 2 with a 3 or 4, make a
// male, and the others a female. Reordering the table would change the sexes.
constexpr int kFirstFemaleChoice = 4;
constexpr Allele_Pair kLocus1And3[] = {{2, 2}, {2, 1}, {1, 1}};

// Word positions of the weight lists and mean ranges.
constexpr std::size_t kLocus0Weights = 0, kLocus1Weights = 7, kLocus2Range = 10,
                      kLocus3Weights = 12;
// A group is three lowest and highest means followed by its weight: group 1 has its ranges in
// words 22 to 27 and its weight in word 28.
constexpr std::size_t kGroupStride = 7, kGroupStart = 15, kGroupWeight = 6, kGroupCount = 3;
constexpr i16 kMaxMean = 100;

// A weighted choice: r := Random_Range(1, total), then the first weight that r does not exceed.
int choose(std::span<const i16> weights) {
    i16 total = 0;
    for (i16 w : weights) total = static_cast<i16>(total + w);
    // With weights 2, 3, 5 and a draw of 4, the first weight is passed, 2 remain, and 2 is within
    // 3, so choice 1 wins. What remains is at least 1, so a weight of 0 is not chosen.
    i16 r = Random_Range(1, total);
    for (size_t j = 0; j < weights.size(); ++j) {
        if (r <= weights[j]) return static_cast<int>(j);
        r = static_cast<i16>(r - weights[j]);
    }
    return static_cast<int>(weights.size()) - 1;  // not reached with readable weights
}

// Two alleles in 0..100 whose mean is drawn from lo..hi.
Allele_Pair pair_from_mean(i16 lo, i16 hi) {
    const i16 m = Random_Range(lo, hi);
    // The two alleles add up to twice the mean, and the bounds of the first keep the second within
    // 0 to 100: a mean of 30 draws 0 to 60, a mean of 80 draws 60 to 100.
    const auto twice = static_cast<i16>(2 * m);
    const i16 a =
        twice < 100 ? Random_Range(0, twice) : Random_Range(static_cast<i16>(twice - 100), 100);
    return {a, static_cast<i16>(twice - a)};
}

bool list_usable(std::span<const i16> weights) {
    int sum = 0;
    for (i16 w : weights) {
        if (w < 0) return false;
        sum += w;
    }
    // The upper limit matters because choose adds the weights in an i16; here the sum is an int,
    // so a list that is too large can be noticed.
    return sum >= 1 && sum <= 32767;
}

bool range_usable(const Gene_Weights& w, std::size_t at) {
    return w[at] >= 0 && w[at] <= w[at + 1] && w[at + 1] <= kMaxMean;
}

// Collects words 21, 28 and 35 into one list, since choose and list_usable need weights that lie
// side by side.
std::array<i16, kGroupCount> group_weights(const Gene_Weights& w) {
    std::array<i16, kGroupCount> out{};
    for (std::size_t g = 0; g < kGroupCount; ++g)
        out[g] = w[kGroupStart + kGroupStride * g + kGroupWeight];
    return out;
}

}  // namespace

std::optional<Gene_Weights> Read_Gene_Weights(std::span<const u8> data) {
    if (data.size() < 2 * kGeneWeightCount) return std::nullopt;
    Gene_Weights w{};
    for (std::size_t i = 0; i < kGeneWeightCount; ++i) w[i] = bytes::load_i16_le(&data[2 * i]);
    const std::span<const i16> all(w);
    const auto groups = group_weights(w);
    bool usable = list_usable(all.subspan(kLocus0Weights, 7)) &&
                  list_usable(all.subspan(kLocus1Weights, 3)) &&
                  list_usable(all.subspan(kLocus3Weights, 3)) && list_usable(groups) &&
                  range_usable(w, kLocus2Range);
    for (std::size_t g = 0; g < kGroupCount; ++g) {
        for (std::size_t r = 0; r < 3; ++r)
            usable = usable && range_usable(w, kGroupStart + kGroupStride * g + 2 * r);
    }
    return usable ? std::optional(w) : std::nullopt;
}

disk::Genes_Record Generate_Genes(const Gene_Weights& w, u8& sex) {
    const std::span<const i16> all(w);
    disk::Genes_Record record;
    auto& genes = record.genes;
    // The second allele goes seven places after the first: locus 3 fills genes 3 and 10.
    auto put = [&](std::size_t locus, Allele_Pair p) {
        genes[locus] = p.set_a;
        genes[locus + 7] = p.set_b;
    };
    const int body = choose(all.subspan(kLocus0Weights, 7));
    put(0, kLocus0[body]);
    sex = body < kFirstFemaleChoice ? 'M' : 'F';
    put(1, kLocus1And3[choose(all.subspan(kLocus1Weights, 3))]);
    put(2, pair_from_mean(w[kLocus2Range], w[kLocus2Range + 1]));
    put(3, kLocus1And3[choose(all.subspan(kLocus3Weights, 3))]);
    const auto groups = group_weights(w);
    // One group serves loci 4 to 6 together, so their ranges are not mixed between groups. For
    // group 1, locus 5 uses words 24 and 25.
    const std::size_t g = static_cast<std::size_t>(choose(groups));
    for (std::size_t locus = 4; locus <= 6; ++locus) {
        const std::size_t at = kGroupStart + kGroupStride * g + 2 * (locus - 4);
        put(locus, pair_from_mean(w[at], w[at + 1]));
    }
    // Computed last, since it covers the finished genes; a later change to a gene would need a new
    // value.
    record.check = disk::Genes_Check_Value(genes);
    return record;
}

i16 Write_Genes(i16 fish_file, i16 id, u8& sex) {
    Mem_Handle stored = nullptr;
    if (const i16 code = Load_Res_By_Id(&stored, kGeneWeightsType, kGeneWeightsId); code != 0)
        return code;
    const auto weights = Read_Gene_Weights({*stored, Get_Handle_Size(stored)});
    // The weights are already copied into an array of their own, so the loaded resource can go
    // before the result is tested.
    Release_Res(stored);
    if (!weights) return kUnusableTypeData;
    Mem_Handle record = New_Handle(disk::Genes_Record::kSize);
    if (record == nullptr) return kNoMemory;
    disk::pack_into(Generate_Genes(*weights, sex),
                    std::span<u8>(*record, disk::Genes_Record::kSize));
    const u8 no_name[1] = {0};
    const i16 code = Add_Res_To_File(record, disk::Genes_Record::kType, id, no_name, fish_file);
    if (code == 0) Release_Res(record);
    return code;
}

}  // namespace fishgen
