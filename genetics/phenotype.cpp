/*
 * Turns a fish's fourteen genes into a sprite set and colour variant. The genes are first reduced
 * to a Phenotype of small classes and means, in which an unusable pair leaves a marker (0 or -1)
 * instead of failing. Pattern_Code_Of then builds a seven-digit decimal number from those values
 * and gives up at the first marker it needs. Phenotype_To_Pattern passes that number to the lookup
 * and takes the sex from the fish record, so fish.sex must be set before it is called.
 */
#include "genetics/phenotype.h"

#include "genetics/pattern_lookup.h"

using model::Fish_Record;

namespace genetics {

namespace {

constexpr i16 kInvalidMean = -1;

// Body class by locus-0 alleles 1-4 (rows set A, columns set B).
constexpr std::array<std::array<i16, 4>, 4> kBodyClass{{
    {9, 10, 5, 7},
    {10, 10, 6, 8},
    {5, 6, 0, 0},
    {7, 8, 0, 0},
}};

i16 body_class(i16 a, i16 b) {
    // The range check must come before the table is indexed with allele - 1. The table is
    // symmetric, so (1, 3) and (3, 1) both give 5.
    if (a < 1 || a > 4 || b < 1 || b > 4) return 0;
    return kBodyClass[static_cast<size_t>(a - 1)][static_cast<size_t>(b - 1)];
}

// 1 for (1, 1); `mixed` for (1, 2), (2, 1); `high` for (2, 2); 0 otherwise.
i16 two_allele_value(i16 a, i16 b, i16 both_one, i16 mixed, i16 both_two) {
    if (a == 1 && b == 1) return both_one;
    if ((a == 1 && b == 2) || (a == 2 && b == 1)) return mixed;
    if (a == 2 && b == 2) return both_two;
    return 0;
}

i16 colour_mean(i16 a, i16 b) {
    if (a < 0 || a > 100 || b < 0 || b > 100) return kInvalidMean;
    // The half is dropped: 25 and 26 give 25, which is still band 0.
    return static_cast<i16>((a + b) / 2);
}

// 0-25, 26-50, 51-75, 76-100 give bands 0-3; anything else none.
std::optional<u32> band(i16 mean) {
    if (mean < 0 || mean > 100) return std::nullopt;
    if (mean <= 25) return 0;
    if (mean <= 50) return 1;
    if (mean <= 75) return 2;
    return 3;
}

}  // namespace

void Genes_To_Phenotype(const disk::Genes& g, Phenotype& p) {
    // Genes 0-6 are one set and 7-13 the other, so locus n pairs g[n] with g[n + 7].
    p.body_class = body_class(g[0], g[7]);
    p.pattern_flag = two_allele_value(g[1], g[8], 1, 2, 2);
    p.mean2 = colour_mean(g[2], g[9]);
    p.pattern_kind = two_allele_value(g[3], g[10], 3, 4, 5);
    p.mean4 = colour_mean(g[4], g[11]);
    p.mean5 = colour_mean(g[5], g[12]);
    p.mean6 = colour_mean(g[6], g[13]);
}

u8 Sex_From_Phenotype(const Phenotype& p) {
    // An invalid class 0 also comes out as 'F'; Pattern_Code_Of then refuses it, since a female
    // needs class 9 or 10.
    return p.body_class >= 5 && p.body_class <= 8 ? 'M' : 'F';
}

// Each digit is added at its own decimal place. For a male of class 6 with flag 2, means 30, 60,
// 10 and 80 and kind 4, the sum is 200,000 + 30,000 + 2,000 + 200 + 0 + 3 = 232,203.
std::optional<u32> Pattern_Code_Of(const Phenotype& p, u8 sex) {
    u32 code = 0;
    if (p.pattern_flag == 1) {
        code += 1'000'000;
    } else if (p.pattern_flag != 2) {
        return std::nullopt;
    }
    if (sex == 'M') {
        // Class 6 gives body digit 2 and class 7 body digit 1.
        switch (p.body_class) {
            case 5:
                break;
            case 6:
                code += 200'000;
                break;
            case 7:
                code += 100'000;
                break;
            case 8:
                code += 300'000;
                break;
            default:
                return std::nullopt;
        }
    } else if (sex == 'F') {
        if (p.body_class == 9) {
            code += 400'000;
        } else if (p.body_class == 10) {
            code += 500'000;
        } else {
            return std::nullopt;
        }
    } else {
        return std::nullopt;
    }
    // The band digit of locus 2 runs 0, 3, 2, 1 over the bands.
    constexpr std::array<u32, 4> kBandDigit{0, 3, 2, 1};
    const auto m = band(p.mean2);
    if (!m) return std::nullopt;
    code += kBandDigit[*m] * 10'000;
    // Kind 3 sets only Y, 5 only X, and 4 both from the same band, so X and Y are equal or one is
    // 0, as the lookup's explicit entries require. With kind 0 both stay 0 and mean4 is not
    // checked.
    const bool x_digit = p.pattern_kind == 4 || p.pattern_kind == 5;
    const bool y_digit = p.pattern_kind == 3 || p.pattern_kind == 4;
    if (x_digit || y_digit) {
        const auto h = band(p.mean4);
        if (!h) return std::nullopt;
        if (x_digit) code += *h * 1'000;
        if (y_digit) code += *h * 100;
    }
    const auto t = band(p.mean5);
    if (!t) return std::nullopt;
    code += *t * 10;
    const auto s = band(p.mean6);
    if (!s) return std::nullopt;
    return code + *s;
}

i16 Phenotype_To_Pattern(const Phenotype& p, Fish_Record& fish) {
    const auto code = Pattern_Code_Of(p, fish.sex);
    if (!code) return -1;
    u16 set = 0;
    u16 variant = 0;
    const i16 status = Lookup_Phenotype_Code(*code, set, variant);
    fish.sprite_set = static_cast<i16>(set);
    // kNoColourVariant (0xFFFF) becomes -1 in the signed value.
    fish.colour_variant = static_cast<i16>(variant);
    return status;
}

}  // namespace genetics
