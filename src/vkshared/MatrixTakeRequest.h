#pragma once
// The crosspoint take of one destination that the matrix status and preset
// dialogs hand to their host: four bytes passed on to the device, the
// destination and one source per level id, in host byte order. The full form
// carries 17 levels (40 bytes), the 8-level form of the older controllers
// 8 (22 bytes); a word is indexed by level id, never by a grid column.
#include <cstddef>
#include <cstdint>
#include <vector>

#pragma pack(push, 1)
struct MatrixTakeRequest {
  static constexpr int kFullLevels = 17;
  static constexpr int kShortLevels = 8;
  uint8_t head[4];
  uint16_t destId;
  uint16_t sources[kFullLevels];  // level id L at [L - 1]; 0 = not switched
};
#pragma pack(pop)

inline constexpr size_t kMatrixTakeFullSize = offsetof(MatrixTakeRequest, sources) + 2 * MatrixTakeRequest::kFullLevels;
inline constexpr size_t kMatrixTakeShortSize =
    offsetof(MatrixTakeRequest, sources) + 2 * MatrixTakeRequest::kShortLevels;
static_assert(sizeof(MatrixTakeRequest) == 40);
static_assert(kMatrixTakeFullSize == 40);
static_assert(kMatrixTakeShortSize == 22);

// A zero-filled request with the head bytes 0xFF and the destination.
MatrixTakeRequest MakeMatrixTakeRequest(uint16_t destId);
// Sets the source of a level id; ids outside 1 to levels are not written.
void SetMatrixTakeSource(MatrixTakeRequest& request, int levels, int levelId, uint16_t source);
// The form's bytes as they travel in the message: 40 or 22.
std::vector<uint8_t> MatrixTakeBytes(const MatrixTakeRequest& request, int levels);
// A received form read back: at most 40 bytes are taken; the levels it does
// not carry read as source 0.
MatrixTakeRequest ReadMatrixTake(const uint8_t* bytes, size_t size);
