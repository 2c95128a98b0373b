#pragma once
// The main frame's list of open console dialogs. Protocol objects and UI
// interfaces look consoles up from their own threads, so a look-up gives the
// console's message handle, never the object: the GUI thread may delete a
// console at any time, and a message to a closed console goes nowhere.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Messages.h"

namespace VkCommunication {
class CVkCommunication;
}

// What the list needs of a console dialog.
class IVkConsole {
 public:
  virtual ~IVkConsole() = default;
  // The device's key value ("USBXPress 2").
  virtual std::string GetKey() const = 0;
  // The transport the console talks through (identity only).
  virtual const VkCommunication::CVkCommunication* GetTransport() const = 0;
  // The console's message handle.
  virtual platform::HWND GetHandle() const = 0;
  // Closes the console; it removes itself from the list (RemoveConsoleWnd).
  virtual void Close() = 0;
};

class CVkConsoleList {
 public:
  CVkConsoleList() = default;
  ~CVkConsoleList();
  CVkConsoleList(const CVkConsoleList&) = delete;
  CVkConsoleList& operator=(const CVkConsoleList&) = delete;

  // Appends the console (owned from now on); false for null.
  bool Add(std::unique_ptr<IVkConsole> console);
  // Any thread: the handle of the first console whose key equals the text
  // without regard to case; 0 when none.
  platform::HWND GetConsoleDlgByKey(const std::string& key) const;
  // The handle of the console on that transport; 0 when none.
  platform::HWND FindByTransport(const VkCommunication::CVkCommunication* transport) const;
  // GUI thread: the console with that handle; null when none.
  IVkConsole* FindByHandle(platform::HWND handle) const;
  // Whether the console is in the list.
  bool Contains(const IVkConsole* console) const;
  // Removes and deletes the console; false when it is not in the list.
  bool Remove(const IVkConsole* console);
  // Closes every console, one at a time, without holding the lock while it
  // closes; a console that does not remove itself is removed here.
  void RemoveAll();
  size_t Count() const;

 private:
  mutable std::mutex lock_;
  std::vector<std::unique_ptr<IVkConsole>> consoles_;
};
