/*
 * Owns the open consoles in one vector behind a mutex that every method takes before touching it.
 * The look-ups call the consoles' getters while holding the lock, so a getter that came back to
 * this list would deadlock. Closing and deleting happen after the lock is released, since both can
 * lead back here.
 */
#include "vorlign/shell/VkConsoleList.h"

#include <algorithm>

#include "platform/Text.h"

CVkConsoleList::~CVkConsoleList() {
  // Declared outside the locked block, so the consoles die after the guard is gone: a destructor
  // that reaches the list finds it empty and unlocked.
  std::vector<std::unique_ptr<IVkConsole>> left;
  {
    std::lock_guard<std::mutex> guard(lock_);
    left.swap(consoles_);
  }
}

bool CVkConsoleList::Add(std::unique_ptr<IVkConsole> console) {
  if (!console) return false;
  std::lock_guard<std::mutex> guard(lock_);
  consoles_.push_back(std::move(console));
  return true;
}

platform::HWND CVkConsoleList::GetConsoleDlgByKey(const std::string& key) const {
  std::lock_guard<std::mutex> guard(lock_);
  for (const auto& console : consoles_) {
    try {
      if (platform::EqualsNoCase(console->GetKey(), key)) return console->GetHandle();
    } catch (...) {
      // A console whose key cannot be read is skipped.
    }
  }
  return 0;
}

platform::HWND CVkConsoleList::FindByTransport(const VkCommunication::CVkCommunication* transport) const {
  if (!transport) return 0;
  std::lock_guard<std::mutex> guard(lock_);
  for (const auto& console : consoles_)
    if (console->GetTransport() == transport) return console->GetHandle();
  return 0;
}

IVkConsole* CVkConsoleList::FindByHandle(platform::HWND handle) const {
  if (handle == 0) return nullptr;
  std::lock_guard<std::mutex> guard(lock_);
  for (const auto& console : consoles_)
    if (console->GetHandle() == handle) return console.get();
  return nullptr;
}

bool CVkConsoleList::Contains(const IVkConsole* console) const {
  std::lock_guard<std::mutex> guard(lock_);
  return std::any_of(consoles_.begin(), consoles_.end(), [&](const auto& c) { return c.get() == console; });
}

// The argument is only compared, not followed, so RemoveAll can pass a console that its own Close
// has already deleted.
bool CVkConsoleList::Remove(const IVkConsole* console) {
  if (!console) return false;
  std::unique_ptr<IVkConsole> gone;
  {
    std::lock_guard<std::mutex> guard(lock_);
    auto it = std::find_if(consoles_.begin(), consoles_.end(), [&](const auto& c) { return c.get() == console; });
    if (it == consoles_.end()) return false;
    gone = std::move(*it);
    consoles_.erase(it);
  }
  // Deleted outside the lock: its destructor may reach the list again.
  gone.reset();
  return true;
}

void CVkConsoleList::RemoveAll() {
  for (;;) {
    IVkConsole* first = nullptr;
    {
      std::lock_guard<std::mutex> guard(lock_);
      if (consoles_.empty()) return;
      // Read afresh each round, because Close may have taken the console out and moved the next
      // one to the front.
      first = consoles_.front().get();
    }
    first->Close();
    // Never loop for ever on a console that stayed.
    Remove(first);
  }
}

size_t CVkConsoleList::Count() const {
  std::lock_guard<std::mutex> guard(lock_);
  return consoles_.size();
}
