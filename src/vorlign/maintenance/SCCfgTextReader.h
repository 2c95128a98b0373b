#pragma once
// Reads a configuration text file into a system controller's router
// database: each record adds to, or replaces records of, the model as it is.
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

class CSCCommonCfg;
struct p2_com_panel_data;

// A named serial link of an LNK record.
struct CSCCfgTextLink {
  std::string name;
  std::string protocol;
  std::string checksum;
  std::string terminator;
  std::string fifth;  // stored only
};

class CSCCfgTextReader {
 public:
  CSCCfgTextReader();
  // The model is not owned; without one an import does nothing.
  void SetConfiguration(CSCCommonCfg* model) { model_ = model; }

  // Checks the whole file first (it can be read; no line is longer than
  // 8191 characters), then imports it. True when applied; otherwise nothing
  // was changed and GetError() says why.
  bool ReadFile(const std::string& path);
  // The main loop over a file already checked.
  void ImportLines(const std::string& path);

  const std::string& GetError() const { return error_; }
  // Lines that were skipped or cut (each also logged), in file order.
  const std::vector<int>& GetSkippedLines() const { return skipped_; }

  static int KeywordCode(const std::string& keyword);

  // What a field of a panel record sets, after its lock priority.
  enum class PanelField : uint8_t {
    StatusLevel,
    StatusMethod,
    LevelList,
    DataKeyList,
    SalvoKeyList,
    SourceList,
    DestList,
    SalvoList,
    DefaultDest,
  };

  // One parser a record key; they read the current record.
  void ParseSysRecord();
  void ParseLevRecord();
  void ParseCmpRecord();
  void ParseCatRecord();
  void ParseSrcRecord();
  void ParseDstRecord();
  void ParseRtyRecord();
  void ParseTieRecord();
  void ParseStlRecord();
  void ParseSrnRecord();
  void ParseSrdRecord();
  void ParseBlkRecord();
  void ParseSvgRecord();
  void ParseSveRecord();
  void ParseLnkRecord();
  void ParsePrtRecord();
  void ParsePnlRecord();
  void ParseLstRecord();
  void ParseSftRecord();
  void ParseDscRecord();

 private:
  void ParseLevelList();
  void ParseSrcIncList();
  void ParseDestIncList();
  void ParseSalvoIncList();
  void ParseDataKeyList();
  void ParseSalvoKeyList();
  // The fields of a panel layout from field 6 on, in their order.
  void ParsePanelFields(p2_com_panel_data& panel, std::span<const PanelField> fields);
  void ParseStatusPanel(p2_com_panel_data& panel);

  void SetSystemDefaults();
  void Dispatch(int code);
  // Field k (1 after the key); empty past the end.
  const std::string& F(size_t k) const;
  uint16_t Number(size_t k) const;
  static uint16_t NumberOf(const std::string& field);
  // Fields a record of the kind reads before any per-level, per-key or
  // per-entry run; a record with fewer is skipped.
  size_t RequiredFields(int code) const;
  size_t FieldCount() const { return fields_.empty() ? 0 : fields_.size() - 1; }
  // How many per-level fields the model takes.
  size_t LevelRoom() const;
  // Calls set(level index, field) for each non-empty field from `first`;
  // fields beyond the model's levels are ignored and the line logged.
  void PerLevel(size_t first, const std::function<void(size_t, const std::string&)>& set);
  // Logs a skipped or cut record once per line.
  void Skip(const char* why);
  uint16_t ListId(size_t k, int kind);

  std::map<std::string, CSCCfgTextLink> links_;
  std::vector<std::string> fields_;
  CSCCommonCfg* model_ = nullptr;
  std::string path_;
  std::string error_;
  std::vector<int> skipped_;
  int line_ = 0;
};
