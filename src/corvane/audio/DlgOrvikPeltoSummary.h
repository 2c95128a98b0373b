#pragma once
// The Pelto modules of an audio system in one report: a row per module with
// its name, slot, presence, address, output range, serial number, sync
// reference, temperature and power. The host adds the rows and refreshes
// them by module id; nothing is sent back.
#include <QString>
#include <cstdint>

#include "corvane/audio/PeltoRecord.h"
#include "vkdialog/DialogEx.h"

namespace vkreport {
class ReportControl;
}

namespace VkControl {

class CDlgOrvikPeltoSummary : public CDialogEx {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 850;
  static constexpr int IDC_GROUP = 1976;
  static constexpr int IDC_REPORT = 1975;

  explicit CDlgOrvikPeltoSummary(QWidget* parent = nullptr);
  ~CDlgOrvikPeltoSummary() override;

  void AddRecord(uint16_t moduleId, const QString& name, const QString& slot, int present, const QString& ip,
                 const QString& range, const QString& serial, const QString& sync, bool temperatureGood,
                 uint16_t temperature, const QString& power);
  void RefreshRecord(uint16_t moduleId, int present, const QString& ip, const QString& range, const QString& serial,
                     const QString& sync, bool temperatureGood, uint16_t temperature, const QString& power);

  vkreport::ReportControl* GetReport() const { return m_pReport; }

 protected:
  CPeltoRecord* FindRecord(uint16_t moduleId) const;

 private:
  bool OnInitDialog();

  vkreport::ReportControl* m_pReport = nullptr;
};

}  // namespace VkControl
