#pragma once
// The cards of a video matrix frame: the card base with its board-data
// record, the containers that group the cards of one kind under the frame,
// and the matrix, power supply, output option, output monitor, input and
// output cards. A card talks to nothing itself: its requests go through the
// frame-controller pair above its frame.
//
// Threads: records arrive on a protocol worker while the user interface reads
// the cards. A card's record is written and read under the card's state lock
// and handed out as a copy.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "vkshared/P2BoardRecords.h"
#include "vorlign/devices/VkBoardRecordBuffer.h"
#include "vorlign/devices/VkP2Controller.h"

class CVkMatrixFrame;
class CVkHAFrameController;
class CVkFrameController;
class IVkFrameControllerIOParser;
class IVkFrameControllerInputParser;
class IVkFrameControllerOutputParser;

// Board kinds: the class word of the board records and requests.
namespace FCBoardKind {
inline constexpr uint16_t Input = 1;
inline constexpr uint16_t Output = 2;
inline constexpr uint16_t Matrix = 3;
inline constexpr uint16_t OutputMonitor = 4;
inline constexpr uint16_t Power = 5;
inline constexpr uint16_t FrameController = 46;
inline constexpr uint16_t OutputOption = 51;
}  // namespace FCBoardKind

// Offsets of the board-data record header: the header every board record
// shares, and the model code the frame controller's cards add.
namespace FCBoardRecord {
inline constexpr size_t kBoardNumber = P2BoardRecord::kBoardNumber;  // u16
inline constexpr size_t kKind = P2BoardRecord::kBoardType;           // u32
inline constexpr size_t kInputOffset = P2BoardRecord::kInputStart;   // u16
inline constexpr size_t kOutputOffset = P2BoardRecord::kOutputStart;
inline constexpr size_t kInputCount = P2BoardRecord::kInputCount;
inline constexpr size_t kOutputCount = P2BoardRecord::kOutputCount;
inline constexpr size_t kFlags = P2BoardRecord::kFlags;  // u32
inline constexpr size_t kModelCode = 18;                 // u16
inline constexpr size_t kData = P2BoardRecord::kData;
inline constexpr uint32_t kValid = 0x40000000;
inline constexpr uint32_t kPoweredOff = 0x20;
}  // namespace FCBoardRecord

// The static texts of the cards.
inline constexpr const char* FC_TEXT_UNKNOWN = "Unknown";
inline constexpr const char* FC_TEXT_NA = "N/A";
inline constexpr const char* FC_TEXT_ALARM = "Alarm";

// Sync state of a sync status word: 0 no sync, 1 good, 2 bad.
int GetSyncState(uint32_t word);
std::string GetSyncStateText(uint32_t word);

// Crosspoint map of a frame: output number to input number.
using FCSwitchMap = std::map<uint16_t, uint16_t>;
uint16_t GetSwitchInput(const FCSwitchMap& map, uint16_t output);
void SetSwitchInput(FCSwitchMap& map, uint16_t output, uint16_t input);

// --- records -----------------------------------------------------------------------
uint16_t FCRecordWord(const p2_present_board_data& record, size_t offset);
uint32_t FCRecordLong(const p2_present_board_data& record, size_t offset);
// Same card model in both records (null: no).
bool IsSameInputModel(const p2_present_board_data* a, const p2_present_board_data* b);
bool IsSameOutputModel(const p2_present_board_data* a, const p2_present_board_data* b);
bool IsInput3GCard(const p2_present_board_data* record);
bool IsOutput3GCard(const p2_present_board_data* record);
uint16_t GetInputBoardType(const p2_present_board_data* record);

// A rail or fan bit of a card's status word and the events of its change.
struct FCRailEvent {
  uint16_t bit;
  int32_t whenSet;    // event when the bit is set in the new word
  int32_t whenClear;  // event when it is clear
  int rail;           // 1 to 4: the rail whose text says whether it exists
};

class CVkFrameControllerSubBoard : public CVkP2Controller {
 public:
  CVkFrameControllerSubBoard();
  ~CVkFrameControllerSubBoard() override;

