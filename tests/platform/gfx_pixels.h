// Pixel tables for golden tests: one string per row, '.' is 255 and a digit its own index.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/gfx/surface.h"

namespace gfx_test {

// Tests draw a surface from text rows with paint and check one against text rows with pixels_are.
// Both read the characters through index_of, so a table means the same in either. On a mismatch
// the whole surface is added to the message through dump.
inline uint8_t index_of(char c) {
    return c == '.' ? 255 : static_cast<uint8_t>(c - '0');
}
// Indexes 10 to 254 all print as '#', which index_of does not turn back: '#' - '0' is -13, stored
// as 243.
inline char char_of(uint8_t v) {
    return v == 255 ? '.' : (v < 10 ? static_cast<char>('0' + v) : '#');
}

// Rows may differ in length and must fit the surface; cells they don't cover keep their value.
inline void paint(const plat::Surface& s, const std::vector<std::string>& rows) {
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < rows[y].size(); ++x)
            s.at(static_cast<int>(x), static_cast<int>(y)) = index_of(rows[y][x]);
}

inline std::string dump(const plat::Surface& s) {
    std::ostringstream out;
    for (int y = 0; y < s.height(); ++y) {
        for (int x = 0; x < s.width(); ++x) out << char_of(s.at(x, y));
        out << '\n';
    }
    return out.str();
}

// Compares cell by cell and names the first differing cell.
inline ::testing::AssertionResult pixels_are(const plat::Surface& s,
                                             const std::vector<std::string>& rows) {
    // Only cells the rows cover are compared, so an empty table matches any surface.
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < rows[y].size(); ++x) {
            const uint8_t got = s.at(static_cast<int>(x), static_cast<int>(y));
            if (got != index_of(rows[y][x]))
                return ::testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << ") is " << int(got) << ", expected "
                       << int(index_of(rows[y][x])) << "\n"
                       << dump(s);
        }
    return ::testing::AssertionSuccess();
}

}  // namespace gfx_test
