#pragma once
// Splits one line of a configuration text file into its fields.
#include <cstddef>
#include <string>
#include <vector>

class CSCCfgTextLexer {
 public:
  enum Token { End = 0, Open = 1, Close = 2, Comma = 3, Word = 4 };
  static constexpr size_t kTokenRoom = 2064;  // a word of up to 2063 characters and its NUL

  // The next token of the line from the read position; a word's text is in Text().
  Token NextToken(const std::string& line);
  const std::string& Text() const { return token_; }

  // The fields of a record line: "(A,,B)" gives A, an empty field and B; a
  // line not starting with "(" gives none. The line end (LF, CR LF or CR) is
  // never part of a field.
  void SplitLine(const std::string& line, std::vector<std::string>& fields);

 private:
  size_t pos_ = 0;
  std::string token_;
};
