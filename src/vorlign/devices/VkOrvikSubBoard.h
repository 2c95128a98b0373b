#pragma once
// One audio I/O board of a framed system. Its records live in the Pelto that
// the Pelto pair chooses for it; the board keeps the five header fields the
// Zarn controller copies from them and decodes its health from the record.
#include <cstdint>
#include <memory>
#include <string>

#include "vkshared/P2BoardRecords.h"
#include "vorlign/devices/VkP2Device.h"

class CVkOrvikHAPelto;
class CVkOrvikHAZarn;
class CVkOrvikZarn;

// One row of the board-kind table.
struct OrvikBoardKind {
  uint32_t type;
  const char* typeName;
  const char* bdxType;
  const char* inName;   // null: no input range
  const char* outName;  // null: no output range
  int ranges;           // 1: in, 2: out, 3: in / out
  int split;            // 0: as is, 1: inputs halved, 2: outputs halved, 3: time code (64)
};

class CVkOrvikSubBoard : public CVkP2Device {
 public:
  // The five fields of the board-data header, as the Zarn copies them.
  struct Fields {
    uint32_t type = 0;
    uint16_t inputStart = 0;
    uint16_t outputStart = 0;
    uint16_t inputCount = 0;
    uint16_t outputCount = 0;
  };
  // The five fields of a board-data record.
  static Fields FieldsOf(const p2_present_board_data& record);

  CVkOrvikSubBoard();
  ~CVkOrvikSubBoard() override;

  // The kind of a board type; null for a type the table does not hold.
  static const OrvikBoardKind* FindBoardKind(uint32_t type);
  // The same in the standalone box's table (no matrix offset there).
  static const OrvikBoardKind* FindStandaloneBoardKind(uint32_t type);
  // Port names and range texts of a kind over the fields, numbers shifted by the offset.
  static std::string FormatPortNames(const OrvikBoardKind& kind, const Fields& fields, int offset);
  static std::string FormatPortRange(const OrvikBoardKind& kind, const Fields& fields, int offset);
  // The Altera text of a board-data record (decoded with the layout given).
  static std::string FormatAlteraVersion(uint32_t type, const p2_present_board_data& record, int enhanced);

  // --- overrides -------------------------------------------------------------------
  std::string GetBDXType() const override;
  bool IsStandaloneItem() override { return true; }
  std::string GetIPAddress() const override;
  bool IsSubEntity() const override { return true; }
  int32_t GetSubInfoEntityType() const override { return static_cast<int32_t>(GetFields().type); }
  std::string GetDescriptionInfo() const override;
  bool GetVersionInfo(std::string& text, int versionId) const override;
  bool HasOwnChildren() const override { return false; }
  std::string GetSerialNumber() const override;
  int SendP2TCPMessage(std::unique_ptr<P2Message> message) override;
  void SendFlashTransferRequest(const P2FlashTransferRequest& request) override;
  void BeginDownload() override;
  void EndDownload() override;

  // --- fields ------------------------------------------------------------------------
  uint16_t GetBoardNumber() const { return number_.load(); }
  void SetBoardNumber(uint16_t n) { number_ = n; }
  bool IsEnhanced() const { return enhanced_.load() != 0; }
  void SetEnhanced(int flag) { enhanced_ = flag; }
  // The side the next firmware download goes to: 1 active, 0 standby.
  int GetDownloadSide() const { return downloadSide_.load(); }
  void SetDownloadSide(int side) { downloadSide_ = side; }
  Fields GetFields() const;
  void SetFields(const Fields& fields);
  uint32_t GetBoardType() const { return GetFields().type; }
  void SetBoardType(uint32_t type);
  // The delay-unit selection of the board's settings and delay pages (0 at creation).
  int GetDelayUnit() const { return delayUnit_.load(); }
  void SetDelayUnit(int unit) { delayUnit_ = unit; }

  // --- tree ---------------------------------------------------------------------------
  std::shared_ptr<CVkOrvikHAPelto> GetHAPelto() const;
  std::shared_ptr<CVkOrvikHAZarn> GetHAZarn() const;
  std::shared_ptr<CVkOrvikZarn> GetActiveZarn() const;
  uint16_t GetMtxOffset() const;

  int GetFirstInput() const;
  int GetLastInput() const;
  int GetFirstOutput() const;
  int GetLastOutput() const;
  std::string GetBoardTypeName() const;
  std::string GetPortNamesText() const;
  std::string GetBoardPortText() const { return GetPortNamesText(); }
  std::string GetPortRangeText() const;
  std::string GetDisplayName() const;
  std::string GetShowName() const { return GetDisplayName(); }

  // --- records ---------------------------------------------------------------------------
  // 0 when the pair copied a record, -1 otherwise.
  int GetBoardData(p2_present_board_data* out) const;
  int GetBoardParamData(p2_present_board_parameter_data* out) const;

  // --- decoded status (an all-zero record when none is stored) -------------------
  int GetBoardTemperature() const;
  bool IsTemperatureNormal() const;
  bool IsPowerSupply1OK() const;
  bool IsPowerSupply2OK() const;
  // The board pages' names of the two supplies' states.
  bool IsPowerSupplyOK() const { return IsPowerSupply1OK(); }
  bool IsVoltageOK() const { return IsPowerSupply2OK(); }
  bool IsFan1OK() const;
  bool IsFan2OK() const;
  int GetVIO1Status() const;
  int GetVIO2Status() const;
  int Get1pt2VStatus() const;
  int Get3pt3VStatus() const;
  int Get24VStatus() const;
  int Get2pt5VStatus() const;
  std::string GetSyncReferenceText() const;
  std::string GetCPLDVersionText() const;
  std::string GetVirtex4VersionText() const;
  std::string GetAlteraVersionString() const;

  void FetchBoardData();
  void FetchBoardParamData();
  void ResetBDXPane();
  void ReleaseDescriptionPane() { ResetBDXPane(); }

  // The MADI boards report their supplies on the rails.
  static bool IsMadiBoard(uint32_t type) { return type >= 37 && type <= 39; }

 private:
  std::atomic<uint16_t> number_{0};
  std::atomic<int> enhanced_{0};
  std::atomic<int> downloadSide_{1};
  std::atomic<int> delayUnit_{0};
  mutable std::mutex fieldsLock_;
  Fields fields_;
};
