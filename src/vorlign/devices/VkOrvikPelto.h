#pragma once
// The frame-controller module (Pelto) of one frame of the audio system. The
// program never talks to it: its Zarn controllers fill it with every board's
// records, the SFP status, the crosspoints and the port configuration, and
// it compares each new board record with the last one and raises alarms.
//
// Threads: the board maps lock themselves; the SFP block, the crosspoint map
// and the matrix configuration sit under the Pelto's data lock, and readers
// get copies.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "vkshared/MapIdToPtr.h"
#include "vkshared/P2BoardRecords.h"
#include "vorlign/devices/VkP2Controller.h"

namespace corvane {
class Archive;
}
class CVkOrvikHAPelto;
class CVkOrvikHAZarn;
class CVkOrvikZarn;
class COrvikBoardData;

class CVkOrvikPelto : public CVkP2Controller {
 public:
  using SwitchMap = std::map<uint16_t, uint16_t>;

  CVkOrvikPelto();
  ~CVkOrvikPelto() override;

  // --- overrides ------------------------------------------------------------------
  int Connect() override;
  int Disconnect() override;
  int CheckActive() override;
  int IsConnectionValid() override;
  std::string GetBDXType() const override { return "OrvikPelto_1.0.0"; }
  CVkDevicePtr FindChildByGUID(const std::string& guid) const override;
  std::string GetGUID() const override;
  int32_t GetSubInfoEntityType() const override;
  bool GetVersionInfo(std::string& text, int versionId) const override;
  std::string GetSerialNumber() const override;
  int SendP2TCPMessage(std::unique_ptr<P2Message> message) override;
  void SendFlashTransferRequest(const P2FlashTransferRequest& request) override;
  void BeginDownload() override;
  void EndDownload() override;
  int CheckActiveBySync() override;
  std::string GetRedundancyStateText() const override;

  // --- virtual operations added -------------------------------------------------
  virtual void SetOwnBoardData(const p2_present_board_data& record);
  virtual std::string GetSyncReferenceText() const;
  virtual std::string GetPowerStatusText() const;
  virtual int GetIOBlockSize() const { return 512; }
  virtual int GetMAXControllerCount() const { return 16; }

  bool IsEPelto() const { return GetDeviceType() == DeviceType::OrvikEPelto; }
  int GetPortCount() const { return portCount_; }

  // --- tree ---------------------------------------------------------------------------
  std::shared_ptr<CVkOrvikHAPelto> GetHAPelto() const;
  std::shared_ptr<CVkOrvikHAZarn> GetHAZarn() const;
  std::shared_ptr<CVkOrvikZarn> GetActiveZarn() const;
  int IsRedundantPelto() const;
  uint16_t GetOutputOffset() const;
  std::string GetBaseIP() const;

  // --- board records -----------------------------------------------------------------
  int GetBoardData(uint16_t board, p2_present_board_data* out) const;
  int GetBoardParamData(uint16_t board, p2_present_board_parameter_data* out) const;
  int GetOwnBoardId() const { return 1; }
  int GetOwnBoardData(p2_present_board_data* out) const { return GetBoardData(1, out); }
  int GetFirstBoardData(p2_present_board_data* out) const { return boardData_.GetFirst(out); }
  int GetNextBoardData(uint16_t board, p2_present_board_data* out) const { return boardData_.GetNext(board, out); }
  void SetBoardData(uint16_t board, const p2_present_board_data& record);
  void SetBoardParamData(uint16_t board, const p2_present_board_parameter_data& record);

  // --- frame data (copies in and out under the data lock) ---------------------------------
  void SetOrvikMatrixConfiguration(const p2_present_orvik_matrix_configuration& configuration);
  p2_present_orvik_matrix_configuration GetMatrixConfiguration() const;
  // Stores the configuration when it differs; true when it did.
  bool ReplaceMatrixConfiguration(const p2_present_orvik_matrix_configuration& configuration);
  uint16_t GetSwitchInput(uint16_t output) const;
  SwitchMap GetSwitchMap() const;
  void SetSwitch(uint16_t output, uint16_t input);
  // Zeroes 516 bytes of out, then copies the SFP block.
  void GetStatusBlock(p2_present_sfp_data* out) const;
  void SetStatusBlock(const p2_present_sfp_data& block);

