#pragma once
// The two units of a redundant system-controller pair, each with its IP
// address and mode, and the radio buttons that make one unit active and the
// other standby. A change is confirmed, then asked of the host that derives
// from the dialog; the host shows the outcome through InitData.
#include <QString>

#include "vkdialog/DialogEx.h"

class QButtonGroup;

namespace VkControl {

class CDlgRedundancy : public CDialogEx {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 805;
  enum enumMode : int { kNotFound = 0, kSingle = 1, kActive = 2, kStandby = 3 };
  enum : int {
    IDC_PRI_IP_LABEL = 1662,
    IDC_PRI_IP = 1311,
    IDC_PRI_MODE_LABEL = 1663,
    IDC_PRI_MODE = 1659,
    IDC_PRI_SET_LABEL = 1664,
    IDC_PRI_ACTIVE = 1306,
    IDC_PRI_STANDBY = 1308,
    IDC_PRI_NOT_FOUND = 1668,
    IDC_RED_IP_LABEL = 1665,
    IDC_RED_IP = 1661,
    IDC_RED_MODE_LABEL = 1666,
    IDC_RED_MODE = 1660,
    IDC_RED_SET_LABEL = 1667,
    IDC_RED_ACTIVE = 1309,
    IDC_RED_STANDBY = 1310,
    IDC_RED_NOT_FOUND = 1669,
  };

  explicit CDlgRedundancy(QWidget* parent = nullptr);
  ~CDlgRedundancy() override;

  void InitData(int primaryMode, const QString& primaryIp, int redundantMode, const QString& redundantIp);
  void EnableControl(int enable);

 protected:
  virtual bool IsPrimatyActive() const;
  virtual bool IsRedauntActive() const;

  void SetControlsStatus(const int* ids, int count, bool show);
  bool OnCommand(int id) override;

 private:
  // One radio click: nothing when the unit already is in that state; else
  // the question, then the message (Yes) or the other button checked (No).
  void OnRadio(bool unchanged, int lParam, int restoreId);
  void InitUnit(int mode, const QString& ip, bool primary);
};

}  // namespace VkControl
