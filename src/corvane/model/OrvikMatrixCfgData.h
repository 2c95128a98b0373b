#pragma once
// The audio matrix configuration of the whole program: up to four audio
// systems (found by their base IP text), four frames each, with the board
// type of every port and the mux/demux names of every board, kept in its
// wire form (big-endian) and read and written at its field offsets.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "vkshared/P2BoardRecords.h"

#pragma pack(push, 1)
// One port of a frame's configuration: port id, board type, first input,
// first output, flag byte and four reserved bytes.
struct p2_orvik_configuration_data {
  uint8_t bytes[15];
};
// The bulk configuration: system count, then four system records.
struct p2_com_present_bulk_system_orvik_matrix_configuration {
  uint8_t bytes[105194];
};
#pragma pack(pop)
static_assert(sizeof(p2_orvik_configuration_data) == 15);
static_assert(sizeof(p2_com_present_bulk_system_orvik_matrix_configuration) == 105194);

class COrvikMatrixCfgData {
 public:
  // The record's layout.
  static constexpr int kSystems = 4;
  static constexpr int kMatrices = 4;
  static constexpr int kPorts = 24;
  static constexpr int kNamedPorts = 8;
  static constexpr int kNames = 16;
  static constexpr size_t kSystemBase = 2;
  static constexpr size_t kSystemSize = 26298;
  static constexpr size_t kSystemIP = 58;
  static constexpr size_t kMatrixBase = 74;
  static constexpr size_t kMatrixSize = 362;
  static constexpr size_t kPortEntrySize = 15;
  static constexpr size_t kNameTableBase = 1522;
  static constexpr size_t kNameTableSize = 6194;
  static constexpr size_t kNameEntrySize = 258;
  static constexpr size_t kNamesField = 256;

  COrvikMatrixCfgData();
  COrvikMatrixCfgData(const COrvikMatrixCfgData&) = default;
  COrvikMatrixCfgData& operator=(const COrvikMatrixCfgData&) = default;
  virtual ~COrvikMatrixCfgData();

  // The whole record, for raw saving and loading.
  p2_com_present_bulk_system_orvik_matrix_configuration* GetBulkSystemOrvikMatrixConfigDataPtr() { return &record_; }
  void InitOrvikMatrixConfigData();

  // Matrix m (0..3) of the first system whose IP text equals ip; null when none.
  p2_present_orvik_matrix_configuration* GetOrvikMatrixConfigurationPtr(const std::string& ip, int matrix);
  // The port entry with that port id among the counted entries of the matrix,
  // in the first matching system that has one; null when none.
  p2_orvik_configuration_data* GetOrvikConfigurationDataPtr(const std::string& ip, int matrix, uint16_t portId);
  // The names of one board, joined with "," into its names field (table
  // position port id - 2) in every matching system.
  void SetMuxDemuxNamesArray(const std::string& ip, int matrix, uint16_t portId, const std::vector<std::string>& names);
  // 16 names: empty, then each matching entry's stored names over them.
  void GetMuxDemuxNamesArray(const std::string& ip, int matrix, uint16_t portId, std::vector<std::string>& names);

 protected:
  // Splits the names text at "," into the array from element 0 on; only the
  // last piece is cut to 8 characters. At most the array's elements are filled.
  static void VideoNamesStringToArray(std::string text, std::vector<std::string>& names);

 private:
  uint8_t* System(int s) { return record_.bytes + kSystemBase + kSystemSize * static_cast<size_t>(s); }
  // Systems 0 .. count - 1 whose IP text is ip.
  std::vector<uint8_t*> MatchingSystems(const std::string& ip);

  p2_com_present_bulk_system_orvik_matrix_configuration record_;
};
