// The import's file dialog: a kind, a drive, a folder and a file of that kind, its first picture
// as a preview; OK imports an accessory, food, medicine, gravel or backdrop at once, or opens the
// fish or plant dialog to pick the items. Beside the drive list, the places a keeper imports from
// are one click away: their own stock of items, the shipped backdrops and their home folder. The
// dialog holds at most one import source open and closes it before opening another, before
// refilling the file list and when it goes.
#pragma once

#include <QString>
#include <memory>

#include "ui/dialogs/care_dialog.h"

class QComboBox;
class QFrame;
class QHBoxLayout;
class QListWidget;

namespace ui {

class EngineWriteLock;
class ListPictureView;

// The folder an import first shows: the user's own stock of the shipped items of the edition
// (`english` or Japanese), so that foods, medicines, plants and fish are one click away; the
// current folder when there is none. Never the installed items: a fish moves out of its file.
QString FirstImportFolder(bool english);

class frmImportFilesDialog : public CareDialog {
    Q_OBJECT
  public:
    // `message` "Food" or "Medication" offers only that kind; anything else the full kind list.
    frmImportFilesDialog(QWidget* owner, const QString& message);
    ~frmImportFilesDialog() override;

    // The kind chosen last in the full kind list (its index), -1 when none was chosen yet; the
    // next full opening selects it again.
    static int& RememberedKind();

    // The folder the full kind list showed last, kept for its next opening; empty until the
    // first opening. The food and medication openings neither use nor change it.
    static QString& KeptFolder();

    // The open import source, -1 for none.
    int ImportHandle() const { return handle_; }
    // The folder the lists show. The full kind list opens on the kept one, or at the first
    // opening on FirstImportFolder of the user's edition; the food and medication openings on
    // the stock's "foods" or "medicines" folder (the kept or first folder when it has none).
    QString Folder() const { return folder_; }
    // Makes `folder` the shown folder and fills the folder and file lists for it.
    void FolderChosen(const QString& folder);
    // Makes the drive at `index` of the drive list the shown one; a drive that cannot be read
    // puts the drive list back to the folder's drive.
    void DriveChosen(int index);
    // Closes the open source, then lists the chosen kind's files of the folder.
    void UpdateFileList();
    // Appends the folder's files of kind `code` to the file list.
    void UpdateFileListType(int code);
    // What OK (or a double-click on a file) does for the chosen file.
    void OkAction();
    // Chooses the gravel kind in the stock's "gravel" folder (in the shown folder's when there is
    // no stock): a new tank takes plants only once gravel is in.
    void ShowGravelFirst();
    // Shows `folder`, one of the places beside the drive list (the stock, the shipped backdrops,
    // the home folder; a place whose folder is missing is disabled). The backdrops' place
    // (`backdrops`) also chooses their kind when the full kind list is offered.
    void PlaceChosen(const QString& folder, bool backdrops);

  protected:
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void KindChosen();
    void FileClicked();
    // CloseImport for the open source; true when none is open afterwards.
    bool CloseOpenImport();
    void ShowPreview(bool on);
    void FillFolderList();
    // Adds the place button `name` for `folder` to `row`.
    void AddPlace(QHBoxLayout* row, const char* name, const QString& text, const QString& folder,
                  bool backdrops = false);
    // After the file's version check, the fish dialog (`fish`) or the plant dialog.
    // Checks the open fish or plant file and opens its item dialog; `lock` (held) is given up
    // before the dialog shows.
    void OpenItemDialog(bool fish, std::unique_ptr<EngineWriteLock> lock);
    // Tells the user that the engine did not give its lock (it waits for an answer of ours).
    void SayEngineBusy();

    QComboBox* ImportItemNameList;
    QComboBox* drvImport;
    QListWidget* DirImport;
    QListWidget* lstFiles;
    QFrame* ccShadowBackground;
    ListPictureView* ccPicture;
    int handle_ = -1;
    QString folder_;
    // The full kind list is offered: the folder is kept for its next opening.
    bool full_ = false;
    // The name of the file `handle_` belongs to.
    QString openFile_;
};

}  // namespace ui
