// Reading and writing the engine's lists: one detail of one item as text, addressed by source
// (0 the open aquarium, n an import file), list kind, item index and detail code. The engine
// speaks code page 932; the program's side is Unicode.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <cstdint>

#include "engine/lumarind_api.h"
#include "ui/core/engine_library.h"

namespace ui {

// The details the main window and the toolbar read and write, as the engine names them.
using lumarind_api::kDetailAddAmount;
using lumarind_api::kDetailLamp;
using lumarind_api::kDetailSound;
using lumarind_api::kDetailTankHeightPixels;
using lumarind_api::kDetailTankWidthPixels;

// The registration every list access goes through (nullptr: none, every access fails).
void SetListSession(const EngineSession* session);
const EngineSession* ListSession();

// Calls the engine export `fn` with the aquarium handle and `args` through that registration; 0
// (a failure) without one.
template <class F, class... Args>
int32_t CallEngine(F* EngineApi::*fn, Args... args) {
    const EngineSession* session = ListSession();
    return session != nullptr ? session->call(fn, args...) : 0;
}

// Calls the export `fn` that takes no aquarium handle with `args`; 0 (a failure) without a
// registration.
template <class F, class... Args>
int32_t CallEngineWithoutAquarium(F* EngineApi::*fn, Args... args) {
    const EngineSession* session = ListSession();
    F* routine = session != nullptr ? session->api().*fn : nullptr;
    return routine != nullptr ? routine(args...) : 0;
}

// One detail as text; empty when the engine leaves nothing.
QString GetListText(int32_t source, int32_t kind, int32_t index, int32_t detail);
// Writes one detail (an empty text is written as empty, never turned into a read): true when the
// engine took it. Text that code page 932 cannot hold is not sent and gives false.
bool SetListText(int32_t source, int32_t kind, int32_t index, int32_t detail, const QString& text);
// The number of items of a kind (0 without an engine or while it is busy).
int32_t ListCount(int32_t source, int32_t kind);
// The index of the first item of the open aquarium whose detail equals `text` exactly, or -1.
int32_t FindListItem(const QString& text, int32_t kind, int32_t detail);
// Holds the engine's write lock while it lives, when the engine gave it (it waits 1 ms for a
// running turn), so that several writes happen without a turn between them.
class EngineWriteLock {
  public:
    EngineWriteLock();
    ~EngineWriteLock();
    EngineWriteLock(const EngineWriteLock&) = delete;
    EngineWriteLock& operator=(const EngineWriteLock&) = delete;
    bool held() const { return held_; }

  private:
    const EngineSession* session_;
    bool held_ = false;
};

// Finds the item whose ID is `id` and writes its detail, both under the engine's write lock so
// that no turn runs between them: false when the lock was refused, no item has that ID or the
// write failed.
bool SetListTextLocked(int32_t source, int32_t kind, const QString& id, int32_t detail,
                       const QString& text);

// Draws the picture of kind `picture_kind` (kPictureDisplay ...) of the item that GetListText
// would address over the whole of `image` (32-bit RGB): true when the item's own picture was
// drawn, false when the engine drew its default picture or nothing (no engine, engine busy).
bool DrawListPicture(int32_t source, int32_t kind, int32_t index, int32_t picture_kind,
                     QImage& image);

// The open tank's size in pixels (details 302 and 303); a side that cannot be read (no aquarium,
// 0) is 70 % of `screen`'s.
QSize OpenTankSize(QSize screen);
// Whether the open tank can play sound (its detail 518 reads "ON").
bool SoundAvailable();

}  // namespace ui
