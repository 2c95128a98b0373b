/*
 * Checks that integers are stored in the stated byte order, first with free functions on plain
 * arrays, then with a writer that appends to a vector and a reader that takes values at an offset.
 * The writer's buffer is handed to the reader, so the two must agree on the layout. Bytes past the
 * end of the data read as zero instead of failing, at any offset.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "platform/ByteOrder.h"

using namespace platform;

TEST(ByteOrder, BigAndLittleEndianAccessors) {
  const uint8_t bytes[] = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0};
  EXPECT_EQ(GetBE16(bytes), 0x1234u);
  EXPECT_EQ(GetBE32(bytes), 0x12345678u);
  EXPECT_EQ(GetBE64(bytes), 0x123456789ABCDEF0ull);
  EXPECT_EQ(GetLE16(bytes), 0x3412u);
  EXPECT_EQ(GetLE32(bytes), 0x78563412u);
  uint8_t out[8] = {};
  PutBE16(out, 0xA1B2);
  EXPECT_EQ(out[0], 0xA1);
  EXPECT_EQ(out[1], 0xB2);
  PutBE32(out, 0x01020304);
  EXPECT_EQ(std::vector<uint8_t>(out, out + 4), std::vector<uint8_t>({1, 2, 3, 4}));
  PutBE64(out, 0x0102030405060708ull);
  EXPECT_EQ(std::vector<uint8_t>(out, out + 8), std::vector<uint8_t>({1, 2, 3, 4, 5, 6, 7, 8}));
  PutLE32(out, 0x01020304);
  EXPECT_EQ(std::vector<uint8_t>(out, out + 4), std::vector<uint8_t>({4, 3, 2, 1}));
  PutLE16(out, 0x0A0B);
  EXPECT_EQ(GetLE16(out), 0x0A0Bu);
}

TEST(ByteOrder, WriterAndReaderAgree) {
  std::vector<uint8_t> buf;
  BEWriter w(buf);
  w.U8(0x7F);
  w.U16(0xBEEF);
  w.U32(0xDEADBEEF);
  w.Bytes("ab", 2);
  w.Bytes(nullptr, 0);
  w.Zeros(3);
  // The sum of 1, 2, 4, 2, 0 and 3 bytes; the null pointer with length 0 adds nothing.
  EXPECT_EQ(w.Size(), 12u);
  EXPECT_EQ(buf, std::vector<uint8_t>({0x7F, 0xBE, 0xEF, 0xDE, 0xAD, 0xBE, 0xEF, 'a', 'b', 0, 0, 0}));

  PayloadReader r(buf);
  EXPECT_EQ(r.U8(0), 0x7F);
  EXPECT_EQ(r.BE16(1), 0xBEEF);
  EXPECT_EQ(r.BE32(3), 0xDEADBEEFu);
  char ab[2];
  r.Copy(7, ab, 2);
  EXPECT_EQ(ab[1], 'b');
  EXPECT_TRUE(r.Holds(0, 12));
  EXPECT_EQ(r.Held(), 12u);
}

TEST(ByteOrder, AShortPayloadReadsAsAZeroedRecord) {
  const uint8_t three[] = {1, 2, 3};
  PayloadReader r(three, sizeof(three));
  EXPECT_FALSE(r.Holds(0, 4));
  EXPECT_TRUE(r.Holds(1, 2));
  EXPECT_FALSE(r.Holds(4, 0));
  // 1 + SIZE_MAX wraps to 0, so a plain comparison of the sum with the length would accept this.
  EXPECT_FALSE(r.Holds(1, SIZE_MAX));
  EXPECT_EQ(r.BE32(0), 0x01020300u);
  EXPECT_EQ(r.BE16(1), 0x0203u);
  EXPECT_EQ(r.BE16(2), 0x0300u);
  EXPECT_EQ(r.U8(3), 0);
  EXPECT_EQ(r.LE16(1), 0x0302u);
  // Offset 1 holds 2 and 3, and the two missing bytes count as 0, which gives 0x00000302 with the
  // low byte first.
  EXPECT_EQ(r.LE32(1), 0x00000302u);
  EXPECT_EQ(r.BE32(SIZE_MAX - 1), 0u);
  uint8_t dst[4] = {9, 9, 9, 9};
  r.Copy(2, dst, 4);
  EXPECT_EQ(std::vector<uint8_t>(dst, dst + 4), std::vector<uint8_t>({3, 0, 0, 0}));
  r.Copy(7, dst, 2);
  EXPECT_EQ(dst[0], 0);
  EXPECT_EQ(r.Record(5, 1), std::vector<uint8_t>({2, 3, 0, 0, 0}));
  EXPECT_EQ(r.From(2).U8(0), 3);
  EXPECT_EQ(r.From(9).Held(), 0u);
  r.Copy(0, dst, 0);  // nothing wanted, nothing read

  // A null pointer holds nothing, whatever length comes with it.
  PayloadReader empty(nullptr, 5);
  EXPECT_EQ(empty.Held(), 0u);
  EXPECT_EQ(empty.BE32(0), 0u);
  EXPECT_EQ(empty.Record(2), std::vector<uint8_t>({0, 0}));
  EXPECT_TRUE(empty.Holds(0, 0));
}
