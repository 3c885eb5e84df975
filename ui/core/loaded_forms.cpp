/*
 * Keeps a registry of the forms alive and uses it to find, refill and close them, and also places
 * and shows their windows. LoadedForm's constructor and destructor add and remove the entries, so
 * the registry stands in load order: refreshing and closing walk it from the newest,
 * BringFormForward from the oldest. Refilling or closing one form may destroy others, so those
 * loops run over guarded copies and check each widget before using it. Placement depends on the
 * main windows handed to SetMainForms.
 */
#include "ui/core/loaded_forms.h"

#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <algorithm>
#include <array>
#include <string_view>

#include "ui/core/form_text.h"
#include "ui/core/twips.h"

namespace ui {
namespace {

// Holds plain pointers it does not own; an entry is valid because the form's destructor removes
// it.
std::vector<LoadedForm*>& Forms() {
    static std::vector<LoadedForm*> forms;
    return forms;
}

MainForms g_main_forms;
// Goes up with each form constructed and never down, so it tells how many were loaded so far, not
// how many are open.
int g_forms_loaded = 0;

// A row of the refresh table: forms of that name, or the list form with that Tag.
struct RefreshTarget {
    // Both views point at string literals in the table, which live as long as the program; each
    // target fills one of the two and leaves the other empty.
    std::string_view name;
    std::string_view tag;  // non-empty: match the list form by its Tag instead of its name
};

struct RefreshRow {
    int code;
    bool one;  // only the most recently loaded match
    std::vector<RefreshTarget> targets;
};

const std::vector<RefreshRow>& RefreshTable() {
    static const std::vector<RefreshRow> table = {
        {2700,
         false,
         {{"frmFishPersonalInfo", {}},
          {"frmFishPersonalNote", {}},
          {"frmFamilyTree", {}},
          {"frmFishType", {}},
          {{}, "frmFishPersonalList"}}},
        {2701, true, {{"frmFishType", {}}, {{}, "frmFishPersonalList"}}},
        {2702,
         false,
         {{"frmEggPersonalInfo", {}},
          {"frmFishPersonalNote", {}},
          {"frmEggParentInfo", {}},
          {"frmFishType", {}},
          {{}, "frmEggPersonalList"}}},
        {2703, true, {{"frmFishType", {}}, {{}, "frmEggPersonalList"}}},
        {2704,
         false,
         {{"frmPlantPersonal", {}}, {"frmPlantPersonalList", {}}, {"frmPlantType", {}}}},
        {2705, false, {{"frmPlantPersonalList", {}}, {"frmPlantType", {}}}},
        {2706, false, {{"frmAccInfo", {}}, {"frmAccList", {}}}},
        {2707, false, {{"frmAccList", {}}}},
        {2708,
         false,
         {{"frmChangeWater", {}},
          {"frmFilterSetup", {}},
          {"frmHeaterSetup", {}},
          {"frmWaterInfo", {}}}},
        {2709, false, {{"frmFoodTimer", {}}, {"frmLightSetup", {}}, {"frmLightTimer", {}}}},
        {2710, false, {{"frmFoodSetup", {}}}},
        {2711, false, {{"frmDrugSetup", {}}}},
        {2712, false, {{"frmToolBar", {}}}},
    };
    return table;
}

bool Matches(const LoadedForm& form, const RefreshTarget& target) {
    if (!target.tag.empty()) {
        return form.Tag() == QString::fromUtf8(target.tag.data(), target.tag.size());
    }
    return form.name() == QString::fromUtf8(target.name.data(), target.name.size());
}

// The forms loaded now, last loaded first; a copy, since refilling may load or close forms.
std::vector<QPointer<QWidget>> NewestFirst() {
    // QPointers to the widgets are kept because they turn null when a widget is destroyed, whereas
    // a copied LoadedForm pointer would dangle.
    std::vector<QPointer<QWidget>> widgets;
    for (auto it = Forms().rbegin(); it != Forms().rend(); ++it) widgets.push_back((*it)->widget());
    return widgets;
}

LoadedForm* FormOf(const QPointer<QWidget>& widget) {
    if (widget.isNull()) return nullptr;
    // Searches the registry as it is now, so a form that has unregistered since the copy was made
    // gives nullptr.
    for (LoadedForm* form : Forms()) {
        if (form->widget() == widget) return form;
    }
    return nullptr;
}

}  // namespace

LoadedForm::LoadedForm(QWidget* widget) : widget_(widget) {
    Forms().push_back(this);
    ++g_forms_loaded;
}

LoadedForm::~LoadedForm() {
    auto& forms = Forms();
    forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
}

const std::vector<LoadedForm*>& LoadedForms() {
    return Forms();
}

bool IsFormLoaded(const QString& name) {
    return std::any_of(Forms().begin(), Forms().end(),
                       [&](const LoadedForm* form) { return form->name() == name; });
}

int FormsLoadedSoFar() {
    return g_forms_loaded;
}

void RefreshForms(int code) {
    const auto& table = RefreshTable();
    const auto row = std::find_if(table.begin(), table.end(),
                                  [code](const RefreshRow& r) { return r.code == code; });
    if (row == table.end()) return;
    for (const QPointer<QWidget>& widget : NewestFirst()) {
        LoadedForm* form = FormOf(widget);
        if (form == nullptr) continue;
        const bool match = std::any_of(row->targets.begin(), row->targets.end(),
                                       [&](const RefreshTarget& t) { return Matches(*form, t); });
        if (!match) continue;
        form->PopulateForm();
        // The limit holds for the whole row, not for each target: if code 2701 finds both a type
        // form and a fish list loaded, only the one loaded last is refilled.
        if (row->one) return;
    }
}

void RefreshDetail(int code, QString text) {
    // `text` is a copy, so cutting it leaves the caller's alone. For code 2700 and "7|a|b", the
    // form with Tag "7" is given "a|b".
    const QString id = SplitHead(text, '|');
    std::vector<QString> names;
    bool first_only = true;
    if (code == 2700) {
        names = {"frmFishPersonalInfo"};
    } else if (code == 2702) {
        names = {"frmEggPersonalInfo"};
    } else if (code == 2708) {
        names = {"frmWaterInfo", "frmChangeWater"};
        // Both water windows may show the same Tag at once, so the search goes on past the first
        // match.
        first_only = false;
    } else {
        return;
    }
    for (const QPointer<QWidget>& widget : NewestFirst()) {
        LoadedForm* form = FormOf(widget);
        if (form == nullptr || form->Tag() != id) continue;
        if (std::find(names.begin(), names.end(), form->name()) == names.end()) continue;
        form->PopulateDetail(text);
        if (first_only) return;
    }
}

namespace {

// Closes the form; one that refuses (a failed save, say) is closed all the same.
void Unload(const QPointer<QWidget>& widget) {
    // The null check covers a form that was destroyed although its close was refused. An accepted
    // close leaves the deleting to the widget's own settings.
    if (widget->close() || widget.isNull()) return;
    widget->hide();
    // A dialog is given the Rejected result before it goes. The pointer is read again for the
    // delete, which does nothing if the dialog is gone by then.
    if (auto* dialog = qobject_cast<QDialog*>(widget.data())) dialog->done(QDialog::Rejected);
    delete widget.data();
}

}  // namespace

void UnloadFormsExcept(const QWidget* keep_a, const QWidget* keep_b) {
    for (const QPointer<QWidget>& widget : NewestFirst()) {
        // Closing an earlier form may have destroyed this one, for instance as its child. A null
        // `keep_a` or `keep_b` spares no form, since null widgets are skipped first.
        if (widget.isNull() || widget == keep_a || widget == keep_b) continue;
        Unload(widget);
    }
}

void UnloadForms(const QString& name) {
    for (const QPointer<QWidget>& widget : NewestFirst()) {
        if (!widget.isNull() && widget->objectName() == name) Unload(widget);
    }
}

void SetMainForms(MainForms forms) {
    g_main_forms = forms;
}

const MainForms& GetMainForms() {
    return g_main_forms;
}

void RefreshMainMenus() {
    if (g_main_forms.set_menu_bar) g_main_forms.set_menu_bar();
}

int ShowChildForm(QWidget* owner, QWidget* form, bool modal, std::optional<QPoint> place) {
    const MainForms& mains = GetMainForms();
    // The size must be settled first, as centring and the screen limits below are worked out from
    // it.
    form->adjustSize();
    QScreen* screen = owner != nullptr ? owner->screen() : QApplication::primaryScreen();
    const QRect area = screen->geometry();
    // Outer size: move() places the frame's corner (no frame is known before the first show).
    const QSize size = form->frameGeometry().size();
    QPoint at;
    // A given place wins; next comes a step down and right from an owner other than the main
    // window, then the middle of the visible main window, and last the middle of the screen.
    if (place) {
        at = *place;
    } else if (owner != nullptr && owner != mains.main) {
        const int step = TwipsToPixels(500);
        at = owner->frameGeometry().topLeft() + QPoint(step, step);
    } else if (mains.main != nullptr && mains.main->isVisible()) {
        at = mains.main->frameGeometry().center() - QPoint(size.width() / 2, size.height() / 2);
    } else {
        at = area.center() - QPoint(size.width() / 2, size.height() / 2);
    }
    // QRect::right() is the last column inside, hence the + 1. On a screen from 0 to 1919, a
    // window 400 wide at 1600 would end at 2000, so it is moved to 1520.
    if (at.x() + size.width() > area.right() + 1) {
        at.setX(area.right() + 1 - size.width());
    } else if (at.x() < area.left()) {
        at.setX(area.left());
    }
    if (at.y() + size.height() > area.bottom() + 1) {
        at.setY(area.bottom() + 1 - size.height());
    } else if (at.y() < area.top()) {
        at.setY(area.top());
    }
    form->move(at);
    if (modal) {
        // Only a QDialog blocks here until it is closed and returns its result; another widget is
        // made application modal and the call returns 0 while it is still open.
        if (auto* dialog = qobject_cast<QDialog*>(form)) return dialog->exec();
        form->setWindowModality(Qt::ApplicationModal);
        form->show();
        return 0;
    }
    QWidget* main_visible =
        mains.main != nullptr && mains.main->isVisible() ? mains.main : mains.max_main;
    if (main_visible != nullptr && main_visible->isVisible() &&
        form->parentWidget() != main_visible) {
        // setParent hides the window and resets its position, so the place is saved and set again,
        // and show() has to come afterwards. Without Qt::Window the form would be embedded in the
        // main window.
        const QPoint keep = form->pos();
        form->setParent(main_visible, form->windowFlags() | Qt::Window);
        form->move(keep);
    }
    form->show();
    return 0;
}

LoadedForm* BringFormForward(const QString& name, const std::optional<QString>& tag) {
    for (LoadedForm* form : Forms()) {
        // Without a tag the first form of that name matches, which is the one loaded earliest.
        if (form->name() != name || (tag.has_value() && form->Tag() != *tag)) continue;
        form->widget()->raise();
        form->widget()->activateWindow();
        return form;
    }
    return nullptr;
}

void ShowFormOnce(QWidget* owner, const QString& name, const std::function<QWidget*()>& make,
                  bool modal) {
    // `make` is called only when no form of that name is loaded, so no spare window is created.
    if (BringFormForward(name) == nullptr) ShowChildForm(owner, make(), modal);
}

void RestoreMain(QWidget* main) {
    if (main->isMinimized()) {
        main->showNormal();
        return;
    }
    // With the main window not minimized, the program's active window is raised instead, which may
    // be a dialog in front of it; with none active nothing happens.
    if (QWidget* active = QApplication::activeWindow()) {
        active->raise();
        active->activateWindow();
    }
}

}  // namespace ui