  uint16_t GetBoardNumber() const { return boardNumber_.load(); }
  void SetBoardNumber(uint16_t number) { boardNumber_ = number; }
  std::string GetTypeText() const;
  void SetTypeText(const std::string& text);

  // --- inherited operations ---------------------------------------------------------
  CVkDevicePtr GetMainDevice() override;
  std::string GetIPAddress() const override;
  std::string GetGUID() const override;
  bool IsSubEntity() const override { return true; }
  bool HasOwnChildren() const override { return false; }
  int32_t GetSubInfoEntityType() const override;
  std::string GetDescriptionInfo() const override;
  std::string GetSerialNumber() const override;
  int SendP2TCPMessage(std::unique_ptr<P2Message> message) override;
  void SendFlashTransferRequest(const P2FlashTransferRequest& request) override;
  void BeginDownload() override;
  void EndDownload() override;
  CVkDevicePtr GetPairDevice() override { return nullptr; }
  std::shared_ptr<CVkP2Controller> GetPartnerController() override { return nullptr; }

  // --- card operations --------------------------------------------------------------
  virtual void RequestBoardData() = 0;
  // Stores a copy in place; the buffer when it was newly allocated, else null.
  virtual const p2_present_board_data* SetBoardData(const p2_present_board_data& record);
  virtual bool SetBoardStatus(uint16_t word);
  virtual bool GetBoardStatus(uint16_t& word) const;
  virtual bool GetBoardInfo(uint16_t& word) const;
  virtual int GetImageType() const;
  virtual std::string GetBoardTypeName() const = 0;
  virtual std::string GetBoardName() const = 0;
  virtual bool IsPortA() const;
  virtual uint16_t GetErrorCount() const;
  virtual std::string GetRail1Text() const;
  virtual std::string GetRail2Text() const;
  virtual std::string GetRail3Text() const;
  virtual std::string GetRail4Text() const;
  virtual bool IsRail1Normal() const;
  virtual bool IsRail2Normal() const;
  virtual bool IsRail3Normal() const;
  virtual bool IsRail4Normal() const;
  virtual bool AreRailsNormal() const;
  virtual int GetTemperature() const;
  // The status word is about to become newWord.
  virtual void RaiseRailAlarms(uint16_t newWord);
  // The stored status word was oldWord before.
  virtual void RaiseRailAlarmsSince(uint16_t oldWord);
  virtual void SetPowerManagement(uint32_t command, uint16_t value, uint16_t board);
  virtual bool IsPoweredOn() const;

  // --- navigation and record --------------------------------------------------------
  std::shared_ptr<CVkMatrixFrame> GetMatrixFrame() const;
  std::shared_ptr<CVkHAFrameController> GetHAFrameController() const;
  std::shared_ptr<CVkFrameController> GetActiveFrameController() const;
  bool IsTemperatureNormal() const { return GetTemperature() < 80; }
  // A copy of the stored record; null before the first one.
  std::unique_ptr<p2_present_board_data> GetBoardData() const;
  bool HasBoardData() const;
  // The record's model code; 0 without a record.
  uint16_t GetModelCode() const;

  // --- the names other parts use ----------------------------------------------------
  std::string GetBoardTypeText() const { return GetBoardTypeName(); }
  std::string GetBoardShowName() const { return GetBoardName(); }
  int GetFirmwareKind() const { return GetImageType(); }
  bool IsPowerOn() const { return IsPoweredOn(); }
  std::string GetV1Text() const { return GetRail1Text(); }
  std::string GetV2Text() const { return GetRail2Text(); }
  std::string GetV3Text() const { return GetRail3Text(); }
  std::string GetV4Text() const { return GetRail4Text(); }
  bool IsV1Normal() const { return IsRail1Normal(); }
  bool IsV2Normal() const { return IsRail2Normal(); }
  bool IsV3Normal() const { return IsRail3Normal(); }
  bool IsV4Normal() const { return IsRail4Normal(); }
  bool IsPowerRailsNormal() const { return AreRailsNormal(); }
  bool IsOnPortA() const { return IsPortA(); }
  void RequestCardData() { RequestBoardData(); }
  // The revision the card's version information gives; empty without one.
  std::string GetRevisionText() const;

