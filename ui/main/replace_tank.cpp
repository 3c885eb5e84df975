/*
 * Asks before an existing file is overwritten by a new aquarium. ConfirmReplaceTank has
 * ReadTankHoldings count the fish and clutches through the engine, hands the result to
 * ReplaceTankQuestion for the wording, and shows the box. Counts that could not be read do not
 * stop the question; they just make it less specific.
 */
#include "ui/main/replace_tank.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <filesystem>
#include <system_error>

#include "engine/lumarind_api.h"
#include "ui/core/engine_library.h"
#include "ui/core/form_text.h"
#include "ui/core/list_access.h"
#include "ui/core/quiet_alerts.h"

namespace ui {
namespace {

using lumarind_api::kListEgg;
using lumarind_api::kListFish;

// The import handle the engine gives a bitmap (remembered as a backdrop), which holds no items.
constexpr int32_t kPictureImport = 999;

bool IsOpenTank(const QString& path) {
    const EngineSession* session = ListSession();
    if (session == nullptr || !session->open_aquarium()) return false;
    // Comparing the files themselves finds the open tank even when its path is spelled differently
    // or goes through a link. An error, such as a missing file, gives false.
    std::error_code ec;
    return std::filesystem::equivalent(QFile::encodeName(path).toStdString(),
                                       session->aquarium_path(), ec);
}

}  // namespace

std::optional<TankHoldings> ReadTankHoldings(const QString& path) {
    // One lock over the whole reading: a busy engine gives nothing, never a count of a half turn.
    const EngineWriteLock lock;
    if (!lock.held()) return std::nullopt;
    // Source 0 is the open tank's own lists, so its file is not opened a second time as an import.
    if (IsOpenTank(path)) return TankHoldings{ListCount(0, kListFish), ListCount(0, kListEgg)};
    const QByteArray name = QFile::encodeName(path);
    int32_t source = -1;
    {
        // The alerts are silenced for the opening alone; the block ends before the counts are
        // taken.
        const QuietEngineAlerts quiet;
        source = CallEngine(&EngineApi::OpenImport, name.constData());
    }
    if (source < 1) return std::nullopt;
    std::optional<TankHoldings> holdings;
    // A picture leaves holdings empty, so the user gets the question without counts rather than "0
    // fish". Its handle is still closed below, like that of a tank.
    if (source != kPictureImport)
        holdings = {ListCount(source, kListFish), ListCount(source, kListEgg)};
    CallEngine(&EngineApi::CloseImport, source);
    return holdings;
}

QString ReplaceTankQuestion(const QString& path, const std::optional<TankHoldings>& holdings) {
    const QString name = QFileInfo(path).fileName();
    if (!holdings) {
        return QCoreApplication::translate(
                   "ui::ReplaceTank",
                   "「%1」は既にあります。新しい水槽で置き換えると、その中身はすべて失われ、"
                   "元に戻せません。\n置き換えますか？")
            .arg(name);
    }
    return QCoreApplication::translate(
               "ui::ReplaceTank",
               "「%1」には魚 %2 匹と卵 %3 組がいます。新しい水槽で置き換えると、"
               "このファイルとその魚と卵はすべて失われ、元に戻せません。\n置き換えますか？")
        .arg(name)
        .arg(holdings->fish)
        .arg(holdings->clutches);
}

bool ConfirmReplaceTank(QWidget* owner, const QString& path) {
    QMessageBox box(QMessageBox::Warning,
                    QCoreApplication::translate("ui::ReplaceTank", "水槽名をつけてください"),
                    ReplaceTankQuestion(path, ReadTankHoldings(path)),
                    QMessageBox::Yes | QMessageBox::No, owner);
    box.setDefaultButton(QMessageBox::No);
    // Escape or the window's close button therefore keeps the file, as No does.
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

}  // namespace ui
