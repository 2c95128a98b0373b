#pragma once
// One parameter of a device description: its name in the description, its
// code on the Wen protocol, caption, default, unit and current value. Text
// parameters and the program's own local parameters use this class; numeric
// and switch parameters derive from it.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace VkBDXData {

// The module every class of the pane tree reports its failures under.
inline constexpr const char* kBDXPaneModule = "VkBDXPane";

// The kind of a content, used to copy it and to choose how a condition
// compares its value.
enum BDX_CONTENT_TYPE : int32_t {
  BDX_CONTENT_TEXT = 0,
  BDX_CONTENT_CONTROL = 1,
  BDX_CONTENT_SWITCH = 2,
};

// Fields that are fixed once a description is loaded, shared by every copy
// of a content: a pane copy then holds little more than its values. Edit,
// used while loading, gives the content its own fields before writing.
template <class T>
class CVkSharedFields {
 public:
  const T& Get() const { return *m_pFields; }
  T& Edit() {
    if (m_pFields.use_count() > 1) m_pFields = std::make_shared<T>(*m_pFields);
    return *m_pFields;
  }

 private:
  std::shared_ptr<T> m_pFields = std::make_shared<T>();
};

class CVkBDXContent;
// The contents of one pane, owned by the pane, in the order they were added.
using BDXContentList = std::vector<std::unique_ptr<CVkBDXContent>>;

class CVkBDXContent {
 public:
  CVkBDXContent();
  CVkBDXContent(const CVkBDXContent& other) = default;
  CVkBDXContent& operator=(const CVkBDXContent& other) = default;
  virtual ~CVkBDXContent();

  // A text content's value starts at its default.
  virtual void SetDefault(const std::string& text);
  // Stores the unit.
  virtual void SetText2(const std::string& text);
  virtual void SetValue(const std::string& text);
  virtual std::string GetValue() const;
  virtual double ToDisplayValue(double x) const;
  virtual std::string GetDisplayText(const std::string& text) const;

  int32_t GetType() const { return m_nType; }
  const std::string& GetParameter() const { return m_Fixed.Get().parameter; }
  void SetParameter(const std::string& name) { m_Fixed.Edit().parameter = name; }
  const std::string& GetWenName() const { return m_Fixed.Get().wenName; }
  // Also decides whether the content is local.
  void SetWenName(const std::string& code);
  bool IsSpecial() const { return m_Fixed.Get().special; }
  void SetSpecial(bool special) { m_Fixed.Edit().special = special; }
  const std::string& GetLabel() const { return m_Fixed.Get().label; }
  void SetLabel(const std::string& label) { m_Fixed.Edit().label = label; }
  std::string GetDefault() const;
  const std::string& GetUnit() const { return m_Fixed.Get().unit; }
  bool IsSettable() const { return m_bSettable; }
  void SetSettable(bool settable) { m_bSettable = settable; }
  // Shown in a password box: its value is never written to the log.
  bool IsSecret() const { return m_bSecret; }
  void SetSecret(bool secret) { m_bSecret = secret; }
  bool IsLocal() const { return m_Fixed.Get().isLocal; }
  bool IsReceived() const;
  void SetReceived(bool received);
  // The lock of the pane that holds the content: value, default and received
  // flag are read and written under it (loader, device and UI threads).
  void SetValueLock(std::shared_ptr<std::recursive_mutex> lock) { m_pValueLock = std::move(lock); }
  const std::shared_ptr<std::recursive_mutex>& GetValueLock() const { return m_pValueLock; }
  // The current value as the user reads it.
  std::string GetDisplayValue() const { return GetDisplayText(GetValue()); }

 protected:
  explicit CVkBDXContent(int32_t type);

  // Written by the subclasses' own SetDefault.
  void StoreDefault(const std::string& text);
  // Holds the pane's value lock (nothing for a content outside a pane).
  std::unique_lock<std::recursive_mutex> LockValue() const;

 private:
  struct Fixed {
    std::string parameter;
    std::string wenName;
    std::string label;
    std::string unit;
    bool special = false;
    bool isLocal = true;
  };

  int32_t m_nType;
  CVkSharedFields<Fixed> m_Fixed;
  std::string m_strDefault;
  bool m_bSettable = false;
  bool m_bSecret = false;
  bool m_bReceived = true;
  std::string m_strValue;
  std::shared_ptr<std::recursive_mutex> m_pValueLock;
};

// Codes beginning with "LOCAL" (any case) are values the program supplies.
bool IsLocalPara(std::string_view code);

// The first content whose parameter name equals the name, ignoring case.
bool FindContentByParameter(const BDXContentList& contents, std::string_view name, CVkBDXContent*& content);

// The contents of a pane by parameter name, ignoring ASCII case, the first of
// equal names winning as FindContentByParameter does. Binding a pane's
// controls looks up every control's parameter: one index per binding instead
// of a scan per control.
class CVkBDXContentIndex {
 public:
  // Implicit: a list can be passed where an index is taken.
  CVkBDXContentIndex(const BDXContentList& contents);  // NOLINT(google-explicit-constructor)
  CVkBDXContent* Find(std::string_view name) const;

 private:
  std::unordered_map<std::string, CVkBDXContent*> byName_;
};

// Decimals written in a number text, ignoring trailing zeros: "2.50" has 1,
// "1.000" none.
int32_t CountDecimals(std::string_view text);

}  // namespace VkBDXData
