// String-list texts through the installed source or the resource-file manager.
#include "toolbox/message_text.h"

#include "toolbox/context.h"
#include "toolbox/pstring.h"
#include "toolbox/res/res_file.h"

namespace toolbox {

void set_string_list_source(StringListSource source) {
    context().reporting.texts = std::move(source);
}

std::string string_list_item(i16 list_id, i16 item) {
    const auto& source = context().reporting.texts;
    if (source) return source(list_id, item).value_or(std::string());
    u8 text[kPStringBufferSize] = {};
    Get_Res_String(text, list_id, item);
    return std::string(pstring_view(text));
}

}  // namespace toolbox
