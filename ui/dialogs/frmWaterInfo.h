// The water window: the tank's water volume and fourteen bar gauges of its temperature and
// chemistry, each bar's exact value shown in a small panel while the left button is held on it.
// It follows the engine's water notices.
#pragma once

#include <array>

#include "ui/core/info_dialog.h"

class QFrame;
class QLabel;

namespace ui {

class ValueBar;

class frmWaterInfo : public InfoDialog {
    Q_OBJECT
  public:
    explicit frmWaterInfo(QWidget* owner);

    // Every value and bar again.
    void PopulateForm() override;
    // The values whose detail codes `codes` lists ("601|605") again.
    void PopulateDetail(const QString& codes) override;
    // Detail `detail` of the water: with `decimals` 1 its number with one decimal, else its text
    // as the engine gives it; then a blank and `units`.
    static QString FormatWaterValue(int32_t detail, const QString& units, int decimals);
    // Shows bar `bar`'s exact value beside it.
    void ShowPopupPanel(int bar);
    void HidePopupPanel();

    static constexpr int kBars = 14;
    QLabel* lblWaterVolume;
    std::array<ValueBar*, kBars> ccGraph{};
    std::array<QFrame*, kBars> pnlPopUp{};
    // The temperature panel's lines: [1] Celsius, [2] Fahrenheit ([0] unused).
    std::array<QLabel*, 3> pnlPopUpMsg{};

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void ShowVolume();
    void ShowCelsius();
    void ShowFahrenheit();
    // Bars 1-13: the panel's text and the bar from the engine.
    void ShowBar(int bar);
    QLabel* PanelText(int bar) const;
};

}  // namespace ui
