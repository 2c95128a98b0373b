/*
 * Reads and writes the columns of a row inside its one text string by counting separators, and
 * finds the row's place by searching its parent's children. No column is cached, so a change of
 * text or separator takes effect at the next call.
 */
#include "vorlign/onlineupdate/OnlineUPDTreeListRow.h"

#include <algorithm>

#include "vorlign/onlineupdate/OnlineUpdateItem.h"

COnlineUPDTreeListRow::COnlineUPDTreeListRow() = default;
COnlineUPDTreeListRow::~COnlineUPDTreeListRow() = default;

std::string COnlineUPDTreeListRow::GetColumnText(int column) const {
  std::string out;
  int count = 0;
  for (char c : text) {
    if (c == separator) {
      if (++count > column) break;
      continue;
    }
    if (count == column) out += c;
  }
  return count >= column ? out : std::string();
}

void COnlineUPDTreeListRow::SetColumnText(int column, const std::string& value) {
  size_t begin = 0;
  int count = 0;
  while (count < column) {
    size_t next = text.find(separator, begin);
    if (next == std::string::npos) break;
    begin = next + 1;
    ++count;
  }
  if (count < column) {
    text.append(static_cast<size_t>(column - count), separator);
    text += value;
    return;
  }
  size_t end = text.find(separator, begin);
  text.replace(begin, end == std::string::npos ? std::string::npos : end - begin, value);
}

int COnlineUPDTreeListRow::GetImage() const { return item && item->IsSuperseded() ? 1 : 0; }

// A row without a parent gives 0, just like a first child.
size_t COnlineUPDTreeListRow::GetIndex() const {
  if (!parent_) return 0;
  const auto& siblings = parent_->children_;
  auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& r) { return r.get() == this; });
  return static_cast<size_t>(it - siblings.begin());
}
