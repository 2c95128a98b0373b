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
  EXPECT_EQ(w.Size(), 12u);
  EXPECT_EQ(buf, std::vector<uint8_t>({0x7F, 0xBE, 0xEF, 0xDE, 0xAD, 0xBE, 0xEF, 'a', 'b', 0, 0, 0}));

  BEReader r(buf.data(), buf.size());
  EXPECT_EQ(r.U8(), 0x7F);
  EXPECT_EQ(r.U16(), 0xBEEF);
  EXPECT_EQ(r.U32(), 0xDEADBEEFu);
  char ab[2];
  r.Bytes(ab, 2);
  EXPECT_EQ(ab[1], 'b');
  r.Skip(3);
  EXPECT_EQ(r.Remaining(), 0u);
  EXPECT_EQ(r.Pos(), 12u);
}

TEST(ByteOrder, ReadingPastTheEndThrowsAndMovesNothing) {
  const uint8_t three[] = {1, 2, 3};
  BEReader r(three, sizeof(three));
  EXPECT_THROW(r.U32(), std::out_of_range);
  EXPECT_EQ(r.Pos(), 0u);
  EXPECT_EQ(r.U16(), 0x0102u);
  EXPECT_THROW(r.U16(), std::out_of_range);
  uint8_t dst[4];
  EXPECT_THROW(r.Bytes(dst, 2), std::out_of_range);
  EXPECT_THROW(r.Skip(5), std::out_of_range);
  EXPECT_EQ(r.U8(), 3);
  EXPECT_THROW(r.U8(), std::out_of_range);
  r.Bytes(dst, 0);  // nothing wanted, nothing read

  BEReader empty(nullptr, 0);
  EXPECT_THROW(empty.U8(), std::out_of_range);
  empty.Bytes(dst, 0);
  EXPECT_EQ(empty.Remaining(), 0u);
}
