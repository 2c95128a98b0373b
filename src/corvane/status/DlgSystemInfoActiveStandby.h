#pragma once
// Both units of an active/standby system-controller pair with their
// identity, versions and pairing state, and the commands of the pair: add a
// redundant controller, unpair, choose the active unit, automatic or manual
// change-over, and power a unit off. Every command is confirmed or chosen
// here and carried out by the host that derives from the dialog.
#include <QString>
#include <vector>

#include "vkdialog/DialogEx.h"

namespace VkControl {

class CDlgSystemInfoActiveStandby : public CDialogEx {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 859;
  enum : int {
    IDC_PRI_SET_MODE = 2115,
    IDC_RED_SET_MODE = 2116,
    IDC_PRI_ACTIVE = 2117,
    IDC_PRI_STANDBY = 2118,
    IDC_RED_ACTIVE = 2119,
    IDC_RED_STANDBY = 2120,
    IDC_CHANGE_OVER = 2121,
    IDC_AUTOMATIC = 2123,
    IDC_MANUAL = 2124,
    IDC_ADD_REDUNDANT = 2125,
    IDC_UNPAIR = 2126,
    IDC_PRI_POWER_OFF = 2136,
    IDC_RED_POWER_OFF = 2137,
    IDC_PRI_PAIRING = 2104,
    IDC_RED_PAIRING = 2105,
    IDC_PRI_NOT_FOUND = 2127,
    IDC_RED_NOT_FOUND = 2128,
  };
  // The texts of one unit, in the order the setters take them.
  struct UnitTexts {
    QString type, mode, ipAddress, serialNumber, macAddress, mainApplication, osVersion, pairedWith;
  };
  // Label and edit ids in the setters' order, the "Pairing" group and the
  // not-found label.
  struct Zone {
    int labels[8];
    int edits[8];
    int pairing;
    int notFound;
  };
  static const Zone kPrimaryZone;
  static const Zone kRedundantZone;

  explicit CDlgSystemInfoActiveStandby(QWidget* parent = nullptr);
  ~CDlgSystemInfoActiveStandby() override;

  void InitPrimaryData(const UnitTexts& texts, bool found);
  void InitRedundantData(const UnitTexts& texts, bool found);
  void SetPriMode(bool active);
  void SetRedMode(bool active);
  void SetAutoSwitchOverMode(bool automatic);
  int GetAutoSwitchOverMode() const { return m_bAutoSwitchOver ? 1 : 0; }
  // units: 0 only the primary unit, 1 only the redundant one, 2 both.
  void SetPairContorlsStatus(bool paired, int units);

 protected:
  virtual void DoPair(const QString& address);
  virtual void DoUnPair(const QString& address);
  // Gets 5,000 empty texts; the host fills them from index 0.
  virtual void GetUnpairDeviceList(std::vector<QString>& list);

  void SetPriZoneStatus(bool show);
  void SetRedZoneStatus(bool show);

  void OnCmdPair();
  void OnCmdUnpair();
  void OnCmdPowerOff(bool primary);
  bool OnCommand(int id) override;

  bool m_bPriMode = false;
  bool m_bRedMode = false;
  bool m_bAutoSwitchOver = true;

 private:
  void InitUnit(const Zone& zone, const UnitTexts& texts, bool found);
  void OnModeRadio(bool unchanged, uint32_t msg, int lParam, const QString& question, const QString& title,
                   int restoreId);
};

}  // namespace VkControl
