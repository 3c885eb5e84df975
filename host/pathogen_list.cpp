// Kind 8, the pathogens the open aquarium knows: names and the pages of their descriptions.
#include "engine/lumarind_api.h"
#include "host/list_headers.h"
#include "host/list_kinds.h"
#include "host/list_texts.h"
#include "model/world.h"
#include "toolbox/errors.h"

using toolbox::Report_Error;

using model::kSicknessSlots;
using model::World;
using model::world;

namespace host {

// Answers one detail of one known pathogen. The world's table only turns the index into a resource
// id; the texts come from the header loaded anew on every call, with an alert when that fails.
// Page texts have a run of consecutive codes, tested before the switch over the single details.
i32 List_Sickness_Get(i32 index, i32 code, std::string& out) {
    const World& w = world();
    // The second limit keeps the index inside the table even if the count is larger than its
    // slots.
    if (index < 0 || index >= w.sickness_count || index >= kSicknessSlots) return 0;
    const u16 id = w.sicknesses[index].id;
    PagedHeader header;
    if (const i16 e =
            Load_Header(disk::PagedHeaderDisk::kSicknessType, static_cast<i16>(id), header);
        e != 0) {
        Report_Error(kAlertSicknessHeader, e, 0);
        return 0;
    }
    using namespace lumarind_api;
    if (code >= kDetailFirstPage && code <= kDetailFirstPage + disk::kMaxHeaderPages - 1) {
        const size_t page = static_cast<size_t>(code - kDetailFirstPage);
        // kDetailFirstPage + 2 asks for the third page; a header with two pages answers 0.
        if (page >= header.pages.size()) return 0;
        out = disk::text_of(header.pages[page].text);
        return 1;
    }
    switch (code) {
        case kDetailName:
            out = header.head.name.view();
            return 1;
        case kDetailId:
            out = Format_Item_Id(id, kListPathogen);
            return 1;
        case kDetailScientificName:
            out = header.head.second_name.view();
            return 1;
        case kDetailDescriptionHeadings:
            if (header.pages.empty()) return 0;
            out.clear();
            for (size_t i = 0; i < header.pages.size(); ++i) {
                // The bar stands only between titles, so two pages give "A|B".
                if (i > 0) out += '|';
                out += header.pages[i].title.view();
            }
            return 1;
        default:
            return 0;
    }
}

}  // namespace host
