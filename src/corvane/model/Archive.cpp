/*
 * A buffered byte stream that either stores or loads, over memory or a file. Storing fills the
 * buffer up to wend_ and Flush empties it into the vector or file; loading moves rcur_ towards
 * rend_ and Refill fetches the next block. before_ counts the bytes of earlier buffers. A file
 * store reaches its target only through Close; destroyed without it, the store is discarded. A
 * failed open only leaves open_ false, while later failures throw.
 */
#include "corvane/model/Archive.h"

#include <unistd.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/Ansi.h"

namespace corvane {

namespace {
// A file goes through a large buffer whatever was asked, so a configuration
// file is read or written in a handful of system calls, not 4 KB at a time.
constexpr size_t kFileBufferSize = size_t(1) << 20;
}  // namespace

Archive::Archive(std::vector<uint8_t>& out, size_t bufferSize) : mode_(store), memOut_(&out) {
  // The size must not be 0: WriteSlow would find no room, flush nothing and loop for ever.
  Allocate(std::max<size_t>(bufferSize, 64));
  wcur_ = buffer_.get();
  wend_ = wcur_ + bufferSize_;
}

// The bytes are read in place without a buffer, so they must outlive the archive.
Archive::Archive(std::span<const uint8_t> in) : mode_(load), memIn_(in.data()), memInSize_(in.size()) {
  rbase_ = rcur_ = memIn_;
  rend_ = memIn_ + memInSize_;
}

Archive::Archive(const std::filesystem::path& path, Mode mode, size_t bufferSize) : mode_(mode), target_(path) {
  Allocate(std::max(bufferSize, kFileBufferSize));
  if (mode == load) {
    file_ = std::fopen(path.c_str(), "rb");
    // An empty window makes the first read call Refill.
    rbase_ = rcur_ = rend_ = buffer_.get();
  } else {
    // The store goes to a temporary file beside the target; Close() puts it in place.
    if (atomic_.Open(path)) {
      // The stream gets its own descriptor, so fclose in Close leaves the one atomic_ holds open
      // for Commit.
      const int fd = ::dup(atomic_.Descriptor());
      file_ = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
      if (!file_) {
        if (fd >= 0) ::close(fd);
        atomic_.Discard();
      }
    }
    wcur_ = buffer_.get();
    wend_ = wcur_ + bufferSize_;
  }
  open_ = file_ != nullptr;
}

void Archive::Allocate(size_t size) {
  // Leaves the buffer unzeroed; bytes are written before they are read.
  buffer_ = std::make_unique_for_overwrite<uint8_t[]>(size);
  bufferSize_ = size;
}

Archive::~Archive() {
  if (closed_) return;
  if (mode_ == store && memOut_) {
    // The insert may throw, and an exception leaving a destructor would end the program.
    try {
      Flush();
    } catch (...) {
      // Nothing to report to here: a caller that needs the result calls Close.
    }
    return;
  }
  Discard();
}

void Archive::Discard() noexcept {
  if (file_) {
    std::fclose(file_);
    file_ = nullptr;
  }
  atomic_.Discard();
  closed_ = true;
}

// After one full flush of 1048576 bytes and 10 more in the buffer, the position is 1048586.
uint64_t Archive::Position() const {
  if (mode_ == store) return before_ + uint64_t(wcur_ - buffer_.get());
  return before_ + uint64_t(rcur_ - rbase_);
}

void Archive::Flush() {
  if (mode_ != store || closed_) return;
  size_t n = size_t(wcur_ - buffer_.get());
  if (n == 0) return;
  if (memOut_) {
    memOut_->insert(memOut_->end(), buffer_.get(), buffer_.get() + n);
  } else {
    if (!file_ || std::fwrite(buffer_.get(), 1, n, file_) != n)
      throw ArchiveException(ArchiveException::writeFault, "cannot write " + target_.string());
  }
  // Reached only after a successful write, so a throw leaves the buffer and the position as they
  // were.
  before_ += n;
  wcur_ = buffer_.get();
}

void Archive::Close() {
  if (closed_) return;
  if (mode_ == store) {
    try {
      Flush();
    } catch (...) {
      Discard();
      throw;
    }
    if (file_) {
      bool ok = std::fflush(file_) == 0;
      // fclose stands first so that the stream is closed even when fflush failed.
      ok = (std::fclose(file_) == 0) && ok;
      file_ = nullptr;
      // Commit is tried only after a clean flush and close, so a failed write never replaces the
      // target.
      if (!ok || !atomic_.Commit()) {
        Discard();
        throw ArchiveException(ArchiveException::writeFault, "cannot write " + target_.string());
      }
    }
  } else if (file_) {
    std::fclose(file_);
    file_ = nullptr;
  }
  closed_ = true;
}

// Splits data that exceeds the room: with 10 bytes left in a 64-byte buffer, 25 bytes go as 10, a
// flush, then 15.
void Archive::WriteSlow(const uint8_t* data, size_t size) {
  if (mode_ != store || closed_) throw ArchiveException(ArchiveException::wrongDirection, "archive is not storing");
  while (size > 0) {
    size_t room = size_t(wend_ - wcur_);
    if (room == 0) {
      Flush();
      continue;
    }
    size_t n = std::min(room, size);
    std::memcpy(wcur_, data, n);
    wcur_ += n;
    data += n;
    size -= n;
  }
}

void Archive::WriteZeros(size_t size) {
  if (mode_ != store || closed_) throw ArchiveException(ArchiveException::wrongDirection, "archive is not storing");
  while (size > 0) {
    size_t room = size_t(wend_ - wcur_);
    if (room == 0) {
      Flush();
      continue;
    }
    size_t n = std::min(room, size);
    std::memset(wcur_, 0, n);
    wcur_ += n;
    size -= n;
  }
}

bool Archive::Refill() {
  // Memory input has no file, so the end of its bytes is the end of the data.
  if (!file_ || closed_) return false;
  // Must come before the window is reset, or Position would lose the bytes just consumed.
  before_ += uint64_t(rcur_ - rbase_);
  size_t n = std::fread(buffer_.get(), 1, bufferSize_, file_);
  rbase_ = rcur_ = buffer_.get();
  rend_ = rcur_ + n;
  // Bytes that arrived before an error are still delivered; the error is thrown only when a read
  // brings none.
  if (n == 0 && std::ferror(file_))
    throw ArchiveException(ArchiveException::readFault, "cannot read " + target_.string());
  return n > 0;
}

// Returns fewer bytes than asked at the end of the data; the caller has to compare.
size_t Archive::Read(void* data, size_t size) {
  if (mode_ != load) throw ArchiveException(ArchiveException::wrongDirection, "archive is not loading");
  auto* out = static_cast<uint8_t*>(data);
  size_t done = 0;
  while (done < size) {
    size_t avail = size_t(rend_ - rcur_);
    if (avail == 0) {
      if (!Refill()) break;
      continue;
    }
    size_t n = std::min(avail, size - done);
    std::memcpy(out + done, rcur_, n);
    rcur_ += n;
    done += n;
  }
  return done;
}

void Archive::ReadExactSlow(uint8_t* data, size_t size) {
  // A zero size on a storing archive still goes on to Read, which throws for the wrong direction.
  if (size == 0 && mode_ == load) return;
  if (Read(data, size) != size)
    throw ArchiveException(ArchiveException::endOfFile, "unexpected end of the configuration stream");
}

// Walks through the buffer instead of seeking, so it works for memory and file alike and keeps
// Position right.
void Archive::Skip(size_t size) {
  if (mode_ != load) throw ArchiveException(ArchiveException::wrongDirection, "archive is not loading");
  while (size > 0) {
    size_t avail = size_t(rend_ - rcur_);
    if (avail == 0) {
      if (!Refill()) throw ArchiveException(ArchiveException::endOfFile, "unexpected end of the configuration stream");
      continue;
    }
    size_t n = std::min(avail, size);
    rcur_ += n;
    size -= n;
  }
}

// Converts the text to UTF-8 and back and clears whatever followed its terminator. A result that
// fills the width has no terminating zero.
void Archive::LoadCodePageText(char* field, size_t width) {
  const size_t len = ::strnlen(field, width);
  const std::string back = platform::ansi::FromUtf8(platform::ansi::ToUtf8(std::string_view(field, len)));
  std::memset(field, 0, width);
  std::memcpy(field, back.data(), std::min(back.size(), width));
}

}  // namespace corvane
