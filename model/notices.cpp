// Change notices through the host's service.
#include "model/notices.h"

#include "model/world.h"

void Post_Change_Notice(u16 change_code, const std::string& text) {
    const World& w = world();
    if (w.run.Catch_Up_Flag || !w.services.post_change_notice) return;
    w.services.post_change_notice(change_code, text);
}