 protected:
  // The u16 or u32 of the stored record at the offset; false without a record.
  bool ReadWord(size_t offset, uint16_t& word) const;
  bool ReadLong(size_t offset, uint32_t& word) const;
  // Writes the u16 or u32 into the stored record; false without a record.
  bool WriteWord(size_t offset, uint16_t word);
  bool WriteLong(size_t offset, uint32_t word);
  // The u16 of the stored record at the offset; 0 without a record.
  uint16_t WordOrZero(size_t offset) const;
  // The stored record shared with a parser; null before the first one.
  std::shared_ptr<CVkBoardRecordBuffer> RecordBuffer() const;
  // Asks the active frame controller for this card's record of the kind.
  void FetchOwnRecord(uint16_t kind);
  // Compares oldWord and newWord over the table and raises each change.
  void RaiseRailEvents(uint16_t oldWord, uint16_t newWord, const FCRailEvent* events, size_t count, bool consultTexts);
  std::string RailText(int rail) const;

 private:
  std::atomic<uint16_t> boardNumber_{0};
  std::shared_ptr<CVkBoardRecordBuffer> boardData_;  // the pointer guarded by the state lock
  std::string typeText_ = FC_TEXT_UNKNOWN;           // guarded by the state lock
};

class CVkFrameControllerSubBoards : public CVkP2Device {
 public:
  explicit CVkFrameControllerSubBoards(int boardKind = 0);

  int GetBoardKind() const { return boardKind_.load(); }
  void SetBoardKind(int kind) { boardKind_ = kind; }

  std::string GetBDXType() const override;
  std::string GetGUID() const override;
  CVkDevicePtr FindChildByGUID(const std::string& guid) const override;
  // The child card of the board number; null when none.
  std::shared_ptr<CVkFrameControllerSubBoard> GetBoard(uint16_t boardNumber) const;
  // The sum of the power cards' power readings, each truncated to whole watts.
  int GetOverallPower() const;

 private:
  std::atomic<int> boardKind_;
};

class CVkFrameControllerMatrix : public CVkFrameControllerSubBoard {
 public:
  CVkFrameControllerMatrix();

  std::string GetBDXType() const override;
  bool GetVersionInfo(std::string& text, int versionId) const override;
  std::shared_ptr<CVkP2Controller> GetPartnerController() override;
  void AddStatusBits(uint32_t bits) override;
  uint32_t GetStatusWord() const override;
  void SetStatusWord(uint32_t word) override;
  std::string GetRedundancyStateText() const override;

  void RequestBoardData() override;
  bool SetBoardStatus(uint16_t word) override;
  bool GetBoardStatus(uint16_t& word) const override;
  bool GetBoardInfo(uint16_t& word) const override;
  int GetImageType() const override;
  std::string GetBoardTypeName() const override;
  std::string GetBoardName() const override;
  bool IsPortA() const override;
  uint16_t GetErrorCount() const override;
  std::string GetRail1Text() const override;
  std::string GetRail2Text() const override;
  std::string GetRail3Text() const override;
  std::string GetRail4Text() const override;
  bool IsRail1Normal() const override;
  bool IsRail2Normal() const override;
  bool IsRail3Normal() const override;
  bool IsRail4Normal() const override;
  bool AreRailsNormal() const override;
  int GetTemperature() const override;
  void RaiseRailAlarms(uint16_t newWord) override;
  void RaiseRailAlarmsSince(uint16_t oldWord) override;

  uint16_t GetInputOffset() const;
  uint16_t GetOutputOffset() const;
  uint16_t GetInputCount() const;
  uint16_t GetOutputCount() const;

