/*
 * Lets tests drive the Bremt UI interfaces with no real dialog, port or main frame, and look
 * afterwards at what was asked of each. A test fills in the scripted answers first, then runs an
 * interface command; the fakes answer from that script and append each request to a list. A
 * download passes through the services, which make the dialog, and then through the dialog, which
 * logs its record back into the services' list. Console requests go to the frame operations
 * instead. The environment holds both fakes together with the scopes bound to them.
 */
#pragma once
// Bremt boxes under their UI interfaces: the frame and slot environment plus
// a download dialog that records its inputs, UI services that make it and
// answer the port choice, and main-frame operations with consoles.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "../devices/BremtTestSupport.h"
#include "vorlign/communication/VkCommunication.h"
#include "WenUiTestSupport.h"
#include "vorlign/devices/VkDorrin.h"
#include "vorlign/devices/VkEthernetDorrin.h"
#include "vorlign/devices/VkEthernetPalvey.h"
#include "vorlign/devices/VkHADorrin.h"
#include "vorlign/devices/VkHAPalvey.h"
#include "vorlign/devices/VkUSBPalvey.h"
#include "vorlign/uiinterfaces/VkDorrinUIInterface.h"
#include "vorlign/uiinterfaces/VkEthernetDorrinUIInterface.h"
#include "vorlign/uiinterfaces/VkEthernetPalveyUIInterface.h"
#include "vorlign/uiinterfaces/VkUSBPalveyUIInterface.h"

namespace vktest {

// A transport that is open and takes every write.
class IdleTransport : public VkCommunication::CVkCommunication {
 public:
  HRESULT CreateHandle() override { return 0; }
  // Closing changes no state: IsOpen still answers true afterwards.
  HRESULT CloseHandle() override { return 0; }
  bool IsOpen() override { return true; }
  bool IsSendPending() override { return false; }
  bool IsReceivePending() override { return false; }
  bool IsReady() override { return true; }
  HRESULT Write(const char*, int) override { return 0; }
  // Zero bytes on each call, so a reader of this transport gets no data.
  int Read(char*, int) override { return 0; }
};

// What a fake download dialog was given, and what it did.
struct DownloadRecord {
  DownloadDialogInputs inputs;
  // Sampled when DoModal starts, so it still tells the state at that moment if the transport is
  // closed or destroyed later.
  bool transportOpen = false;
  // What the owner's port questions answered while it ran.
  std::vector<bool> servedPorts;
};

class FakeDownloadDialog : public IDownloadDialog {
 public:
  // The log is held by reference and must outlive the dialog; the callback is the dialog's own
  // copy.
  FakeDownloadDialog(std::vector<DownloadRecord>& log, int result, std::function<void(DownloadRecord&)> whileRunning)
      : log_(log), result_(result), whileRunning_(std::move(whileRunning)) {}
  void SetInputs(const DownloadDialogInputs& inputs) override { record_.inputs = inputs; }
  int DoModal() override {
    record_.transportOpen = record_.inputs.transport != nullptr && record_.inputs.transport->IsOpen();
    // Runs before the record is logged, so whatever the callback writes into it, such as
    // servedPorts, ends up in the log.
    if (whileRunning_) whileRunning_(record_);
    log_.push_back(record_);
    return result_;
  }
  int GetResult() const override { return result_; }
  uint16_t GetPort() const override { return record_.inputs.port; }
  platform::HWND GetMessageHandle() const override { return 0x4D2; }

 private:
  std::vector<DownloadRecord>& log_;
  DownloadRecord record_;
  int result_;
  std::function<void(DownloadRecord&)> whileRunning_;
};

class BremtUiServices : public ScriptedUiServices {
 public:
  bool makeDialogs = true;
  int dialogResult = 1;
  std::vector<DownloadRecord> downloads;
  // Copied into each dialog as it is made; setting it later does not affect a dialog that already
  // exists.
  std::function<void(DownloadRecord&)> whileRunning;
  std::deque<std::string> portChoices;  // empty: cancelled
  std::vector<std::vector<uint32_t>> portQuestions;

