// The pathogen reference: a drop-down list of the pathogens the engine knows, the chosen one's
// scientific name and picture, and its description in pages, each with a heading, turned with a
// back and a forward button.
#pragma once

#include <QStringList>

#include "ui/core/info_dialog.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace ui {

class ListPictureView;

class frmVirusInfo : public InfoDialog {
    Q_OBJECT
  public:
    // `name`: the pathogen to show first (none that matches: the first one).
    frmVirusInfo(QWidget* owner, const QString& name);

    // Shows the selected pathogen from its first page.
    void UpdateVirusType();
    // Shows the current page.
    void UpdateDescription();
    void Forward();
    void Back();

    int CurrentPage() const { return page_; }

    static constexpr int kMaxPages = 10;

    QComboBox* VirusType;
    QLabel* lblScientific;
    QLabel* lblHeading;
    QPlainTextEdit* txtDescription;
    QPushButton* cmdBack;
    QPushButton* cmdForward;
    ListPictureView* ccPicture;

  private:
    void Fill(const QString& requested);

    QStringList headings_;
    int page_ = 0;
};

// The page headings of a "|"-separated text: at most kMaxPages, the rest dropped; the empty
// text is one empty heading.
QStringList SplitHeadings(QString text, int max_pages);

}  // namespace ui
