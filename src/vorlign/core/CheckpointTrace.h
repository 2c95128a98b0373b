#pragma once
// Notes of how far a long operation got; its exception handler passes the
// formatted trace with the report (VK_CATCH_RETURN_TRACE), so the log line
// of a failure tells where in the operation it happened.
#include <string>

class CCheckpointTrace {
 public:
  static constexpr size_t kNoteBufferSize = 1024;

  CCheckpointTrace() = default;
  explicit CCheckpointTrace(int line) : line_(line) {}

  // Appends the formatted note (cut to 1023 bytes, never inside a character)
  // and remembers the line.
  void AddCheckpoint(int line, const char* format, ...) __attribute__((format(printf, 3, 4)));

  // A loop saves before its first pass and restores at the start of each
  // pass, so the notes of earlier passes drop out.
  void SaveText() { saved_ = accumulated_; }
  void RestoreText() { accumulated_ = saved_; }

  // "%4i %s" of the latest line and the notes; valid until the next call or
  // the end of the object.
  const char* FormatLastCheckpoint();

  int GetLine() const { return line_; }
  const std::string& GetText() const { return accumulated_; }

 private:
  std::string result_;
  std::string accumulated_;
  std::string saved_;
  int line_ = 0;
};
