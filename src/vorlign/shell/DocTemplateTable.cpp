/*
 * Keeps one shared table of document templates, looked up by the second field of their strings.
 * AddStandardTemplates has to run before a factory is registered, since registration fills in an
 * existing row and never adds one.
 */
#include "vorlign/shell/DocTemplateTable.h"

namespace {

struct StandardTemplate {
  int resourceId;
  const char* docString;
};
constexpr StandardTemplate kStandard[] = {
    {129, "\nWenPDevice\nWenPDevice\n\n\nVorlign.Document\nWenPDevice Document"},
    {130, "\nP2Device\nP2Device\n\n\nVorlign.Document\nP2Device Document"},
};

}  // namespace

CDocTemplateTable& CDocTemplateTable::Instance() {
  static CDocTemplateTable table;
  return table;
}

void CDocTemplateTable::AddStandardTemplates() {
  if (!rows_.empty()) return;
  for (const StandardTemplate& t : kStandard) rows_.push_back({t.resourceId, t.docString, nullptr});
}

std::string CDocTemplateTable::DocStringField(const std::string& docString, int index) {
  size_t start = 0;
  // Skips one newline per field. In "\nP2Device\nP2Device" field 0 is empty and field 1 is
  // "P2Device". An index past the last field gives an empty text, just like an empty field.
  for (int i = 0; i < index; ++i) {
    size_t nl = docString.find('\n', start);
    if (nl == std::string::npos) return {};
    start = nl + 1;
  }
  size_t end = docString.find('\n', start);
  return docString.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

const CDocTemplateTable::Row* CDocTemplateTable::Find(const std::string& name) const {
  for (const Row& row : rows_)
    if (DocStringField(row.docString, 1) == name) return &row;
  return nullptr;
}

bool CDocTemplateTable::RegisterChildFrameFactory(const std::string& name, ChildFrameFactory factory) {
  for (Row& row : rows_) {
    if (DocStringField(row.docString, 1) != name) continue;
    // A later registration under the same name replaces the earlier factory.
    row.factory = std::move(factory);
    return true;
  }
  return false;
}
