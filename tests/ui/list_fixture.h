// The fake engine for the dialogs' tests: its session registered for the list access, items with
// their names and IDs, single details, and what the program wrote back, all in Unicode.
#pragma once

#include <QString>
#include <memory>
#include <utility>
#include <vector>

#include "platform/cp932.h"
#include "tests/ui/fake_engine.h"
#include "ui/core/list_access.h"

namespace list_fixture {

// A new fake engine session, registered for the list access while this lives (a test keeps one
// from init() to cleanup()).
class ListSession {
  public:
    ListSession() : session_(fake_engine::Session()) { ui::SetListSession(session_.get()); }
    ~ListSession() { ui::SetListSession(nullptr); }
    ListSession(const ListSession&) = delete;
    ListSession& operator=(const ListSession&) = delete;

    ui::EngineSession* get() const { return session_.get(); }

  private:
    std::unique_ptr<ui::EngineSession> session_;
};

inline void Put(int32_t kind, int32_t index, int32_t detail, const QString& text) {
    fake_engine::Details()[{0, kind, index, detail}] =
        plat::utf8_to_cp932(text.toStdString()).value();
}

// The colour the fake engine draws the display picture of item `index` of `kind` in.
inline uint32_t PictureColour(int32_t kind, int32_t index) {
    return 0xFF000000u | static_cast<uint32_t>(kind & 0xFF) << 16 |
           static_cast<uint32_t>(index & 0xFF) << 8 | 0x5Au;
}

// The items of `kind`, in order: their names (detail 100), IDs (detail 102) and pictures.
inline void PutItems(int32_t kind, const std::vector<std::pair<QString, QString>>& items) {
    fake_engine::Counts()[{0, kind}] = static_cast<int32_t>(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        const auto index = static_cast<int32_t>(i);
        Put(kind, index, lumarind_api::kDetailName, items[i].first);
        Put(kind, index, lumarind_api::kDetailId, items[i].second);
        fake_engine::Pictures()[{0, kind, index, lumarind_api::kPictureDisplay}] =
            PictureColour(kind, index);
    }
}

// Whether `view` shows the display picture of item `index` of `kind`.
template <class View>
bool ShowsPicture(View* view, int32_t kind, int32_t index) {
    return view->picture().pixel(1, 1) == PictureColour(kind, index);
}

// Takes item `index` out of `kind`: the later ones move up, as the engine's lists do.
inline void RemoveItem(int32_t kind, int32_t index) {
    auto& details = fake_engine::Details();
    const int32_t count = fake_engine::Counts()[{0, kind}];
    std::map<fake_engine::Address, std::string> kept;
    for (const auto& [at, text] : details) {
        auto [source, k, i, detail] = at;
        if (source != 0 || k != kind) {
            kept[at] = text;
        } else if (i != index) {
            kept[{source, k, i > index ? i - 1 : i, detail}] = text;
        }
    }
    details = kept;
    fake_engine::Counts()[{0, kind}] = count - 1;
}

inline QString Stored(int32_t kind, int32_t index, int32_t detail) {
    const auto found = fake_engine::Details().find({0, kind, index, detail});
    if (found == fake_engine::Details().end()) return QString();
    return QString::fromStdString(plat::cp932_to_utf8_lossy(found->second));
}

}  // namespace list_fixture
