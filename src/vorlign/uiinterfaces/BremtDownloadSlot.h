#pragma once
// The download dialog a Bremt UI object is running, under its own lock.
// Other threads get the dialog's port and window, never the dialog; Clear
// comes before the dialog goes.
#include <cstdint>
#include <mutex>

#include "vorlign/core/DownloadDialog.h"

class CBremtDownloadSlot {
 public:
  // The dialog runs from Set until Clear; not owned.
  void Set(IDownloadDialog* dialog, uint16_t port) {
    std::lock_guard<std::mutex> guard(lock_);
    dialog_ = dialog;
    port_ = port;
  }
  void Clear() { Set(nullptr, DOWNLOAD_NO_USB_PORT); }
  bool IsRunning() const {
    std::lock_guard<std::mutex> guard(lock_);
    return dialog_ != nullptr;
  }
  // Whether a dialog runs for the port (16-bit comparison).
  bool Serves(int port) const {
    std::lock_guard<std::mutex> guard(lock_);
    return dialog_ != nullptr && port_ == static_cast<uint16_t>(port);
  }
  platform::HWND WindowFor(int port) const {
    std::lock_guard<std::mutex> guard(lock_);
    return dialog_ != nullptr && port_ == static_cast<uint16_t>(port) ? dialog_->GetMessageHandle() : 0;
  }

 private:
  mutable std::mutex lock_;
  IDownloadDialog* dialog_ = nullptr;
  uint16_t port_ = DOWNLOAD_NO_USB_PORT;
};
