// String-list texts through the installed source or the resource-file manager.
#include "toolbox/message_text.h"

#include "toolbox/context.h"
#include "toolbox/pstring.h"
#include "toolbox/res/res_file.h"

namespace toolbox {

std::optional<std::string> StringListSource::item(i16 list_id, i16 item) {
    u8 text[kPStringBufferSize] = {};
    // The buffer starts zeroed, so if nothing is written the length byte reads 0 and the result is
    // an empty string, not nullopt.
    Get_Res_String(text, list_id, item);
    return std::string(pstring_view(text));
}

void set_string_list_source(StringListSource* source) {
    // Only the pointer is kept; nothing here deletes the source.
    context().reporting.texts = source;
}

std::string string_list_item(i16 list_id, i16 item) {
    // Built on the first call and shared by later ones.
    static StringListSource resource_files;
    StringListSource* source = context().reporting.texts;
    return (source != nullptr ? source : &resource_files)
        ->item(list_id, item)
        .value_or(std::string());
}

}  // namespace toolbox
