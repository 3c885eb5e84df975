// The growth-stage frame files of the arowana (species 3400): for each of its six stages the
// fourteen picture lists the engine loads from "aw1.rez" .. "aw4bd.rez", drawn from the species'
// fish recipe (the young model for stages 1-3, the adult for 4-6) at the stage's frame size.
#pragma once

#include <vector>

#include "tools/contentgen/content_source.h"
#include "tools/contentgen/item_families.h"

namespace contentgen {

// The fourteen files, named as the engine opens them from its folder.
std::vector<ItemFile> growth_stage_files(const Content& content);
// The file of a stage's pictures: a young stage's all lie in one; a grown stage's are spread over
// several, part 0 its pause and swim frames, 1 its turns and float, 2 its chase, swallow and
// hunting turn frames, 3 (stage 6) its poses. A file no stage uses stays empty.
const char* growth_stage_file_of(int stage, int part);

}  // namespace contentgen
