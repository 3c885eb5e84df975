// Plant pictures: the size variants of a plant type built from its one picture, their default
// sizes and counts by type code, and the small records that keep these choices in the
// aquarium file ('PlPS' variant size, 'PTSN' variant count, 'PlPO' a plant's variant).
#pragma once

#include "model/item_records.h"
#include "toolbox/types.h"

namespace presentation {

// More variants than this no plant type has; a stored count above it (0 reads as 32) is cut.
constexpr i16 kMaxPlantVariants = 4;
constexpr i16 kErrNoPlantVariant = 23;

// The default number of size variants of a type code (1 for codes without one).
i16 Plant_Class_For_Type(i16 type_code);
// The default size of variant `variant` of a type code as {0, 0, height, width}; empty for codes
// and variants without one.
void Plant_Segment_Default_Size(i16 type_code, i16 variant, toolbox::Rect16& out);
// The variant a picture of that size is (0 for sizes the table does not name).
i16 Plant_Shape_For_Size(const toolbox::Rect16& rect);

// Builds the type's size-variant list from picture `picture_type` `type_code`: variant i has the
// size of 'PlPS' type_code + i, or when that is missing the default size (the picture's own size
// for codes without a default), which is then written as 'PlPS' named `name`. `count` 0 means
// the stored "all"; counts are cut to kMaxPlantVariants. A stored size that is empty or more
// than eight times the picture's in either direction is not used (the record stays). 0, 23 when
// the count is negative, or the first error (the list then empty and freed).
i16 Build_Plant(i16 type_code, i16 count, toolbox::Res_Type picture_type, model::Picture_List& list,
                const u8* name);

// Writers into the open aquarium file: 0, 18 without memory, or the resource layer's error.
i16 Write_Plant_Segment_Point(i16 id, const toolbox::Rect16& rect, const u8* name);
i16 Write_Plant_Picture_Name_Res(i16 type_code, i16 count, const u8* name);
i16 Write_Plant_Origin_Res(i16 variant, i16 plant_id);
// The 'PlPS' records of a plant type imported from an item file holding one 'PlPI' per variant;
// `plant_resource` is the handle of the given plant's 'PlPI'.
i16 Write_Plant_Segment_Res(i16 type_code, i16 plant_id, i16 count,
                            toolbox::Mem_Handle plant_resource);

}  // namespace presentation
