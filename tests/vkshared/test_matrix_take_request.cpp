// The take request of the matrix dialogs: its two forms' bytes (host order,
// 40 and 22), level ids outside the form never written, and a received short
// form read without going past its 22 bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "vkshared/MatrixTakeRequest.h"
#include "vkshared/messages.h"

TEST(MatrixTakeRequest, FormsAndLevelIds) {
  MatrixTakeRequest full = MakeMatrixTakeRequest(0x0102);
  for (int level : {0, 1, 8, 9, 17, 18}) SetMatrixTakeSource(full, 17, level, static_cast<uint16_t>(100 + level));
  const std::vector<uint8_t> bytes = MatrixTakeBytes(full, 17);
  ASSERT_EQ(bytes.size(), 40u);
  std::vector<uint8_t> expected(40, 0);
  expected[0] = expected[1] = expected[2] = expected[3] = 0xFF;
  const uint16_t dest = 0x0102, s1 = 101, s8 = 108, s9 = 109, s17 = 117;
  std::memcpy(expected.data() + 4, &dest, 2);
  std::memcpy(expected.data() + 6, &s1, 2);
  std::memcpy(expected.data() + 6 + 2 * 7, &s8, 2);
  std::memcpy(expected.data() + 6 + 2 * 8, &s9, 2);
  std::memcpy(expected.data() + 6 + 2 * 16, &s17, 2);
  EXPECT_EQ(bytes, expected);

  MatrixTakeRequest shortForm = MakeMatrixTakeRequest(7);
  for (int level : {1, 8, 9, 17}) SetMatrixTakeSource(shortForm, 8, level, 5);
  const std::vector<uint8_t> shortBytes = MatrixTakeBytes(shortForm, 8);
  ASSERT_EQ(shortBytes.size(), 22u);
  EXPECT_EQ(shortForm.sources[8], 0);  // level 9 never written
  EXPECT_EQ(shortForm.sources[16], 0);

  // Read from exactly 22 bytes on the heap: nothing past them is touched.
  auto heap = std::make_unique<uint8_t[]>(22);
  std::memcpy(heap.get(), shortBytes.data(), 22);
  const MatrixTakeRequest back = ReadMatrixTake(heap.get(), 22);
  EXPECT_EQ(back.destId, 7);
  EXPECT_EQ(back.sources[0], 5);
  EXPECT_EQ(back.sources[7], 5);
  for (int l = 8; l < 17; ++l) EXPECT_EQ(back.sources[l], 0) << l;
  EXPECT_EQ(ReadMatrixTake(nullptr, 0).destId, 0);
}

TEST(MatrixTakeRequest, MessageNumbers) {
  EXPECT_EQ(vkmsg::WM_SC_TAKE_SWITCH, 0x2B11u);
  EXPECT_EQ(vkmsg::WM_SC_REFRESH_MATRIX, 0x2B19u);
  EXPECT_EQ(vkmsg::WM_SC_NEVER_SENT, 0x2B17u);
  EXPECT_EQ(vkmsg::WM_SC_POWER_OFF, 0x2B1Bu);
}
