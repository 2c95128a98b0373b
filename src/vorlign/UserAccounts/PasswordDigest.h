#pragma once
// The digest text of a password text: the text in the program's code page,
// zero-filled to 16,384 bytes, SHA-256 over all of them, written as 64
// lowercase hexadecimal digits and those encoded in Base64 (88 characters).
#include <string>

class CPasswordDigest {
 public:
  static constexpr size_t kBufferSize = 16384;

  explicit CPasswordDigest(std::string text);

  const std::string& GetText() const { return text_; }
  const std::string& GetDigest() const { return digest_; }

 private:
  std::string text_;
  std::string digest_;
};
