// Until the item export is built nothing is exported: the export reports that.
#include "tank/item_export_seams.h"

bool Export_Item(i16, i16, std::string_view) {
    return false;
}
