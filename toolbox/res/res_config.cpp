// The two configurations of the resource-file manager.
#include "toolbox/res/res_config.h"

namespace toolbox {

namespace {

// Must outlive the configuration built from it: picture_types is a span, which points at this
// array and copies nothing.
constexpr Res_Type kEnginePictureTypes[] = {
    Four_CC("ACDP"), Four_CC("ACPC"), Four_CC("BADP"), Four_CC("BAPC"), Four_CC("DRDP"),
    Four_CC("EGDP"), Four_CC("EGPC"), Four_CC("EGPP"), Four_CC("EvDP"), Four_CC("FADP"),
    Four_CC("FAPC"), Four_CC("FBDP"), Four_CC("FBPC"), Four_CC("FDDP"), Four_CC("FDPC"),
    Four_CC("FODP"), Four_CC("FOPC"), Four_CC("PICT"), Four_CC("PLDP"), Four_CC("PLPC")};

constexpr Res_Type kSmallLibraryPictureTypes[] = {
    Four_CC("ACDP"), Four_CC("ACPC"), Four_CC("BADP"), Four_CC("BAPC"), Four_CC("DRDP"),
    Four_CC("EGDP"), Four_CC("EGPC"), Four_CC("EGPP"), Four_CC("EvDP"), Four_CC("FADP"),
    Four_CC("FAPC"), Four_CC("FBDP"), Four_CC("FBPC"), Four_CC("FDDP"), Four_CC("FDPC"),
    Four_CC("PICT"), Four_CC("PLDP"), Four_CC("PLPC")};

}  // namespace

const ResConfig kEngineResConfig{kEnginePictureTypes, 10};
// The two biases part only near a whole multiple of 78: a 122-byte map of one type gives (122 -
// 26) / 78 = 1 reference here, and (122 - 10) / 78 = 1 with 10.
const ResConfig kSmallLibraryResConfig{kSmallLibraryPictureTypes, 26};

}  // namespace toolbox
