#pragma once
// One SFP module of a card's SFP report: whether it is installed, vendor,
// part number, temperature, voltage, the power of its two channels with
// their ignore check boxes (and on input cards their signals), and the flags
// that draw a cell bold on red. The input and output rows differ only in
// where the second channel's cells stand.
#include <QString>
#include <cstdint>

#include "vkdialog/ReportRecord.h"

class CMessageRecordItemCheck;

namespace tellan {

// Where the cells of one kind of SFP row stand.
struct SfpRowLayout {
  int power2;   // the second power column
  int ignore2;  // the second ignore column
  int signal1;  // -1: no signal columns
  int signal2;
  int columns;
};
inline constexpr int kSfpPower1Column = 6;
inline constexpr int kSfpIgnore1Column = 7;
inline constexpr SfpRowLayout kInputSfpRow{9, 10, 8, 11, 12};
inline constexpr SfpRowLayout kOutputSfpRow{8, 9, -1, -1, 10};

// What the host gives for one module, in the order the dialogs take it.
struct SfpModuleValues {
  SfpModuleValues(uint16_t id, int installed, bool partFlag, const QString& vendor, const QString& part,
                  bool temperatureFlag, const QString& temperature, bool voltageFlag, const QString& voltage,
                  bool power1Flag, const QString& power1, uint32_t colour1, int ignore1, bool power2Flag,
                  const QString& power2, uint32_t colour2, int ignore2, bool signal1 = false, bool signal2 = false)
      : id(id),
        installed(installed),
        partFlag(partFlag),
        vendor(vendor),
        part(part),
        temperatureFlag(temperatureFlag),
        temperature(temperature),
        voltageFlag(voltageFlag),
        voltage(voltage),
        power1Flag(power1Flag),
        power1(power1),
        colour1(colour1),
        ignore1(ignore1),
        power2Flag(power2Flag),
        power2(power2),
        colour2(colour2),
        ignore2(ignore2),
        signal1(signal1),
        signal2(signal2) {}

  uint16_t id = 0;
  int installed = 0;
  bool partFlag = false;
  QString vendor, part;
  bool temperatureFlag = false;
  QString temperature;
  bool voltageFlag = false;
  QString voltage;
  bool power1Flag = false;
  QString power1;
  uint32_t colour1 = 0xFFFFFF;
  int ignore1 = 0;
  bool power2Flag = false;
  QString power2;
  uint32_t colour2 = 0xFFFFFF;
  int ignore2 = 0;
  bool signal1 = false;
  bool signal2 = false;
};

class SfpModuleRecord : public vkreport::ReportRecord {
 public:
  static constexpr uint32_t kAlarmBack = 0x0000FF;  // RGB(255, 0, 0)

  SfpModuleRecord(const SfpRowLayout& layout, const SfpModuleValues& values);
  ~SfpModuleRecord() override;

  uint16_t GetModuleId() const { return m_nId; }
  // Everything but the module number cell.
  void Refresh(const SfpModuleValues& values);
  // Channel 0 or 1 of the module: its ignore value and check box.
  void SetIgnore(int channel, int ignore);
  int GetIgnore(int channel) const { return m_nIgnore[channel]; }
  const SfpRowLayout& Layout() const { return m_layout; }

  void GetItemMetrics(const vkreport::ReportDrawArgs& args, vkreport::ReportItemMetrics& metrics) override;

 private:
  void Fill(const SfpModuleValues& values);

  const SfpRowLayout& m_layout;
  uint16_t m_nId;
  bool m_bPartFlag = false;
  bool m_bTemperatureFlag = false;
  bool m_bVoltageFlag = false;
  bool m_bPowerFlag[2] = {false, false};
  int m_nIgnore[2] = {0, 0};
  QString m_strVendor;
  QString m_strPart;
  CMessageRecordItemCheck* m_pIgnore[2] = {nullptr, nullptr};
};

}  // namespace tellan

namespace VkControl {

class CInputSFPRecord : public tellan::SfpModuleRecord {
 public:
  explicit CInputSFPRecord(const tellan::SfpModuleValues& values);
  ~CInputSFPRecord() override;
};

class COutputSFPRecord : public tellan::SfpModuleRecord {
 public:
  explicit COutputSFPRecord(const tellan::SfpModuleValues& values);
  ~COutputSFPRecord() override;
};

}  // namespace VkControl