  std::unique_ptr<IDownloadDialog> CreateDownloadDialog() override {
    if (!makeDialogs) return nullptr;
    return std::make_unique<FakeDownloadDialog>(downloads, dialogResult, whileRunning);
  }
  bool SelectSerialPort(const std::vector<uint32_t>& ports, std::string& chosen) override {
    // Recorded before the answer is looked up, so cancelled questions are listed too. With
    // portChoices {"5"}, the first call gives "5" and true, the second gives false and leaves
    // chosen untouched, and portQuestions holds two entries.
    portQuestions.push_back(ports);
    if (portChoices.empty()) return false;
    chosen = portChoices.front();
    portChoices.pop_front();
    return true;
  }
};

// Main-frame operations with a console pane whose consoles are windows of
// the test, by key.
class ConsoleFrameOperations : public RecordingFrameOperations {
 public:
  bool consolePane = true;
  std::map<std::string, platform::HWND> consoles;
  std::vector<platform::HWND> activated;
  struct Opened {
    CVkDevicePtr box;
    VkCommunication::CVkCommunication* transport;
  };
  std::vector<Opened> opened;

  bool HasConsolePane() override { return consolePane; }
  platform::HWND GetConsoleDlgByKey(const std::string& key) override {
    // The key must match exactly, including case. Using find keeps a failed lookup from adding an
    // entry to the map.
    auto it = consoles.find(key);
    return it == consoles.end() ? 0 : it->second;
  }
  void ActivateConsoleDlg(platform::HWND console) override { activated.push_back(console); }
  bool OpenSerialConsole(const CVkDevicePtr& box, VkCommunication::CVkCommunication* transport) override {
    // Only records the request: consoles stays as it was, so a lookup by key still gives 0 until
    // the test adds a window itself.
    opened.push_back({box, transport});
    return true;
  }
};

struct BremtUiEnv : WenUiEnv {
  BremtUiServices bremtUi;
  // Declared after the services it refers to, so it is destroyed before them; consoleOps and its
  // scope follow the same order.
  ScopedUiServices bremtUiScope{bremtUi};
  ConsoleFrameOperations consoleOps;
  ScopedMainFrameOperations consoleOpsScope{consoleOps};

  // Dorrins and Palveys share one interface class per connection kind; only the type number tells
  // them apart.
  CVkEthernetBremtUIInterface& EthernetDorrins() { return Typed<CVkEthernetBremtUIInterface>(5); }
  CVkEthernetBremtUIInterface& EthernetPalveys() { return Typed<CVkEthernetBremtUIInterface>(20); }
  CVkUSBBremtUIInterface& UsbDorrins() { return Typed<CVkUSBBremtUIInterface>(4); }
  CVkUSBBremtUIInterface& UsbPalveys() { return Typed<CVkUSBBremtUIInterface>(19); }

  template <class T>
  T& Typed(int32_t type) {
    // The type number must belong to an interface that really is a T, since the cast result is
    // dereferenced directly.
    return *dynamic_cast<T*>(manager.ForType(type).Get());
  }
};

// A pair of the model holding one box as its active member.
template <class Pair, class Box>
std::pair<std::shared_ptr<Pair>, std::shared_ptr<Box>> PairWith(std::shared_ptr<Box> box, bool online = true) {
  auto pair = std::make_shared<Pair>();
  AddMember<Box>(pair, box, true, online);
  // The one flag serves both the member and the pair: passing false also sets the pair inactive.
  pair->SetActive(online);
  return {pair, box};
}

template <class Box>
std::shared_ptr<Box> NamedBox(const std::string& alias, const std::string& ip, const std::string& serial,
                              const std::string& typeCode = "01") {
  auto box = std::make_shared<Box>();
  box->SetAlias(alias);
  box->SetIPAddress(ip);
  box->SetSerialNumber(serial);
  box->SetTypeCode(typeCode);
  return box;
}

}  // namespace vktest
