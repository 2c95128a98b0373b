#include "vorlign/maintenance/SCCfgTextLexer.h"

#include <cstdint>

namespace {

// Token classes in the table's column order.
enum Column { ColOpen, ColClose, ColWord, ColComma, ColEnd };
enum Action : uint8_t { None, PushWord, PushEmpty };
struct Step {
  uint8_t next;
  Action action;
};
constexpr int kDone = 4;
// Rows: 0 start, 1 after "(", 2 after a word, 3 after ",".
constexpr Step kStates[4][5] = {
    {{1, None}, {kDone, None}, {kDone, None}, {kDone, None}, {kDone, None}},
    {{kDone, None}, {kDone, None}, {2, PushWord}, {3, PushEmpty}, {kDone, None}},
    {{kDone, None}, {kDone, None}, {kDone, None}, {3, None}, {kDone, None}},
    {{kDone, None}, {kDone, PushEmpty}, {2, PushWord}, {3, PushEmpty}, {kDone, None}},
};

Column ColumnOf(CSCCfgTextLexer::Token token) {
  switch (token) {
    case CSCCfgTextLexer::Open:
      return ColOpen;
    case CSCCfgTextLexer::Close:
      return ColClose;
    case CSCCfgTextLexer::Word:
      return ColWord;
    case CSCCfgTextLexer::Comma:
      return ColComma;
    default:
      return ColEnd;
  }
}

bool EndsWord(char c) { return c == '\0' || c == '(' || c == ')' || c == ','; }

}  // namespace

CSCCfgTextLexer::Token CSCCfgTextLexer::NextToken(const std::string& line) {
  const char c = pos_ < line.size() ? line[pos_] : '\0';
  switch (c) {
    case '\0':
    case '\r':
    case '\n':
      return End;
    case '(':
      ++pos_;
      return Open;
    case ')':
      ++pos_;
      return Close;
    case ',':
      ++pos_;
      return Comma;
    default:
      break;
  }
  token_.clear();
  while (pos_ < line.size() && !EndsWord(line[pos_])) {
    if (token_.size() == kTokenRoom - 1) {
      // Cut: the word's last character starts the next token again.
      --pos_;
      break;
    }
    token_.push_back(line[pos_++]);
  }
  return Word;
}

void CSCCfgTextLexer::SplitLine(const std::string& line, std::vector<std::string>& fields) {
  // The line end is cut first: an unclosed record's last word would carry it,
  // and the writer cannot write it back.
  size_t length = line.size();
  if (length > 0 && line[length - 1] == '\n') --length;
  if (length > 0 && line[length - 1] == '\r') --length;
  const std::string body = line.substr(0, length);
  pos_ = 0;
  int state = 0;
  while (state != kDone) {
    const Token token = NextToken(body);
    const Step step = kStates[state][ColumnOf(token)];
    if (step.action == PushWord)
      fields.push_back(token_);
    else if (step.action == PushEmpty)
      fields.emplace_back();
    state = step.next;
  }
}