  // --- fields read from the device database; the getters above do not use them
  struct StoredFields {
    uint16_t inputOffset = 0;
    uint16_t outputOffset = 0;
    uint16_t inputCount = 0;
    uint16_t outputCount = 0;
  };
  StoredFields GetStoredFields() const {
    std::lock_guard<std::recursive_mutex> guard(StateLock());
    return stored_;
  }
  void SetStoredFields(const StoredFields& fields) {
    std::lock_guard<std::recursive_mutex> guard(StateLock());
    stored_ = fields;
  }

 private:
  StoredFields stored_;  // guarded by the state lock
  // Board type of the status word; 9 without a record.
  int BoardType() const;
  bool StatusBit(uint16_t mask) const;
  std::string RailOrAlarm(uint16_t mask, const char* name) const;

  std::atomic<uint32_t> positionStatus_{P2_STATUS_PRIMARY};
};

class CVkFrameControllerPower : public CVkFrameControllerSubBoard {
 public:
  CVkFrameControllerPower();

  std::string GetBDXType() const override;
  bool GetVersionInfo(std::string& text, int versionId) const override;
  void RequestBoardData() override;
  bool SetBoardStatus(uint16_t word) override;
  bool GetBoardStatus(uint16_t& word) const override;
  bool GetBoardInfo(uint16_t& word) const override;
  std::string GetBoardTypeName() const override;
  std::string GetBoardName() const override;
  bool IsPortA() const override;
  uint16_t GetErrorCount() const override;
  bool AreRailsNormal() const override;
  int GetTemperature() const override;

  double GetCurrent() const;
  bool IsCurrentNormal() const;
  double GetVoltage() const;
  bool IsVoltageNormal() const;
  double GetPower() const;
  double GetFeed1Voltage() const;
  double GetFeed2Voltage() const;
  double GetFeed1Auxiliary() const;
  double GetFeed2Auxiliary() const;

 private:
  // Bits 0-9 of the reading at the offset; false without a record.
  bool Reading(size_t offset, uint16_t& value) const;
};

// Optional output cards the frame keeps for its views; they decode nothing.
class CVkFrameControllerOptionalCard : public CVkFrameControllerSubBoard {
 public:
  void RequestBoardData() override {}
  std::string GetBoardTypeName() const override { return {}; }
  std::string GetBoardName() const override { return {}; }
  // A copy of the card-data part of the record; false without one.
  bool GetCardData(std::array<uint8_t, 2048>& data) const;
};

class CVkFrameControllerOutputOption : public CVkFrameControllerOptionalCard {
 public:
  CVkFrameControllerOutputOption();
  std::string GetBDXType() const override;
};

class CVkFrameControllerOutputMonitor : public CVkFrameControllerOptionalCard {
 public:
  CVkFrameControllerOutputMonitor();
  std::string GetBDXType() const override;
};

// What input and output cards share: the port range kept for offline cards,
// the channels whose SFP power alarms the user switched off, and the
// parser that reads the record. Until the first record every reader
// answers its fallback. A reader holds its own reference to the parser, so
// a parser replaced on the receive thread lives on until it is done.
class CVkFrameControllerIOCard : public CVkFrameControllerSubBoard {
 public:
  uint16_t GetStartPort() const { return startPort_.load(); }
  void SetStartPort(uint16_t port) { startPort_ = port; }
  uint16_t GetEndPort() const { return endPort_.load(); }
  void SetEndPort(uint16_t port) { endPort_ = port; }

  std::string GetBDXType() const override;
  // The description of the card's current model: a new model loads anew.
  std::shared_ptr<VkBDXData::CVkBDXPane> GetBDXPane() override;
  bool GetVersionInfo(std::string& text, int versionId) const override;
  bool SetBoardStatus(uint16_t word) override;
  bool GetBoardStatus(uint16_t& word) const override;
  bool GetBoardInfo(uint16_t& word) const override;
  int GetImageType() const override;
  std::string GetBoardTypeName() const override;
  bool IsPortA() const override;
  uint16_t GetErrorCount() const override;
  std::string GetRail1Text() const override;
  std::string GetRail2Text() const override;
  std::string GetRail3Text() const override;
  std::string GetRail4Text() const override;
  bool IsRail1Normal() const override;
  bool IsRail2Normal() const override;
  bool IsRail3Normal() const override;
  bool IsRail4Normal() const override;
  bool AreRailsNormal() const override;
  int GetTemperature() const override;

