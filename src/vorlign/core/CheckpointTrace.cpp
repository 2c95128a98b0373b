/*
 * Appends printf-style notes to one growing string through a fixed stack buffer, and puts the
 * latest line number in front when the text is asked for.
 */
#include "vorlign/core/CheckpointTrace.h"

#include <cstdarg>
#include <cstdio>

void CCheckpointTrace::AddCheckpoint(int line, const char* format, ...) {
  char buffer[kNoteBufferSize];
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(buffer, sizeof(buffer), format ? format : "", args);
  va_end(args);
  if (n < 0) n = 0;
  size_t len = static_cast<size_t>(n) < sizeof(buffer) ? static_cast<size_t>(n) : sizeof(buffer) - 1;
  // A cut note must not end inside a UTF-8 character.
  if (static_cast<size_t>(n) > len) {
    size_t start = len;
    while (start > 0 && (static_cast<unsigned char>(buffer[start - 1]) & 0xC0) == 0x80) --start;
    if (start > 0) {
      unsigned char lead = static_cast<unsigned char>(buffer[start - 1]);
      // The lead byte tells the character's length: if E2 82 AC is cut after 82, E2 needs 3 bytes
      // and 2 are there, so len drops to just before E2.
      size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
      if (lead >= 0xC0 && len - (start - 1) < need) len = start - 1;
    }
  }
  accumulated_.append(buffer, len);
  line_ = line;
}

const char* CCheckpointTrace::FormatLastCheckpoint() {
  char head[16];
  std::snprintf(head, sizeof(head), "%4i ", line_);
  result_ = head;
  result_ += accumulated_;
  return result_.c_str();
}
