// The water-change dialog: how many litres of new water at what temperature, the water now, the
// new water and the water the change would give side by side, and the change committed on OK.
// The engine does the arithmetic; the dialog writes the two inputs and reads the three columns.
#pragma once

#include <QPointer>
#include <array>

#include "ui/core/form_dialog.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {

class BalloonTip;
class SpinRepeat;

class frmChangeWater : public FormDialog {
    Q_OBJECT
  public:
    // Begins the engine's water change; started() says whether it did (if not, the dialog is
    // not to be shown).
    explicit frmChangeWater(QWidget* owner);
    bool started() const { return started_; }

    // The menu's action: the dialog modally over `owner`, when the engine begins a change.
    static void Open(QWidget* owner);

    void PopulateForm() override;
    void PopulateDetail(const QString& codes) override;
    void CheckAndUpdateVolume(double add_volume);
    void CheckAndUpdateTemp(double add_temp);

    // The share of bar `bar`'s full scale for row `row` (0 now, 1 new water, 2 result), 0..1.
    float Fraction(int row, int bar) const { return fractions_[row][bar]; }

    static constexpr int kBars = 13;
    static constexpr double kLowestTemp = 16.0;
    static constexpr double kHighestTemp = 36.0;
    // How often an end the engine refused at a forced close is asked again.
    static constexpr int kEndRetryMs = 100;

  protected:
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void BuildControls();
    void PopulateVolume();
    void PopulateTemperature();
    void PopulateBar(int bar);
    void ShowPopUp(int bar);
    void HidePopUp();
    void BoxLeft(QLineEdit* box);
    void Spin(QLineEdit* box, double step);
    void WriteBox(QLineEdit* box);
    void OkAction();
    void MedicationAction();
    void InfoAction();

    bool started_ = false;
    std::array<std::array<float, kBars>, 3> fractions_{};
    QLabel* pnlCurrVolume;
    QLabel* pnlResultVolume;
    QLineEdit* AddVolume;
    QLabel* pnlCurrTemperature;
    QLabel* pnlResultTemperature;
    QLineEdit* AddTemperature;
    std::array<QWidget*, kBars> ccBarGraph{};
    QFrame* pnlPopUp;
    std::array<QLabel*, 3> pnlPopUpMsg{};
    QPushButton* OK;
    QPushButton* Cancel;
    QPushButton* apbMedication;
    QPushButton* apbInfo;
    BalloonTip* picBalloon;
    SpinRepeat* timSpin;
};

}  // namespace ui
