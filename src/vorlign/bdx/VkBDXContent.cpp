/*
 * Keeps one parameter's fixed fields apart from its changing state: copies share the fixed fields
 * until one is edited, while value, default and received flag are read and written under the lock
 * the owning pane hands in. Contents are found by parameter name, ignoring case, either by a scan
 * or through an index built once for many lookups.
 */
#include "vorlign/bdx/VkBDXContent.h"

#include "platform/Text.h"

namespace VkBDXData {

namespace {
constexpr std::string_view kLocalPrefix = "LOCAL";
}

CVkBDXContent::CVkBDXContent() : CVkBDXContent(BDX_CONTENT_TEXT) {}

CVkBDXContent::CVkBDXContent(int32_t type) : type_(type) {}

CVkBDXContent::~CVkBDXContent() = default;

void CVkBDXContent::SetDefault(const std::string& text) {
  auto guard = LockValue();
  default_ = text;
  SetValue(text);
}

// Without a pane lock the guard is empty and locks nothing. The mutex is recursive because
// SetDefault still holds it when SetValue locks again.
std::unique_lock<std::recursive_mutex> CVkBDXContent::LockValue() const {
  return valueLock_ ? std::unique_lock<std::recursive_mutex>(*valueLock_) : std::unique_lock<std::recursive_mutex>();
}

void CVkBDXContent::StoreDefault(const std::string& text) {
  auto guard = LockValue();
  default_ = text;
}

// Returns a copy, since a reference could be read after the guard is gone while another thread
// writes.
std::string CVkBDXContent::GetDefault() const {
  auto guard = LockValue();
  return default_;
}

bool CVkBDXContent::IsReceived() const {
  auto guard = LockValue();
  return received_;
}

void CVkBDXContent::SetReceived(bool received) {
  auto guard = LockValue();
  received_ = received;
}

void CVkBDXContent::SetText2(const std::string& text) { fixed_.Edit().unit = text; }

void CVkBDXContent::SetValue(const std::string& text) {
  auto guard = LockValue();
  value_ = text;
}

std::string CVkBDXContent::GetValue() const {
  auto guard = LockValue();
  return value_;
}

double CVkBDXContent::ToDisplayValue(double x) const { return x; }

std::string CVkBDXContent::GetDisplayText(const std::string& text) const { return text; }

void CVkBDXContent::SetWenName(const std::string& code) {
  Fixed& fixed = fixed_.Edit();
  fixed.wenName = code;
  fixed.isLocal = IsLocalPara(code);
}

bool IsLocalPara(std::string_view code) {
  if (code.size() < kLocalPrefix.size()) return false;
  return platform::EqualsNoCase(code.substr(0, kLocalPrefix.size()), kLocalPrefix);
}

// When nothing matches, the caller's pointer keeps its old value, so the result must be tested
// first.
bool FindContentByParameter(const BDXContentList& contents, std::string_view name, CVkBDXContent*& content) {
  for (const auto& c : contents) {
    if (c && platform::EqualsNoCase(c->GetParameter(), name)) {
      content = c.get();
      return true;
    }
  }
  return false;
}

namespace {
std::string FoldCase(std::string_view text) {
  std::string folded(text);
  for (char& ch : folded)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  return folded;
}
}  // namespace

CVkBDXContentIndex::CVkBDXContentIndex(const BDXContentList& contents) {
  byName_.reserve(contents.size());
  // emplace leaves an existing key alone, which is what makes the first of equal names win.
  for (const auto& c : contents)
    if (c) byName_.emplace(FoldCase(c->GetParameter()), c.get());
}

CVkBDXContent* CVkBDXContentIndex::Find(std::string_view name) const {
  const auto it = byName_.find(FoldCase(name));
  return it != byName_.end() ? it->second : nullptr;
}

int32_t CountDecimals(std::string_view text) {
  while (!text.empty() && text.back() == '0') text.remove_suffix(1);
  while (!text.empty() && text.back() == '.') text.remove_suffix(1);
  // "100" was cut to "1" and has no point left, so it counts 0; "0.125" has size 5 and its point
  // at 1, giving 3.
  const size_t dot = text.find('.');
  if (dot == std::string_view::npos) return 0;
  return static_cast<int32_t>(text.size() - dot - 1);
}

}  // namespace VkBDXData
