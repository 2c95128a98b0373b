#pragma once
// Which EDID to read from a box (template 277, "EDID Upload Selection"):
// "Default EDID", "Custom EDID " or "Loop Monitor EDID"; the choice 0, 1 or
// 2 after OK. Opens with "Default EDID".
#include <vector>

#include "vkdialog/DialogBase.h"

class QGroupBox;
class QRadioButton;

class CDlgSelectEdidUpload : public vkui::DialogBase {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 277;
  static constexpr int IDC_DEFAULT = 1117;
  static constexpr int IDC_CUSTOM = 1118;
  static constexpr int IDC_LOOP_MONITOR = 1119;

  explicit CDlgSelectEdidUpload(QWidget* parent = nullptr);

  int m_nSel = 0;

 protected:
  // The NE variant: its template, without the loop monitor.
  CDlgSelectEdidUpload(unsigned templateId, bool loopMonitor, QWidget* parent);
  bool OnCommand(int id) override;

 private:
  void Build(bool loopMonitor);
  void KeepInGroup(QGroupBox* group, const std::vector<QRadioButton*>& radios);
};