  // --- own board status ----------------------------------------------------------------------
  int GetBoardTemperature() const;
  bool IsTemperatureNormal() const;
  int GetVIO1Status() const;
  int GetVIO2Status() const;
  int Get1pt2VStatus() const;
  int Get3pt3VStatus() const;
  int Get24VStatus() const;
  int Get2pt5VStatus() const;
  int GetEPelto1p0Status() const;
  int GetEPelto2p5Status() const;
  int GetEPelto3p3Status() const;
  int GetEPeltoSerdes1Status() const;
  int GetEPeltoSerdes2Status() const;
  std::string GetBoardTypeName() const;
  std::string GetPeltoCPLDVersionText() const;
  std::string GetCPLDVersionText() const { return GetPeltoCPLDVersionText(); }
  std::string GetPeltoV2VersionText() const;
  std::string GetPeltoV4VersionText() const;

  // --- requests through the active Zarn ----------------------------------------------------------
  void FetchOwnBoardData();
  void FetchOrvikMtxConfiguration();
  void RequestOrvikMatrixConfiguration();
  void RequestBoardSfpData(uint16_t board, uint32_t mode);
  void SendSetOrvikMatrixConfiguration(const p2_present_orvik_matrix_configuration& configuration);
  void SendSetBoardParameterData(const p2_present_board_parameter_data& record);

  // Saves or restores the parameter records of the frame's boards. A restore
  // checks the whole entry first: one that is short, runs on, or names a board
  // the frame lacks sends nothing and answers 0.
  int Serialize(corvane::Archive& archive);

  // Posts an alarm of the event catalogue for the device.
  static void PostAlarmRecord(int32_t code, const std::string& text, const CVkDevicePtr& device);

 protected:
  // The own record as a view over a copy: false without an own record.
  bool ReadOwnRecord(p2_present_board_data& record) const;
  // Compares old and new own records and raises the alarms.
  void CompareOwnStandard(const p2_present_board_data& old, const p2_present_board_data& now,
                          const std::string& oldText, const std::string& newText);
  void CompareOwnEnhanced(const p2_present_board_data& old, const p2_present_board_data& now,
                          const std::string& oldText, const std::string& newText);
  void RefillSfpFromOwnRecord(const p2_present_board_data& record);
  void SetPortCount(int count) { portCount_ = count; }
  void StoreOwnRecord(const p2_present_board_data& record) { boardData_.SetData(1, &record); }
  // Asks the decoder over a copy of the own record; fallback without one.
  template <class T, class F>
  T OwnValue(T fallback, F read) const;

 private:
  CMapIdToPtr<p2_present_board_data> boardData_;
  CMapIdToPtr<p2_present_board_parameter_data> boardParams_;
  mutable std::mutex dataLock_;
  p2_present_sfp_data sfp_{};
  SwitchMap switches_;
  p2_present_orvik_matrix_configuration matrixConfig_{};
  int portCount_ = 8;

  // The layout of a board's status record: the own record's is the module's
  // (enhanced for an EPelto), an I/O board's the board's own.
  int CarriedLayout(uint16_t board) const;
};

// The enhanced Pelto of Saltor1500 systems.
class CVkOrvikEPelto : public CVkOrvikPelto {
 public:
  CVkOrvikEPelto();
  ~CVkOrvikEPelto() override;

  bool GetVersionInfo(std::string& text, int versionId) const override;
  std::string GetSerialNumber() const override;
  void SetOwnBoardData(const p2_present_board_data& record) override;
  std::string GetSyncReferenceText() const override;
  std::string GetPowerStatusText() const override;
  int GetIOBlockSize() const override { return 1536; }
  int GetMAXControllerCount() const override { return 20; }
};
