#pragma once
// What the input and output SFP dialogs share: a report filling the dialog
// with one row per SFP module, values out of range bold on red, and the
// power alarms of each channel ignored or attended, one at a time through
// the hidden "Ignore" check boxes or all at once through the right-click
// menu; every change the user makes is handed to SetIgnoreAlarm.
#include <QSize>
#include <cstdint>
#include <memory>
#include <span>

#include "tellan/SfpModuleRecord.h"
#include "vkdialog/DialogEx.h"
#include "vkdialog/ReportNotify.h"

namespace vkreport {
class ReportControl;
}

namespace tellan {

struct SfpColumn {
  const char* caption;
  int width;
  bool hidden;
};

struct SfpDialogTemplate {
  unsigned idd;
  QSize size;  // dialog units
  int reportId;
  std::span<const SfpColumn> columns;
  const SfpRowLayout& row;
};

class CardSfpDialog : public VkControl::CDialogEx, public vkreport::ReportNotifyReceiver {
  Q_OBJECT

 public:
  // The right-click menu's commands.
  static constexpr int ID_IGNORE_ALL = 33779;
  static constexpr int ID_ATTENTION_ALL = 33780;

  CardSfpDialog(const SfpDialogTemplate& t, QWidget* parent);
  ~CardSfpDialog() override;

  vkreport::ReportControl* GetReport() const { return m_pReport; }
  platform::LRESULT OnReportNotify(vkreport::ReportNotify& notify) override;

 protected:
  // Channel 2 x module id is the module's first channel, + 1 its second.
  virtual bool IsIgnoreAlarm(uint16_t channel);
  virtual void SetIgnoreAlarm(uint16_t channel, bool ignore);

  void AddModule(std::unique_ptr<SfpModuleRecord> record);
  // The row of the module; no row: nothing, and no hook is called.
  void RefreshModule(const SfpModuleValues& values);
  SfpModuleRecord* FindModule(uint16_t id) const;
  void HandleIgnoreAll();
  void HandleAttentionAll();

 private:
  void SetEveryIgnore(int value);
  void OnReportItemRClick(const vkreport::ReportNotify& notify);
  void OnItemChecked(const vkreport::ReportNotify& notify);

  const SfpDialogTemplate& m_template;
  vkreport::ReportControl* m_pReport = nullptr;
};

}  // namespace tellan
