#pragma once
// The modal dialog that moves a firmware image or an EDID block to or from a
// Bremt box over a console transport. The shell makes it through
// IUiServices::CreateDownloadDialog; without a shell none is made.
//
// Other threads never touch the dialog object: they ask its owner for its
// port and its window, to which the serial protocol sends the bytes that
// arrive on that port (UM_DOWNLOAD_RECV_DATA).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/Messages.h"

class CVkDevice;
namespace VkCommunication {
class CVkCommunication;
}

inline constexpr uint16_t DOWNLOAD_NO_USB_PORT = 0xFFFF;

struct DownloadDialogInputs {
  // The dialog holds the link until its transfer is gone, so a link made for
  // the transfer cannot go first. A link that lives as long as the program's
  // USB ports comes through UnownedTransport. The caller keeps it open while
  // the dialog runs.
  std::shared_ptr<VkCommunication::CVkCommunication> transport;
  uint16_t port = DOWNLOAD_NO_USB_PORT;  // the USB port the dialog serves
  int32_t mode = 0;
  int32_t imageType = 0;  // the image's additional type
  std::string path;       // may stay empty
  std::shared_ptr<CVkDevice> device;
  int32_t protocolFlag = 0;  // 1: the device asked for the transfer
  // 1 for a box application image (TranslateImageType gives 25, 29 or 52):
  // the dialog then asks the box for the image's address.
  int32_t applicationImage = 0;
  // The box's EDID buffer, sent from or filled by the transfer, and its size.
  uint8_t* edidData = nullptr;
  size_t edidCapacity = 0;
  uint32_t dataLength = 0;
};

// A link owned elsewhere, for the whole of a transfer.
inline std::shared_ptr<VkCommunication::CVkCommunication> UnownedTransport(
    VkCommunication::CVkCommunication* transport) {
  return std::shared_ptr<VkCommunication::CVkCommunication>(std::shared_ptr<VkCommunication::CVkCommunication>(),
                                                            transport);
}

class IDownloadDialog {
 public:
  virtual ~IDownloadDialog() = default;
  virtual void SetInputs(const DownloadDialogInputs& inputs) = 0;
  // Runs modally; the dialog's result.
  virtual int DoModal() = 0;
  virtual int GetResult() const = 0;
  virtual uint16_t GetPort() const = 0;
  // The window the received bytes go to; 0 before it runs.
  virtual platform::HWND GetMessageHandle() const = 0;
};