  // The parser's kind; 0 without one.
  int GetParserKind() const;
  int GetParserVariant() const { return GetParserKind(); }
  bool GetPortFlag(int port) const;

  bool IsIgnorePower(uint16_t channel) const;
  void SetIgnorePower(uint16_t channel);
  void ClearIgnorePower(uint16_t channel);
  int GetIgnorePowerCount() const;
  // The index-th smallest channel; 0 when the index is out of range.
  uint16_t GetIgnorePowerAt(int index) const;
  void RemoveIgnorePower(uint16_t channel) { ClearIgnorePower(channel); }
  uint16_t GetIgnorePowerPort(int index) const { return GetIgnorePowerAt(index); }

 protected:
  virtual std::shared_ptr<IVkFrameControllerIOParser> IOParser() const = 0;
  // Stores the record; a fresh parser replaces the slot's only when its kind
  // differs, and then the cached description pane goes.
  template <class Parser>
  const p2_present_board_data* StoreRecord(const p2_present_board_data& record, std::shared_ptr<Parser> fresh,
                                           std::shared_ptr<Parser>& slot);
  // "%s %d" or "%s %d[%s][%s:%d-%d]" of the card's name, type and range.
  std::string NameWithRange(const char* kind, const char* rangeName, int first, int last) const;
  // First port from the record's offset at offsetField (+1), or StartPort;
  // last port from the count, or EndPort.
  int FirstPort(size_t offsetField) const;
  int LastPort(size_t offsetField, size_t countField) const;

 private:
  std::atomic<uint16_t> startPort_{0};
  std::atomic<uint16_t> endPort_{0};
  std::set<uint16_t> ignorePower_;               // guarded by the state lock
  std::shared_ptr<VkBDXData::CVkBDXPane> pane_;  // guarded by the state lock
};

class CVkFrameControllerInput : public CVkFrameControllerIOCard {
 public:
  CVkFrameControllerInput();

  const p2_present_board_data* SetBoardData(const p2_present_board_data& record) override;
  void RequestBoardData() override;
  std::string GetBoardName() const override;

  uint16_t GetInputOffset() const;
  uint16_t GetInputCount() const;
  int GetFirstInput() const;
  int GetLastInput() const;
  void SetPortSignal(int port, uint16_t value);
  std::shared_ptr<IVkFrameControllerInputParser> GetParser() const;

 protected:
  std::shared_ptr<IVkFrameControllerIOParser> IOParser() const override;

 private:
  std::shared_ptr<IVkFrameControllerInputParser> parser_;  // guarded by the state lock
};

class CVkFrameControllerOutput : public CVkFrameControllerIOCard {
 public:
  CVkFrameControllerOutput();

  const p2_present_board_data* SetBoardData(const p2_present_board_data& record) override;
  void RequestBoardData() override;
  std::string GetBoardName() const override;

  uint16_t GetOutputOffset() const;
  uint16_t GetOutputCount() const;
  int GetFirstOutput() const;
  int GetLastOutput() const;
  // Empty without a parser.
  std::string GetPortStatusText(int port) const;
  bool IsAspectChangeSupported() const;
  // Bit 15 of the word at offset 54 of the card's own record.
  bool Is3GCard() const;
  bool HasConverterFlag() const { return Is3GCard(); }
  // The input switched to the frame output; 0 when none.
  uint16_t GetSwitchedInput(uint16_t output) const;
  uint16_t GetRoutedInput(uint16_t output) const { return GetSwitchedInput(output); }
  std::shared_ptr<IVkFrameControllerOutputParser> GetParser() const;

 protected:
  std::shared_ptr<IVkFrameControllerIOParser> IOParser() const override;

 private:
  std::shared_ptr<IVkFrameControllerOutputParser> parser_;  // guarded by the state lock
};
