#pragma once
// The process's one completion pool: every open TCP transport registers
// here, and 2 x processors + 2 worker threads run the completion functions of
// all transports, so all TCP receive processing and protocol parsing happen
// on these threads. Inside it is one asio io_context.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "vorlign/communication/VkCommunication.h"

namespace asio {
class io_context;
}

namespace VkCommunication {

// (transport, bytes transferred, request, error) -> result code. The error is
// 0 for a finished transfer, else the system's code of the failed transfer.
using IOCP_COMPLETION = int32_t (*)(CVkCommunication* transport, uint32_t bytes, IO_REQUEST* request, int32_t error);

class CVkIOCP {
 public:
  // The process's pool; it lives until the process ends.
  static CVkIOCP* GetInstance();

  CVkIOCP();
  virtual ~CVkIOCP();
  CVkIOCP(const CVkIOCP&) = delete;
  CVkIOCP& operator=(const CVkIOCP&) = delete;

  bool IsInitialised() const;
  // Starts 2 x processors + 2 workers. False when a worker cannot be started;
  // the pool is then left stopped, so a later Init tries again.
  bool Init();
  // An existing entry for the same transport is left unchanged.
  bool RegisterHandle(CVkCommunication* transport, IOCP_COMPLETION completion);
  void UnregisterHandle(CVkCommunication* transport);
  // How many transports are registered: none once every connection is closed.
  size_t RegisteredCount() const;
  // Stops and joins the workers. Nothing happens when not initialised.
  void Shutdown();

  int GetWorkerCount() const;

  // Runs the completion function registered for the transport, outside the
  // lock; a transfer of a transport that is no longer registered is dropped.
  // True when a function ran.
  bool Dispatch(CVkCommunication* transport, uint32_t bytes, IO_REQUEST* request, int32_t error);
  // The completion function registered for the transport; null when none. A
  // transport keeps it for its connection and calls it itself, which takes
  // no lock per transfer; it drops the transfers of a connection it closed
  // (and unregistered) since.
  IOCP_COMPLETION Registered(CVkCommunication* transport) const;

  // The io_context on which transports create their sockets; it lives as long
  // as any socket made on it.
  std::shared_ptr<asio::io_context> Context() const { return context_; }

  // How workers are started (tests count or refuse them).
  using ThreadStarter = std::function<std::thread(std::string name, std::function<void()> body)>;
  void SetThreadStarter(ThreadStarter starter);

  // Marks one completion on the calling thread. Objects handed to
  // ReleaseAfterCompletion during it are let go when the outermost scope
  // ends, after the transport that ran the completion is done with it.
  class CompletionScope {
   public:
    CompletionScope();
    ~CompletionScope();
    CompletionScope(const CompletionScope&) = delete;
    CompletionScope& operator=(const CompletionScope&) = delete;
  };
  // Lets go of the object now, or at the end of the current completion when
  // called inside one: a device released by its own message callback is
  // destroyed only after the protocol has returned.
  static void ReleaseAfterCompletion(std::shared_ptr<const void> object);
  // True on a thread that is running a completion.
  static bool InsideCompletion();

 private:
  void WorkerThread();

  std::atomic<int> workerCount_{0};
  std::vector<std::thread> workers_;
  std::shared_ptr<asio::io_context> context_;
  struct WorkGuard;
  std::unique_ptr<WorkGuard> workGuard_;
  std::map<CVkCommunication*, IOCP_COMPLETION> registrations_;
  mutable std::mutex lock_;       // guards the map
  mutable std::mutex stateLock_;  // guards start and stop
  std::atomic<bool> initialised_{false};
  ThreadStarter starter_;
};

}  // namespace VkCommunication
