#pragma once
// Reads a configuration text file into a system controller's router
// database: each record adds to, or replaces records of, the model as it is.
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

class CSCCfgTextFile;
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
  virtual ~CSCCfgTextReader() = default;
  CSCCfgTextReader(const CSCCfgTextReader&) = delete;
  CSCCfgTextReader& operator=(const CSCCfgTextReader&) = delete;
  // The model is not owned; without one an import does nothing.
  void SetConfiguration(CSCCommonCfg* model) { model_ = model; }

  // Checks the whole file first (it can be read; no line is longer than
  // 8191 characters), then imports it. True when applied; otherwise nothing
  // was changed and GetError() says why.
  bool ReadFile(const std::string& path);
  // The main loop over a file already checked.
  void ImportLines(const std::string& path);

  const std::string& GetError() const { return error_; }
  // Records not imported, or imported only in part (each also logged), by
  // line in file order, whatever the reason: a missing field, a key or
  // keyword not read, more fields than the model holds, or a refusal by the
  // model.
  const std::vector<int>& GetSkippedLines() const { return skipped_; }
  // The line at which reading stopped with text still to come (a blank line
  // or one that does not begin with "(" ends the records); 0 when the file
  // was read to its end.
  int GetStopLine() const { return stoppedAt_; }
  // Whether that line was the first and began with a UTF-8 byte-order mark.
  bool StoppedAtByteOrderMark() const { return stoppedAtMark_; }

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
  virtual void ParseSysRecord();
  virtual void ParseLevRecord();
  virtual void ParseCmpRecord();
  void ParseCatRecord();
  virtual void ParseSrcRecord();
  virtual void ParseDstRecord();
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
  virtual void ParsePnlRecord();
  virtual void ParseLstRecord();
  void ParseSftRecord();
  void ParseDscRecord();

 protected:
  void ParseLevelList();
  void ParseSrcIncList();
  void ParseDestIncList();
  void ParseSalvoIncList();
  void ParseDataKeyList();
  void ParseSalvoKeyList();
  // The panel type a data-key or salvo-key list of the model keyword gets
  // (0: none).
  virtual int32_t DataKeyListPanelType(const std::string& keyword) const;
  virtual int32_t SalvoKeyListPanelType(const std::string& keyword) const;
  // The record kinds both readers share, the number of a level, source or
  // destination set from its id when numbered; a component's type keywords
  // from the function, listed on its level when asked for.
  void ReadLevel(bool numbered);
  void ReadSource(bool numbered);
  void ReadDest(bool numbered);
  void ReadComponent(int32_t (*type)(const std::string& keyword), bool listOnLevel);
  // The fields of a panel layout from field 6 on, in their order.
  void ParsePanelFields(p2_com_panel_data& panel, std::span<const PanelField> fields);
  void ParseStatusPanel(p2_com_panel_data& panel);

  virtual void SetSystemDefaults();
  virtual void Dispatch(int code);
  // Field k (1 after the key); empty past the end.
  const std::string& F(size_t k) const;
  uint16_t Number(size_t k) const;
  static uint16_t NumberOf(const std::string& field);
  // Fields a record of the kind reads before any per-level, per-key or
  // per-entry run; a record with fewer is skipped.
  virtual size_t RequiredFields(int code) const;
  size_t FieldCount() const { return fields_.empty() ? 0 : fields_.size() - 1; }
  // How many per-level fields the model takes.
  size_t LevelRoom() const;
  // Calls set(level index, field) for each non-empty field from `first`;
  // fields beyond the model's levels are ignored and the line logged.
  void PerLevel(size_t first, const std::function<void(size_t, const std::string&)>& set);
  // Logs a skipped or cut record once per line.
  void Skip(const std::string& why);
  // The model refused the record (what it is, as the log names it).
  void Refused(const char* what);
  // A field of decimal digits (blanks around them allowed) from 0 to 65535.
  static bool IsNumberField(const std::string& field);
  // A source (destination) record's id and per-level values: numbers, each
  // within its level's inputs (outputs); skips the record when one is not.
  bool SideNumbersValid(const char* what, bool inputs);
  // The model's section has no free id for the record.
  void Full(const char* what);
  // The record's key or kind is one this reader does not read.
  void NotRead();
  uint16_t ListId(size_t k, int kind);

  std::vector<std::string> fields_;
  CSCCommonCfg* model_ = nullptr;

 private:
  std::map<std::string, CSCCfgTextLink> links_;
  std::string path_;
  std::string error_;
  std::vector<int> skipped_;
  int stoppedAt_ = 0;
  bool stoppedAtMark_ = false;
  int line_ = 0;

  // Reading stopped at the current line: notes it when text follows.
  void NoteStop(CSCCfgTextFile& file);
};

// The reduced reader of the small-scale controller family: the same file,
// lexer and splitter, its own panel models and fewer record kinds. LEV, SRC
// and DST leave the level, source and destination number at 0, so it suits
// the models that do not number them.
class CSmallScaleCfgTextReader : public CSCCfgTextReader {
 public:
  // The code of one of the family's eight panel models (79 to 86), else 0.
  static int PanelKeywordCode(const std::string& keyword);

  void ParseSysRecord() override;
  void ParseLevRecord() override;
  void ParseCmpRecord() override;
  void ParseSrcRecord() override;
  void ParseDstRecord() override;
  void ParsePnlRecord() override;
  void ParseLstRecord() override;

 protected:
  int32_t DataKeyListPanelType(const std::string& keyword) const override;
  int32_t SalvoKeyListPanelType(const std::string& keyword) const override;
  void SetSystemDefaults() override;
  void Dispatch(int code) override;
  size_t RequiredFields(int code) const override;
};
