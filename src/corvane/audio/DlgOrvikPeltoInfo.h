#pragma once
// The identity of an audio frame's Pelto pair: for each module its picture
// (standard or enhanced), type, output range, power, temperature, the three
// texts of each controller below it, its serial number, sync reference, CPLD
// and FPGA versions. Fields that report an error are painted red.
#include <QString>
#include <array>

#include "vkdialog/DialogEx.h"

namespace VkControl {

class CDlgOrvikPeltoInfo : public CDialogEx {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 831;
  static constexpr int IDB_STANDARD = 921;
  static constexpr int IDB_ENHANCED = 932;

  // One half's ids.
  struct Half {
    int standardPicture, enhancedPicture;
    int priGroup, priEdits[3], priNotFound;
    int redGroup, redEdits[3], redNotFound;
    int typeGroup, rangeLabels[3], rangeEdits[3];
    int infoGroup, serialLabel, serialEdit, syncLabel, syncEdit, cpldLabel, cpldEdit, fpgaLabel, fpgaEdit;
    int notFound;
    // The 28 controls shown and hidden with the module.
    std::array<int, 28> Zone() const;
  };
  static const Half kPrimary;
  static const Half kRedundant;

  explicit CDlgOrvikPeltoInfo(QWidget* parent = nullptr);
  ~CDlgOrvikPeltoInfo() override;

  void InitPriPeltoData(bool found, const QString& type, const QString& range, const QString& power,
                        const QString& temperature, int enhanced);
  void InitRedPeltoData(bool found, const QString& type, const QString& range, const QString& power,
                        const QString& temperature, int enhanced);
  void InitPriPeltoInfoData(const QString& serial, const QString& sync, const QString& cpld, const QString& fpga);
  void InitRedPeltoInfoData(const QString& serial, const QString& sync, const QString& cpld, const QString& fpga);
  void InitPriPeltoPriZarnData(bool found, const QString& state, const QString& power, const QString& fan);
  void InitPriPeltoRedZarnData(bool found, const QString& state, const QString& power, const QString& fan);
  void InitRedPeltoPriZarnData(bool found, const QString& state, const QString& power, const QString& fan);
  void InitRedPeltoRedZarnData(bool found, const QString& state, const QString& power, const QString& fan);
  void HidePriCPLD();
  void HideRedCPLD();

 protected:
  void SetPriZoneStatus(bool found, int enhanced);
  void SetRedZoneStatus(bool found, int enhanced);

 private:
  void BuildHalf(const Half& half, const QString& title, const QString& priTitle, const QString& redTitle, int top);
  void SetZoneStatus(const Half& half, bool found, int enhanced);
  void InitPeltoData(const Half& half, const QString& prefix, bool found, const QString& type, const QString& range,
                     const QString& power, const QString& temperature, int enhanced);
  void InitInfoData(const Half& half, const QString& serial, const QString& sync, const QString& cpld,
                    const QString& fpga);
  void HideCPLD(const Half& half);
  void InitZarnData(int notFound, const int (&edits)[3], bool found, const QString& state, const QString& power,
                    const QString& fan);
};

}  // namespace VkControl
