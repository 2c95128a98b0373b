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
  const T& Get() const { return *fields_; }
  T& Edit() {
    if (fields_.use_count() > 1) fields_ = std::make_shared<T>(*fields_);
    return *fields_;
  }

 private:
  std::shared_ptr<T> fields_ = std::make_shared<T>();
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

  int32_t GetType() const { return type_; }
  const std::string& GetParameter() const { return fixed_.Get().parameter; }
  void SetParameter(const std::string& name) { fixed_.Edit().parameter = name; }
  const std::string& GetWenName() const { return fixed_.Get().wenName; }
  // Also decides whether the content is local.
  void SetWenName(const std::string& code);
  bool IsSpecial() const { return fixed_.Get().special; }
  void SetSpecial(bool special) { fixed_.Edit().special = special; }
  const std::string& GetLabel() const { return fixed_.Get().label; }
  void SetLabel(const std::string& label) { fixed_.Edit().label = label; }
  std::string GetDefault() const;
  const std::string& GetUnit() const { return fixed_.Get().unit; }
  bool IsSettable() const { return settable_; }
  void SetSettable(bool settable) { settable_ = settable; }
  // Shown in a password box: its value is never written to the log.
  bool IsSecret() const { return secret_; }
  void SetSecret(bool secret) { secret_ = secret; }
  bool IsLocal() const { return fixed_.Get().isLocal; }
  bool IsReceived() const;
  void SetReceived(bool received);
  // The lock of the pane that holds the content: value, default and received
  // flag are read and written under it (loader, device and UI threads).
  void SetValueLock(std::shared_ptr<std::recursive_mutex> lock) { valueLock_ = std::move(lock); }
  const std::shared_ptr<std::recursive_mutex>& GetValueLock() const { return valueLock_; }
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

  int32_t type_;
  CVkSharedFields<Fixed> fixed_;
  std::string default_;
  bool settable_ = false;
  bool secret_ = false;
  bool received_ = true;
  std::string value_;
  std::shared_ptr<std::recursive_mutex> valueLock_;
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
