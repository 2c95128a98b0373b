#pragma once
// The I/O ports of an audio frame in one report: a row per port with its
// presence, type, range, sync reference, temperature, supplies and fans.
// The host adds the rows and refreshes them by port id; nothing is sent back.
#include <QString>
#include <cstdint>

#include "corvane/audio/IOBoardRecord.h"
#include "vkdialog/DialogEx.h"

namespace vkreport {
class ReportControl;
}

namespace VkControl {

class CDlgOrvikIOBoardSummary : public CDialogEx {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 849;
  static constexpr int IDC_GROUP = 1977;
  static constexpr int IDC_REPORT = 1973;

  explicit CDlgOrvikIOBoardSummary(QWidget* parent = nullptr);
  ~CDlgOrvikIOBoardSummary() override;

  void AddRecord(uint16_t portId, int present, unsigned boardType, const QString& type, const QString& range,
                 const QString& sync, bool temperatureGood, uint16_t temperature, bool supply1First, bool supply1Second,
                 bool supply2First, bool supply2Second);
  void RefreshRecord(uint16_t portId, int present, unsigned boardType, const QString& type, const QString& range,
                     const QString& sync, bool temperatureGood, uint16_t temperature, bool supply1First,
                     bool supply1Second, bool supply2First, bool supply2Second);

  vkreport::ReportControl* GetReport() const { return m_pReport; }

 protected:
  CIOBoardRecord* FindRecord(uint16_t portId) const;

 private:
  bool OnInitDialog();

  vkreport::ReportControl* m_pReport = nullptr;
};

}  // namespace VkControl
