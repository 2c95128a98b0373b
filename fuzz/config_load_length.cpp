// Loading a configuration file chosen by the user into a pair's model: the
// file's length decides whether it is read, converted from an older variant
// (after a question) or refused. The first byte chooses the model's variant
// (low three bits, modulo 5), the file's length (bits 3-5: one of the six
// lengths the variants know, else the input's own), the answer to the
// question (bit 6) and a text file instead (bit 7); then come the sections
// and limits of the model (vkfuzz::kShapeSize bytes), then the file, padded
// with zeros or cut to the chosen length. What happened must be what the
// table of lengths below says; a file that is not loaded leaves the model as
// it was, and a file read into the model left out none of its records.
// Reaches: CVkSystemController::LoadConfiguration CSystemCtrlConfig_V2::ConvertFromOldVersion
// Reaches: CSCCommonCfg::CopyFrom
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "FuzzConfigShape.h"
#include "FuzzP2Protocol.h"
#include "FuzzSupport.h"
#include "corvane/model/SCCommonCfg.h"
#include "platform/ByteOrder.h"
#include "platform/DialogResults.h"
#include "vkshared/P2Records.h"
#include "vorlign/core/UiServices.h"
#include "vorlign/devices/VkHASystemcontroller.h"
#include "vorlign/devices/VkSystemController.h"

namespace {

constexpr size_t kHeadSize = 1 + vkfuzz::kShapeSize;

constexpr uint64_t kLengths[] = {2917985, 2988007, 4800250, 4905376, 247728, 309050};

enum class Expect { Read, Convert, Refuse };

// The table of lengths, written out per variant.
Expect Expected(int variant, uint64_t length) {
  const bool first = length == 2917985 || length == 2988007;
  const bool second = length == 4800250 || length == 4905376;
  switch (variant) {
    case 1:
      return first ? Expect::Read : Expect::Refuse;
    case 2:
      return first ? Expect::Convert : second ? Expect::Read : Expect::Refuse;
    case 3:
      return first || second ? Expect::Convert : Expect::Read;
    case 4:
      return length == 247728 ? Expect::Read : Expect::Refuse;
    default:
      return length == 309050 ? Expect::Read : Expect::Refuse;
  }
}

const char* Mismatch(int variant) {
  switch (variant) {
    case 1:
    case 2:
      return "The configuration file doesn't match with Tovik type.";
    case 4:
      return "The configuration file doesn't match with Tarvo-Lunet type.";
    case 5:
      return "The configuration file doesn't match with Melko type.";
    default:
      return "";
  }
}

constexpr const char* kQuestionStart = "Old configuration found. Do you want to convert";

// The user: chooses the file, answers the question, and the boxes are kept.
class User : public vkfuzz::FaultReportGuard {
 public:
  int MessageBox(const std::string& text, const std::string& caption, unsigned type) override {
    if (text.rfind(kQuestionStart, 0) == 0) {
      ++questions;
      return yes ? IDYES : IDNO;
    }
    boxes.push_back(text);
    return FaultReportGuard::MessageBox(text, caption, type);
  }
  bool OpenFileDialog(const std::string&, const std::string&, const std::string&, std::string& chosen) override {
    chosen = file;
    return true;
  }

  std::string file;
  bool yes = false;
  int questions = 0;
  std::vector<std::string> boxes;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vkfuzz::Init();
  // A file shorter than the model reads is reported as the program reports
  // any failed load.
  vkfuzz::ExpectRejection("CVkSystemController::LoadConfiguration()", "unexpected end of the configuration stream");
  if (size < kHeadSize) return 0;
  const uint8_t head = data[0];
  const int variant = 1 + (head & 7) % 5;
  const size_t choice = (head >> 3) & 7;
  const bool text = (head & 0x80) != 0;
  const uint8_t* shape = data + 1;
  const uint8_t* file = data + kHeadSize;
  const size_t fileSize = size - kHeadSize;
  const uint64_t length = choice < std::size(kLengths) ? kLengths[choice] : fileSize;

  static User user;
  SetUiServices(&user);
  user.yes = (head & 0x40) != 0;
  user.questions = 0;
  const std::filesystem::path path = vkfuzz::WriteScratch(text ? "load.txt" : "load.cfg", file, fileSize);
  std::filesystem::resize_file(path, length);
  user.file = path.string();

  static constexpr uint32_t kClasses[] = {4, 4, 4, 9, 13};
  auto pair = std::make_shared<CVkHASystemcontroller>();
  pair->SetEntityClass(static_cast<int32_t>(kClasses[variant - 1]));
  auto member = std::make_shared<CVkSystemController>();
  member->SetEntityRecord(vkfuzz::ActiveControllerRecord(kClasses[variant - 1]));
  pair->AddChildDevice(member);
  member->SetActive(true);
  pair->SetActive(true);
  pair->CreateConfiguration(variant);
  std::shared_ptr<CSCCommonCfg> model = pair->GetConfiguration();
  if (!model) __builtin_trap();
  vkfuzz::Shape(*model, shape);
  user.boxes.clear();
  const std::vector<size_t> before = vkfuzz::ConfigCounts(*model);

  const int loaded = member->LoadConfiguration();
  if (!text) {
    const Expect expect = Expected(variant, length);
    if (loaded == 0 && vkfuzz::ConfigCounts(*model) != before) __builtin_trap();
    if (loaded != 0 && expect == Expect::Read && model->GetLoadDrops().count != 0) __builtin_trap();
    const bool refused = user.boxes.size() == 1 && user.boxes[0] == Mismatch(variant);
    if ((expect == Expect::Refuse) != refused) __builtin_trap();
    if ((expect == Expect::Convert) != (user.questions == 1)) __builtin_trap();
    if (expect == Expect::Refuse && loaded != 0) __builtin_trap();
    if (expect == Expect::Convert && !user.yes && loaded != 0) __builtin_trap();
  }
  pair->Disconnect();
  return 0;
}
