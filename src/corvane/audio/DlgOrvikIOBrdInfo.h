#pragma once
// One I/O board of the audio frame: its picture and layout by board kind,
// type and I/O range, serial number, sync reference, CPLD and FPGA versions,
// temperature gauge, power rails and the two power supplies with their fans.
// The host hands every text over finished; read-only texts that report a
// fault are drawn on red, "not installed" ones on yellow.
#include <QString>
#include <optional>

#include "vkdialog/DialogEx.h"
#include "vkshared/ColorRef.h"

class CSliderCtrlEx;

namespace VkControl {

class CDlgOrvikIOBrdInfo : public CDialogEx {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 856;
  static constexpr int IDC_PICTURE = 1989;
  static constexpr int IDC_LEFT_SUPPLY = 1992;
  static constexpr int IDC_RIGHT_SUPPLY = 1993;
  static constexpr int IDC_LEFT_UPPER = 1979;
  static constexpr int IDC_LEFT_LOWER = 1978;
  static constexpr int IDC_RIGHT_UPPER = 1982;
  static constexpr int IDC_RIGHT_LOWER = 1983;
  static constexpr int IDC_TYPE_GROUP = 1984;
  static constexpr int IDC_RANGE = 1980;
  static constexpr int IDC_CPLD = 1778;
  static constexpr int IDC_SERIAL = 1772;
  static constexpr int IDC_FPGA = 2035;
  static constexpr int IDC_SYNC = 1776;
  static constexpr int IDC_GAUGE = 1927;
  static constexpr int IDC_VIO1 = 1925;
  static constexpr int IDC_VIO2 = 1926;
  static constexpr int IDC_1V2 = 1924;
  static constexpr int IDC_3V3 = 1922;
  static constexpr int IDC_24V = 1921;
  static constexpr int IDC_2V5 = 1923;
  static constexpr int IDC_24V_LABEL = 2031;

  // The background a read-only edit's text calls for: red for "Error",
  // "Low" or "High", else yellow for "=N/A", else none (case-sensitive
  // substrings, in that order).
  static std::optional<COLORREF> AlarmColorOf(const QString& text);

  explicit CDlgOrvikIOBrdInfo(QWidget* parent = nullptr);
  ~CDlgOrvikIOBrdInfo() override;

  void SetBoardType(unsigned type);
  void UpdateBoardData(const QString& type, const QString& range);
  void UpdateBoardInfoData(const QString& serial, const QString& sync, const QString& cpld, const QString& fpga,
                           uint32_t temperature);
  void UpdatePowerRailData(const QString& vio1, const QString& vio2, const QString& v1p2, const QString& v3p3,
                           const QString& v24, const QString& v2p5);
  void UpdateFanCtrlData(const QString& leftUpper, const QString& leftLower, const QString& rightUpper,
                         const QString& rightLower);
  static QString GetPowerText(bool first, bool second);
  static QString GetFanText(bool first, bool second);
  static bool IsPowerInstalled(bool first, bool second);

  virtual bool IsNeedShowPowerCtrl() const { return true; }
  virtual bool IsNeedShowFanCtrl() const { return true; }

  CSliderCtrlEx* GetGauge() const { return m_pGauge; }
  // The picture's bitmap id, 0 before SetBoardType.
  int GetPictureId() const { return m_nPicture; }

 private:
  bool OnInitDialog();
  void OnCtlColor(QLineEdit* edit);

  CSliderCtrlEx* m_pGauge = nullptr;
  int m_nPicture = 0;
};

}  // namespace VkControl
