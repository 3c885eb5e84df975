// The program's loaded forms in the order they were loaded, and what is done to them as a
// group: placing and showing a child form, refreshing the forms of a change notice, closing.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

namespace ui {

// A form that the shared helpers can find by name (its objectName) and Tag, and refill.
// Registered while it exists; forms of the same class are told apart by their Tag.
class LoadedForm {
  public:
    explicit LoadedForm(QWidget* widget);
    virtual ~LoadedForm();
    LoadedForm(const LoadedForm&) = delete;
    LoadedForm& operator=(const LoadedForm&) = delete;

    QWidget* widget() const { return widget_; }
    QString name() const { return widget_->objectName(); }
    const QString& Tag() const { return tag_; }
    void setTag(const QString& tag) { tag_ = tag; }

    // Fills the form again from the engine.
    virtual void PopulateForm() {}
    // Fills again the details whose codes `codes` lists ("201|205").
    virtual void PopulateDetail(const QString& codes) { (void)codes; }
    // Asked again (ShowItemInfo) to show the item whose ID is `id`: by default the form takes it
    // as its Tag and refills. A form that weighs the request against what it shows overrides it.
    virtual void ShowRequest(const QString& id) {
        setTag(id);
        PopulateForm();
    }

  private:
    QWidget* widget_;
    QString tag_;
};

// Every loaded form, first loaded first.
const std::vector<LoadedForm*>& LoadedForms();
bool IsFormLoaded(const QString& name);
// How many forms have been loaded since the program started; a question the engine asks shows
// one, so a call can tell whether it asked the user anything.
int FormsLoadedSoFar();

// Refills every open form that shows data of change code `code` (2700-2712).
void RefreshForms(int code);
// `text` is an item's ID, "|" and the changed detail codes joined by "|": refills those details
// in the form that shows that item.
void RefreshDetail(int code, QString text);

// Closes every loaded form except `keep_a` and `keep_b`, last loaded first. A form that refuses
// to close is tried once and then closed anyway, so it never blocks closing the aquarium.
void UnloadFormsExcept(const QWidget* keep_a, const QWidget* keep_b);
// Closes every loaded form named `name`, last loaded first, in the same way.
void UnloadForms(const QString& name);

// The main forms child forms are placed against and owned by.
struct MainForms {
    QWidget* main = nullptr;      // frmMain
    QWidget* max_main = nullptr;  // frmMaxMain
    // Sets the main form's menus from what the open aquarium now holds.
    std::function<void()> set_menu_bar;
};
void SetMainForms(MainForms forms);
const MainForms& GetMainForms();
// The main form's menus set again after the forms changed what the aquarium holds; nothing
// without a main form.
void RefreshMainMenus();

// Places `form` for `owner` (at `place`, the frame's corner in pixels, when given; else centred
// over the main form when the owner is the main form, else 500 twips right of and below the
// owner's corner), keeps it on the screen and shows it: modal (the result is exec()'s) or
// modeless, owned by the visible main form (the result is 0).
int ShowChildForm(QWidget* owner, QWidget* form, bool modal,
                  std::optional<QPoint> place = std::nullopt);

// Brings the first loaded form named `name` to the front (when `tag` is given, the first with that
// Tag): that form, or nullptr when none is loaded.
LoadedForm* BringFormForward(const QString& name, const std::optional<QString>& tag = std::nullopt);
// A form that exists once: the loaded one named `name` brought forward, else the one `make` gives
// shown for `owner` through ShowChildForm.
void ShowFormOnce(QWidget* owner, const QString& name, const std::function<QWidget*()>& make,
                  bool modal);

// The main form back from the minimised state, or the active form to the front.
void RestoreMain(QWidget* main);

}  // namespace ui
