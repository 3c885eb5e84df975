// Copying a fish's or a clutch's resources between resource files.
#include "tank/item_copy.h"

#include <initializer_list>

#include "model/item_removal.h"
#include "toolbox/host_services.h"
#include "toolbox/res/res_access.h"

namespace {

// Both public functions pass their type lists to one helper, which copies resource by resource and
// does not undo anything when it stops early. Cleaning the destination is therefore left to the
// callers, each with its own family's removal routine.
constexpr i16 kCopyStage = 0;

// Copies the required types, stopping at the first failure, then the optional ones whatever they
// give; the progress is reported between resources.
i16 copy_family(i16 source_id, i16 destination_id, i16 source, i16 destination,
                std::initializer_list<Res_Type> required,
                std::initializer_list<Res_Type> optional) {
    for (Res_Type type : required) {
        if (const i16 e = Copy_Res_By_Id_As(source_id, destination_id, type, source, destination);
            e != 0) {
            return e;
        }
        Report_Progress(kCopyStage);
    }
    for (Res_Type type : optional) {
        // The result is dropped on purpose: if 'M6Wk' fails, 'FsI2' and 'FsI3' are still tried and
        // the copy counts as a success.
        Copy_Res_By_Id_As(source_id, destination_id, type, source, destination);
        Report_Progress(kCopyStage);
    }
    return 0;
}

}  // namespace

i16 Copy_Fish_Resources(i16 source_id, i16 destination_id, i16 source, i16 destination) {
    const i16 e = copy_family(source_id, destination_id, source, destination,
                              {Four_CC("FshI"), Four_CC("FshH")},
                              {Four_CC("M6Wk"), Four_CC("FsI2"), Four_CC("FsI3")});
    // The removal gets only the id and the file, not a list of what was copied, so the destination
    // id should be unused there beforehand.
    if (e != 0) Remove_Fish_Resources(static_cast<u16>(destination_id), destination);
    return e;
}

i16 Copy_Egg_Resources(i16 source_id, i16 destination_id, i16 source, i16 destination) {
    const i16 e =
        copy_family(source_id, destination_id, source, destination,
                    {Four_CC("EggI"), Four_CC("EggH"), Four_CC("EGPP")}, {Four_CC("EgI2")});
    if (e != 0) {
        Remove_Egg_Resources(static_cast<u16>(destination_id), destination);
        return e;
    }
    // Reached only once the required types are across, so a failed copy leaves 'EgI3' in the
    // source.
    Remove_Res_By_Id_No_Update(source_id, Four_CC("EgI3"), source);
    return 0;
}
