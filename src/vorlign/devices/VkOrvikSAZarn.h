#pragma once
// A controller module of a standalone audio router, reached by P2 over TCP.
// It runs the audio controllers' shared machinery; its scan keeps the data in
// the matrix above its pair and in the I/O boards, and ends with the alias.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "vorlign/devices/VkOrvikSAMatrix.h"
#include "vorlign/devices/VkOrvikZarnBase.h"

class CVkOrvikSAHAZarn;

class CVkOrvikSAZarn : public CVkOrvikZarnBase {
 public:
  static constexpr uint32_t kNotificationMask = 0x241E0400;

  CVkOrvikSAZarn();
  ~CVkOrvikSAZarn() override;

  std::string GetBDXType() const override { return "OrvikSAZarn_1.0.0"; }
  void RegisterNotifications() override;

  // --- tree -------------------------------------------------------------------------------
  std::shared_ptr<CVkOrvikSAHAZarn> GetHAZarn() const;
  std::shared_ptr<CVkOrvikSAMatrix> GetSAMatrix() const;
  CVkOrvikSAMatrix::SwitchMap GetSwitchMap() const;

  // --- version texts (sub-information ids 11 to 13) -----------------------------------------
  std::string GetBootVersionText() const { return FormatVersion(GetVersionValue(11)); }
  std::string GetAppVersionText() const { return FormatVersion(GetVersionValue(12)); }
  std::string GetCPLDVersionText() const { return FormatVersion(GetVersionValue(13)); }

  // --- requests -------------------------------------------------------------------------------
  // 226 with the stored strobe, outputs 1 .. output count.
  void RequestAllPhysicalRouterStatus();
  // 279 with the record: the board settings views set parameters this way.
  void PresentBoardParameterData(const p2_present_board_parameter_data& record) { SendSetBoardParameterData(record); }
  // Take physical switch (125), 5-byte entries.
  void TakePhysicalSwitch(const std::vector<FcTakeSwitchData>& list);
  void TakeSwitch(uint16_t output, uint16_t input, uint8_t strobe);

 protected:
  std::string TraceName() const override { return "CVkOrvikSAZarn"; }
  void DispatchReply(uint32_t type, Bytes p, size_t n, bool scan) override;
  CVkDevicePtr GetSystemDevice() const override { return GetSAMatrix(); }
  void StoreSwitch(uint16_t output, uint16_t input) override;
  void FinishCardChange(uint16_t board, uint32_t code) override;

 private:
  void HandleNak(uint32_t refused);
  void ScanNetParams(Bytes p, size_t n);
  void ScanSubInfo(Bytes p, size_t n);
  void ScanSubentityStatus(Bytes p, size_t n);
  void ScanBoardData(Bytes p, size_t n);
  void ScanBoardParams(Bytes p, size_t n);
  void ScanCrosspoints(Bytes p, size_t n);
  void ScanSfpStatus(Bytes p, size_t n);
  void HandlePresentAlias(Bytes p, size_t n);
  void StoreSubentityStatus(Bytes p, size_t n);
  void StoreBoardData(Bytes p, size_t n);
  void StoreBoardParams(Bytes p, size_t n);
  void HandleBoardDataSingle(Bytes p, size_t n);
};
