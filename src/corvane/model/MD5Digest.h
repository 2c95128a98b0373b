#pragma once
// One-shot MD5 (RFC 1321), the digest behind configuration signatures.
#include <cstddef>
#include <cstdint>

struct MD5Context {
  uint32_t state[4];   // chaining words A, B, C, D
  uint32_t count[2];   // number of bits, low word first
  uint8_t buffer[64];  // the block being filled
};

void MD5Init(MD5Context* context);
void MD5Update(MD5Context* context, const uint8_t* input, size_t length);
// Pads, writes the 16-byte digest and clears the context.
void MD5Final(uint8_t digest[16], MD5Context* context);

// The MD5 digest of length bytes at data, written to digest. No failure.
void MD5Digest(const void* data, size_t length, uint8_t digest[16]);
