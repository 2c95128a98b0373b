#include "vorlign/communication/SubnetEntryText.h"

namespace NetworkCfg {

namespace {

std::string TrimBrackets(const std::string& text) {
  const size_t first = text.find_first_not_of(']');
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(']') - first + 1);
}

// Cuts the text at the last separator: the part after it (trimmed) goes to
// `part`, the text keeps what stands before. False when there is none.
bool CutLast(std::string& text, char separator, std::string& part) {
  const size_t at = text.rfind(separator);
  if (at == std::string::npos) return false;
  part = TrimBrackets(text.substr(at + 1));
  text.erase(at);
  return true;
}

}  // namespace

SubnetEntryText SubnetEntryText::Split(const std::string& text) {
  SubnetEntryText entry;
  std::string rest = text;
  if (CutLast(rest, '[', entry.description) && CutLast(rest, '/', entry.mask)) CutLast(rest, '[', entry.ip);
  entry.broadcast = rest;
  return entry;
}

std::string SubnetEntryText::Compose() const { return broadcast + "[" + ip + "/" + mask + "][" + description + "]"; }

}  // namespace NetworkCfg
