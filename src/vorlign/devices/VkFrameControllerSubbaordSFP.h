#pragma once
// The SFP optical modules of a fiber card: one 7-word entry per module in the
// card data (vendor code, temperature, supply voltage, then power and status
// of the module's two channels), their values in user units and the tests
// against the frame controller's limits.
#include <cstdint>
#include <string>

class CVkFrameControllerSubbaordSFP {
 public:
  // Words of a module entry.
  static constexpr uint16_t kVendorWord = 0;
  static constexpr uint16_t kTemperatureWord = 1;
  static constexpr uint16_t kVoltageWord = 2;
  static constexpr uint16_t kFirstPowerWord = 3;
  static constexpr uint16_t kFirstStatusWord = 4;
  static constexpr uint16_t kSecondPowerWord = 5;
  static constexpr uint16_t kSecondStatusWord = 6;
  static constexpr uint16_t kEntryWords = 7;

  virtual ~CVkFrameControllerSubbaordSFP() = default;

  uint16_t GetFirstWord() const { return firstWord_; }
  uint16_t GetModuleCount() const { return moduleCount_; }

  // Word index (counted from record offset 36) of the module's entry.
  virtual int GetModuleWord(int module) const;
  // The raw words; 0 without a record or beyond the modules.
  virtual uint16_t GetVendorCode(int module) const;
  virtual uint16_t GetTemperatureRaw(int module) const;
  virtual uint16_t GetVoltageRaw(int module) const;
  virtual uint16_t GetPowerRaw(int channel) const;
  virtual bool IsTemperatureHigh(int module, uint16_t threshold) const;
  virtual bool IsVoltageHigh(int module, uint16_t threshold) const;
  virtual bool IsVoltageLow(int module, uint16_t threshold) const;
  virtual bool IsPowerHigh(int channel, uint16_t threshold) const;
  virtual bool IsPowerLow(int channel, uint16_t threshold) const;

  // The channel's status word; 0 without a record.
  uint16_t GetChannelStatus(int channel) const;
  // Word indices of a channel's power and status words.
  int GetChannelPowerWord(int channel) const;
  int GetChannelStatusWord(int channel) const;

  // Whole degrees Celsius, truncated toward zero.
  int GetSFPTemperature(int module) const;
  double GetSFPVoltage(int module) const;
  double GetSFPPower(int channel) const;
  // "<-40 dBm" without light, else "%.2lf dBm".
  std::string GetSFPPowerText(int channel) const;

  // The names other parts use.
  uint16_t GetVendorCrc(int module) const { return GetVendorCode(module); }
  uint16_t GetSFPVenderKey(int module) const { return GetVendorCode(module); }

 protected:
  // The card word of the index (counted from record offset 36); 0 without a record.
  virtual uint16_t ReadCardWord(int word) const = 0;
  void SetLayout(uint16_t firstWord, uint16_t moduleCount) {
    firstWord_ = firstWord;
    moduleCount_ = moduleCount;
  }

 private:
  uint16_t EntryWord(int module, int word) const;

  uint16_t firstWord_ = 0;
  uint16_t moduleCount_ = 0;
};
