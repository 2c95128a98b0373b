/*
 * Builds a take in a packed struct whose memory is the message, so serialising it is a plain copy
 * of its leading bytes.
 */
#include "vkshared/MatrixTakeRequest.h"

#include <algorithm>
#include <cstring>

#include "platform/ByteOrder.h"

MatrixTakeRequest MakeMatrixTakeRequest(uint16_t destId) {
  MatrixTakeRequest r;
  std::memset(&r, 0, sizeof r);
  std::memset(r.head, 0xFF, sizeof r.head);
  r.destId = destId;
  return r;
}

void SetMatrixTakeSource(MatrixTakeRequest& request, int levels, int levelId, uint16_t source) {
  // The array size caps levels: with levels 20, id 17 goes to sources[16] and id 18 is dropped.
  if (levelId < 1 || levelId > std::min(levels, MatrixTakeRequest::kFullLevels)) return;
  request.sources[levelId - 1] = source;
}

std::vector<uint8_t> MatrixTakeBytes(const MatrixTakeRequest& request, int levels) {
  // Any count other than 8 selects the full form.
  const size_t size = levels == MatrixTakeRequest::kShortLevels ? kMatrixTakeShortSize : kMatrixTakeFullSize;
  const auto* p = reinterpret_cast<const uint8_t*>(&request);
  return std::vector<uint8_t>(p, p + size);
}

MatrixTakeRequest ReadMatrixTake(const uint8_t* bytes, size_t size) {
  MatrixTakeRequest r;
  platform::PayloadReader(bytes, size).Copy(0, &r, sizeof r);
  return r;
}
