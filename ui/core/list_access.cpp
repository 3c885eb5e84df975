/*
 * Carries list reads, writes, counts and pictures to the engine through one session pointer set by
 * SetListSession. Without a session, reads give an empty text, counts give 0 and writes give
 * false. Searches are built on the same calls, one text read per item, so an index found is good
 * only while the list stays unchanged; SetListTextLocked therefore searches and writes under one
 * EngineWriteLock.
 */
#include "ui/core/list_access.h"

#include <array>

#include "engine/lumarind_api.h"
#include "platform/cp932.h"
#include "ui/core/engine_library.h"
#include "ui/core/form_numbers.h"
#include "ui/core/form_text.h"

namespace ui {
namespace {

// Borrowed, not owned: the session must stay alive until another one or nullptr is set.
const EngineSession* g_session = nullptr;

int32_t FindItem(int32_t source, const QString& text, int32_t kind, int32_t detail) {
    const int32_t count = ListCount(source, kind);
    int32_t i = 0;
    while (i < count && GetListText(source, kind, i, detail) != text) ++i;
    // Counted again: the list may have changed while it was searched.
    return i < ListCount(source, kind) ? i : -1;
}

}  // namespace

// The session is remembered so that the release goes to the engine that gave the lock, even if
// SetListSession is called in between.
EngineWriteLock::EngineWriteLock() : session_(g_session) {
    if (session_ == nullptr) return;
    lumarind_api::Lock_Fn* take = session_->api().LMGetSignalObject;
    held_ = take != nullptr && take() != 0;
}

EngineWriteLock::~EngineWriteLock() {
    if (!held_) return;
    if (lumarind_api::Lock_Fn* release = session_->api().LMReleaseSignalObject) release();
}

void SetListSession(const EngineSession* session) {
    g_session = session;
}

const EngineSession* ListSession() {
    return g_session;
}

QString GetListText(int32_t source, int32_t kind, int32_t index, int32_t detail) {
    if (g_session == nullptr) return QString();
    std::array<char, lumarind_api::kListTextSize> buffer{};
    // The null text pointer marks a read; SetListText passes a real pointer even for an empty
    // text. The buffer starts zeroed, so an engine that writes nothing yields an empty text.
    g_session->call(&EngineApi::List, source, kind, index, detail,
                    static_cast<const char*>(nullptr), buffer.data());
    const std::string text = TrimNul(std::string_view(buffer.data(), buffer.size()), buffer.size());
    return QString::fromStdString(plat::cp932_to_utf8_lossy(text));
}

bool SetListText(int32_t source, int32_t kind, int32_t index, int32_t detail, const QString& text) {
    if (g_session == nullptr) return false;
    const auto cp932 = plat::utf8_to_cp932(text.toStdString());
    if (!cp932) return false;
    std::array<char, lumarind_api::kListTextSize> buffer{};
    return g_session->call(&EngineApi::List, source, kind, index, detail, cp932->c_str(),
                           buffer.data()) != 0;
}

int32_t ListCount(int32_t source, int32_t kind) {
    return g_session != nullptr ? g_session->call(&EngineApi::ListCount, source, kind) : 0;
}

int32_t FindListItem(const QString& text, int32_t kind, int32_t detail) {
    return FindItem(0, text, kind, detail);
}

bool SetListTextLocked(int32_t source, int32_t kind, const QString& id, int32_t detail,
                       const QString& text) {
    // Locked before the search: an index found earlier could belong to another item by the time of
    // the write.
    const EngineWriteLock lock;
    if (!lock.held()) return false;
    const int32_t index = FindItem(source, id, kind, lumarind_api::kDetailId);
    return index >= 0 && SetListText(source, kind, index, detail, text);
}

bool DrawListPicture(int32_t source, int32_t kind, int32_t index, int32_t picture_kind,
                     QImage& image) {
    if (g_session == nullptr || image.isNull()) return false;
    // The engine receives the pixels as 32-bit values along with the row length in bytes, so
    // another format is converted first, and the caller's image keeps the new format.
    if (image.format() != QImage::Format_RGB32) image = image.convertToFormat(QImage::Format_RGB32);
    return g_session->call(&EngineApi::ListPicture, source, kind, index, picture_kind,
                           reinterpret_cast<uint32_t*>(image.bits()), image.width(), image.height(),
                           static_cast<int32_t>(image.bytesPerLine())) != 0;
}

QSize OpenTankSize(QSize screen) {
    const auto side = [](int32_t detail, int screen_side) {
        const int pixels =
            RoundHalfEven(LeadingNumber(GetListText(0, lumarind_api::kListTank, 0, detail)));
        // A missing or unreadable detail reads as 0 and takes the fallback: a screen 1920 wide
        // gives 1344.
        return pixels > 0 ? pixels : RoundHalfEven(screen_side * 0.7);
    };
    return {side(kDetailTankWidthPixels, screen.width()),
            side(kDetailTankHeightPixels, screen.height())};
}

bool SoundAvailable() {
    return GetListText(0, lumarind_api::kListTank, 0, kDetailSound) == "ON";
}

}  // namespace ui
