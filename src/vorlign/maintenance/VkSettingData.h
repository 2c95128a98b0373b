#pragma once
// Saved settings of cards, frames and Bremt boxes: named parameter values as
// the devices know them. Records appended to a frame or a vector are owned by
// it; entries are values. Look-ups compare exactly and the first match wins;
// duplicate names are kept as they come.
#include <memory>
#include <string>
#include <vector>

namespace VkSetting {

// One saved parameter.
class CVkSettingData {
 public:
  CVkSettingData(std::string paraName, std::string value);
  virtual ~CVkSettingData();
  CVkSettingData(const CVkSettingData&) = default;
  CVkSettingData& operator=(const CVkSettingData&) = default;

  virtual void SetValue(const std::string& value);
  std::string GetParaName() const { return paraName_; }
  std::string GetValue() const { return value_; }

 private:
  std::string paraName_;
  std::string value_;
};

// The parameters of one list, shared by cards and boxes.
class CVkSettingList {
 public:
  virtual ~CVkSettingList();

  int GetSettingCount() const { return static_cast<int>(entries_.size()); }
  // Null past the end.
  CVkSettingData* GetSetting(int index);
  const CVkSettingData* GetSetting(int index) const;
  CVkSettingData* GetSetting(const std::string& name);
  const CVkSettingData* GetSetting(const std::string& name) const;
  // Empty when no entry has that name.
  std::string GetValue(const std::string& name) const;
  // Changes the first entry of that name; adds none.
  void SetSetting(const std::string& name, const std::string& value);
  void AddSetting(const std::string& name, const std::string& value);
  void AddSetting(const CVkSettingData& entry);
  void RemoveSetting(const std::string& name);

 protected:
  CVkSettingList() = default;
  CVkSettingList(const CVkSettingList&) = default;
  CVkSettingList& operator=(const CVkSettingList&) = default;

 private:
  std::vector<CVkSettingData> entries_;
};

// The saved parameters of one card.
class CVkBoardSetting : public CVkSettingList {
 public:
  CVkBoardSetting(std::string bdxType, int slotNum);
  ~CVkBoardSetting() override;
  CVkBoardSetting(const CVkBoardSetting&) = default;
  CVkBoardSetting& operator=(const CVkBoardSetting&) = default;

  std::string GetBDXType() const { return bdxType_; }
  void SetBDXType(const std::string& bdxType) { bdxType_ = bdxType; }

  int SlotNum = 0;

 private:
  std::string bdxType_;
};

// The saved parameters of one Bremt box.
class CVkBfsSetting : public CVkSettingList {
 public:
  CVkBfsSetting(std::string dorrinType, std::string serialNum, std::string model);
  ~CVkBfsSetting() override;
  CVkBfsSetting(const CVkBfsSetting&) = default;
  CVkBfsSetting& operator=(const CVkBfsSetting&) = default;

  std::string GetDorrinType() const { return dorrinType_; }
  std::string GetDorrinSerialNum() const { return serialNum_; }
  std::string GetDorrinModel() const { return model_; }

 private:
  std::string dorrinType_;
  std::string serialNum_;
  std::string model_;
};

using BoardSettingList = std::vector<std::unique_ptr<CVkBoardSetting>>;

// The saved cards of one frame, by the frame's GUID text.
class CVkFrameSetting {
 public:
  explicit CVkFrameSetting(std::string id);
  virtual ~CVkFrameSetting();
  // Deep: every card is copied.
  CVkFrameSetting(const CVkFrameSetting& other);
  CVkFrameSetting& operator=(const CVkFrameSetting&) = delete;

  std::string GetID() const { return id_; }
  int GetBoardSettingCount() const { return static_cast<int>(boards_.size()); }
  CVkBoardSetting* GetBoardSetting(int index) const;
  CVkBoardSetting* GetBoardSetting(const std::string& bdxType) const;
  CVkBoardSetting* GetBoardSetting(const std::string& bdxType, int slotNum) const;
  CVkBoardSetting* FindtBoardSetting(int slotNum) const;
  // Takes ownership; a null record is ignored.
  void AddBoardSetting(std::unique_ptr<CVkBoardSetting> board);

 private:
  std::string id_;
  BoardSettingList boards_;
};

class CVkFrameSettingVector {
 public:
  CVkFrameSettingVector() = default;
  virtual ~CVkFrameSettingVector();
  CVkFrameSettingVector(const CVkFrameSettingVector& other);
  CVkFrameSettingVector& operator=(const CVkFrameSettingVector& other);

  int GetFrameSettingCount() const { return static_cast<int>(frames_.size()); }
  CVkFrameSetting* GetFrameSetting(int index) const;
  CVkFrameSetting* GetFrameSetting(const std::string& id) const;
  void AddFrameSetting(std::unique_ptr<CVkFrameSetting> frame);
  void ClearFrameSetting();

 private:
  std::vector<std::unique_ptr<CVkFrameSetting>> frames_;
};

class CVkBfsSettingVector {
 public:
  CVkBfsSettingVector() = default;
  virtual ~CVkBfsSettingVector();
  CVkBfsSettingVector(const CVkBfsSettingVector& other);
  CVkBfsSettingVector& operator=(const CVkBfsSettingVector& other);

  int GetDorrinSettingCount() const { return static_cast<int>(boxes_.size()); }
  CVkBfsSetting* GetDorrinSetting(int index) const;
  // First box with that serial number.
  CVkBfsSetting* GetDorrinSetting(const std::string& serialNum) const;
  void AddDorrinSetting(std::unique_ptr<CVkBfsSetting> box);
  void ClearSetting();

 private:
  std::vector<std::unique_ptr<CVkBfsSetting>> boxes_;
};

}  // namespace VkSetting
