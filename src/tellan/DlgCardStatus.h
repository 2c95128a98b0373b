#pragma once
// What the input and output card status dialogs share: the temperature
// gauge, the four power rails ("Alarm" on red for a rail in alarm), the
// communication errors, port, board type and FPGA revision, and the power
// button that switches the card after two questions. Each dialog adds its
// own signal report in the "Signal Status" group.
#include <QRect>
#include <cstdint>

#include "vkdialog/DialogEx.h"

class CSliderCtrlEx;

namespace vkreport {
class ReportControl;
}

namespace tellan {

// The template of one card status dialog.
struct CardStatusTemplate {
  unsigned idd;
  QSize size;            // dialog units
  const char* cardWord;  // "Input" or "Output" in the power questions
  int rails[4];
  int placeholder;
  int errors;
  int port;
  int reportGroup;
  int powerButton;
  int boardType;
  int revision;
};

class CardStatusDialog : public VkControl::CDialogEx {
  Q_OBJECT

 public:
  static constexpr int kGaugeId = 44000;

  CardStatusDialog(const CardStatusTemplate& t, QWidget* parent);
  ~CardStatusDialog() override;

  // A false flag shows "Alarm" in that rail, whatever its text.
  void SetStautsData(int temperature, const QString& v1, bool v1Valid, const QString& v2, bool v2Valid,
                     const QString& v3, bool v3Valid, const QString& v4, bool v4Valid, const QString& errors,
                     uint16_t card);
  void SetPowerStatusData(const QString& state);

  CSliderCtrlEx* GetGauge() const { return m_pGauge; }
  vkreport::ReportControl* GetReport() const { return m_pReport; }
  uint16_t GetCardNumber() const { return m_nCard; }

 protected:
  void InitData(const QString& boardType, const QString& port, const QString& revision);
  // Called after every power button, whatever the answers; nothing here.
  virtual void RefreshDialog();

  // The "Signal Status" group's rectangle shrunk for the report.
  QRect SignalReportRect() const;
  // A new, empty report there (the former one goes).
  vkreport::ReportControl* CreateSignalReport(int id, const QRect& rect);

  bool OnCommand(int id) override;

 private:
  void OnBtnPower();

  const CardStatusTemplate& m_template;
  CSliderCtrlEx* m_pGauge = nullptr;
  vkreport::ReportControl* m_pReport = nullptr;
  uint16_t m_nCard = 0;
};

}  // namespace tellan
