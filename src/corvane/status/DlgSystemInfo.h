#pragma once
// The identity of both units of a system-controller pair: type, mode,
// addresses, serial number and the versions of the main and the real-time
// processor. A unit that is not there shows "System Controller Not Found".
// It only displays; the host that derives from it fills it.
#include <QString>

#include "vkdialog/DialogEx.h"

namespace VkControl {

class CDlgSystemInfo : public CDialogEx {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 804;
  enum : int { IDC_PRIMARY_GROUP = 2073, IDC_REDUNDANT_GROUP = 2074 };
  // The texts of one unit, in the order the setters take them.
  struct UnitTexts {
    QString type, mode, ipAddress, serialNumber, macAddress, mainBoot, mainCpld, mainApplication, mainDebug, rtCpuBoot,
        rtCpuCopy, rtCpuBurn, rtCpuApplication;
  };
  // Label and edit ids of the thirteen rows, in the setters' order, and the
  // not-found label.
  struct Zone {
    int labels[13];
    int edits[13];
    int notFound;
  };
  static const Zone kPrimaryZone;
  static const Zone kRedundantZone;

  explicit CDlgSystemInfo(QWidget* parent = nullptr);
  ~CDlgSystemInfo() override;

  // A unit that is not found hides its zone and ignores the texts.
  void InitPrimaryData(const UnitTexts& texts, bool found);
  void InitRedundantData(const UnitTexts& texts, bool found);

 protected:
  void SetPriZoneStatus(bool show);
  void SetRedZoneStatus(bool show);

 private:
  void InitUnit(const Zone& zone, const UnitTexts& texts, bool found);
};

}  // namespace VkControl
