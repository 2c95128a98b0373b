/*
 * The constructor does the whole conversion, so an object holds its finished digest from the start
 * and the getters only hand it out.
 */
#include "vorlign/UserAccounts/PasswordDigest.h"

#include <sodium.h>

#include <vector>

#include "vorlign/core/UnicodeSupport.h"

CPasswordDigest::CPasswordDigest(std::string text) : text_(std::move(text)) {
  // A text that does not fit (terminator included) leaves the buffer zero.
  std::vector<char> buffer(kBufferSize, 0);
  UNICODEtoASCIIBuffer(text_, buffer.data(), buffer.size());
  unsigned char hash[crypto_hash_sha256_BYTES];
  // The zero fill is hashed along with the text, so a different kBufferSize would change every
  // digest.
  crypto_hash_sha256(hash, reinterpret_cast<const unsigned char*>(buffer.data()), buffer.size());
  sodium_memzero(buffer.data(), buffer.size());
  char hex[crypto_hash_sha256_BYTES * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, hash, sizeof hash);
  const size_t hexLength = crypto_hash_sha256_BYTES * 2;
  std::vector<char> encoded(sodium_base64_ENCODED_LEN(hexLength, sodium_base64_VARIANT_ORIGINAL));
  sodium_bin2base64(encoded.data(), encoded.size(), reinterpret_cast<const unsigned char*>(hex), hexLength,
                    sodium_base64_VARIANT_ORIGINAL);
  // The encoder ends its output with a zero, which this assignment relies on.
  digest_ = encoded.data();
}
