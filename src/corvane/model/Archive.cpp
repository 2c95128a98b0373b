#include "corvane/model/Archive.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <random>
#include <system_error>

namespace corvane {

Archive::Archive(std::vector<uint8_t>& out, size_t bufferSize) : mode_(store), memOut_(&out) {
  buffer_.resize(std::max<size_t>(bufferSize, 64));
  wcur_ = buffer_.data();
  wend_ = wcur_ + buffer_.size();
}

Archive::Archive(std::span<const uint8_t> in) : mode_(load), memIn_(in.data()), memInSize_(in.size()) {
  rbase_ = rcur_ = memIn_;
  rend_ = memIn_ + memInSize_;
}

Archive::Archive(const std::filesystem::path& path, Mode mode, size_t bufferSize) : mode_(mode), target_(path) {
  buffer_.resize(std::max<size_t>(bufferSize, 64));
  if (mode == load) {
    file_ = std::fopen(path.c_str(), "rb");
    rbase_ = rcur_ = rend_ = buffer_.data();
  } else {
    // The store goes to a temporary file beside the target; Close() renames it.
    std::random_device rd;
    for (int attempt = 0; attempt < 8 && !file_; ++attempt) {
      std::string name = path.string() + ".tmp" + std::to_string(rd() % 1000000);
      int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
      if (fd < 0) {
        if (errno == EEXIST) continue;
        break;
      }
      file_ = ::fdopen(fd, "wb");
      if (!file_) {
        ::close(fd);
        ::unlink(name.c_str());
        break;
      }
      temp_ = name;
    }
    wcur_ = buffer_.data();
    wend_ = wcur_ + buffer_.size();
  }
  open_ = file_ != nullptr;
}

Archive::~Archive() {
  if (closed_) return;
  if (mode_ == store && memOut_) {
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
  if (!temp_.empty()) {
    std::error_code ec;
    std::filesystem::remove(temp_, ec);
    temp_.clear();
  }
  closed_ = true;
}

uint64_t Archive::Position() const {
  if (mode_ == store) return before_ + uint64_t(wcur_ - buffer_.data());
  return before_ + uint64_t(rcur_ - rbase_);
}

void Archive::Flush() {
  if (mode_ != store || closed_) return;
  size_t n = size_t(wcur_ - buffer_.data());
  if (n == 0) return;
  if (memOut_) {
    memOut_->insert(memOut_->end(), buffer_.data(), buffer_.data() + n);
  } else {
    if (!file_ || std::fwrite(buffer_.data(), 1, n, file_) != n)
      throw ArchiveException(ArchiveException::writeFault, "cannot write " + target_.string());
  }
  before_ += n;
  wcur_ = buffer_.data();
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
      bool ok = std::fflush(file_) == 0 && ::fsync(::fileno(file_)) == 0;
      ok = (std::fclose(file_) == 0) && ok;
      file_ = nullptr;
      std::error_code ec;
      if (ok) std::filesystem::rename(temp_, target_, ec);
      if (!ok || ec) {
        Discard();
        throw ArchiveException(ArchiveException::writeFault, "cannot write " + target_.string());
      }
      temp_.clear();
    }
  } else if (file_) {
    std::fclose(file_);
    file_ = nullptr;
  }
  closed_ = true;
}

void Archive::WriteSlow(const uint8_t* data, size_t size) {
  if (mode_ != store || closed_)
    throw ArchiveException(ArchiveException::wrongDirection, "archive is not storing");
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
  if (mode_ != store || closed_)
    throw ArchiveException(ArchiveException::wrongDirection, "archive is not storing");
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
  if (!file_ || closed_) return false;
  before_ += uint64_t(rcur_ - rbase_);
  size_t n = std::fread(buffer_.data(), 1, buffer_.size(), file_);
  rbase_ = rcur_ = buffer_.data();
  rend_ = rcur_ + n;
  if (n == 0 && std::ferror(file_))
    throw ArchiveException(ArchiveException::readFault, "cannot read " + target_.string());
  return n > 0;
}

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
  if (size == 0 && mode_ == load) return;
  if (Read(data, size) != size)
    throw ArchiveException(ArchiveException::endOfFile, "unexpected end of the configuration stream");
}

void Archive::Skip(size_t size) {
  if (mode_ != load) throw ArchiveException(ArchiveException::wrongDirection, "archive is not loading");
  while (size > 0) {
    size_t avail = size_t(rend_ - rcur_);
    if (avail == 0) {
      if (!Refill())
        throw ArchiveException(ArchiveException::endOfFile, "unexpected end of the configuration stream");
      continue;
    }
    size_t n = std::min(avail, size);
    rcur_ += n;
    size -= n;
  }
}

}  // namespace corvane
