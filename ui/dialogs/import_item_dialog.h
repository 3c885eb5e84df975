// What the two item dialogs of an import share (the fish and the plant dialog): the file
// dialog's message "handle,file name", the item list, the preview, the import button and OK, and
// the keys: Enter shows the import button pressed, lets pending events run, imports and shows it
// released; Escape closes. The dialogs borrow the file dialog's import source and never close it.
#pragma once

#include <QString>

#include "ui/dialogs/care_dialog.h"

class QGridLayout;
class QListWidget;

namespace ui {

class ListPictureView;

class ImportItemDialog : public CareDialog {
    Q_OBJECT
  public:
    // The import handle and the file's name, as the file dialog's message gives them.
    int ImportHandle() const { return handle_; }
    const QString& FileName() const { return file_name_; }
    // Imports the chosen entry (the button, a double-click, Enter); nothing when none is chosen.
    void ImportAction();

  protected:
    // `message` is "handle,file name"; `list` names the item list.
    ImportItemDialog(QWidget* owner, const char* name, const QString& caption,
                     const QString& message, const char* list);
    // Lays the list, the labels `grid` holds, the preview and the two buttons out and fills the
    // form; called by the forms' constructors once their labels are in `grid`.
    void Finish();
    // Shows one entry's details; `row` is the list's chosen row (>= 0).
    virtual void EntryChosen(int row) = 0;
    // Brings entry `row` into the tank and refreshes what shows it.
    virtual void ImportEntry(int row) = 0;

    QListWidget* List() const { return list_; }
    QGridLayout* Grid() const { return grid_; }
    ListPictureView* ccPicture;

  private:
    int handle_ = -1;
    QString file_name_;
    QListWidget* list_;
    QGridLayout* grid_;
};

}  // namespace ui
