// The stored forms of generated pictures: BMP file images of 8-bit pictures, frame sets of
// run-length packed sprites in the second colour order, move tables; and their decoding for the
// contact sheet.
#pragma once

#include <vector>

#include "tools/contentgen/surface.h"

namespace contentgen {

// One sequence of frames of a frame set ('ELRA', 'ELRB'), engine palette indices.
using Sequence = std::vector<Indexed>;

// The BMP file image of an 8-bit picture with the engine palette.
std::vector<u8> bmp_image(const Indexed& picture);
// A quantised surface as stored.
std::vector<u8> picture_image(const Surface& s);

// Appends the run stream of one frame to `out`: colour bytes row after row; runs of three or more
// equal bytes are repeated runs, the rest literal runs; a zero count ends it. Returns the runs.
int pack_runs(const std::vector<u8>& pixels, std::vector<u8>& out);

// A frame set: per sequence its frames, each packed in the second colour order.
std::vector<u8> frame_set_bytes(const std::vector<Sequence>& sequences);
// A move table ('AMV#', 'BMV#') of 64 entries: entry i shows frame `frames[i % size]`.
std::vector<u8> move_table_bytes(const std::vector<int>& cycle);

// Decoders of the two forms (engine palette indices); empty on bytes they cannot read.
Indexed decode_bmp_image(const std::vector<u8>& image);
std::vector<Sequence> decode_frame_set(const std::vector<u8>& bytes);

}  // namespace contentgen
