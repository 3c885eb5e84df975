// String-list texts through the installed source.
#include "toolbox/message_text.h"

#include "toolbox/context.h"

namespace toolbox {

void set_string_list_source(StringListSource source) {
    context().reporting.texts = std::move(source);
}

std::string string_list_item(i16 list_id, i16 item) {
    const auto& source = context().reporting.texts;
    if (!source) return {};
    return source(list_id, item).value_or(std::string());
}

}  // namespace toolbox
