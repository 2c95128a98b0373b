// Older configuration files converted on open: a first-version file read
// into a first-version model and converted into a second-version one (the
// duplicate-component merge), or a second-version file copied into a model of
// another variant. A converted model must store and load back unchanged.
// After the first byte (the choices) come the sections and limits of every
// model (vkfuzz::kShapeSize bytes, as config_load reads them), then the file.
// Reaches: CSystemCtrlConfig_V2::ConvertFromOldVersion CSCCommonCfg::IsDuplciatedComponent
// Reaches: CSCCommonCfg::Config_Delete_Component CSCCommonCfg::CopyFrom
#include <cstdint>
#include <memory>
#include <vector>

#include "FuzzConfigShape.h"
#include "FuzzSupport.h"
#include "corvane/model/Archive.h"
#include "corvane/model/SCCommonCfg.h"
#include "corvane/model/SystemCtrlConfig_V1.h"
#include "corvane/model/SystemCtrlConfig_V2.h"

namespace {

// Choice byte, the section shape.
constexpr size_t kHeadSize = 1 + vkfuzz::kShapeSize;

bool Read(CSCCommonCfg& cfg, const uint8_t* data, size_t size) {
  try {
    corvane::Archive ar(data, size);
    cfg.Serialize(ar);
    return true;
  } catch (const corvane::ArchiveException&) {
    return false;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vkfuzz::Init();
  if (size < kHeadSize) return 0;
  const uint8_t head = data[0];
  const uint8_t* shape = data + 1;
  data += kHeadSize;
  size -= kHeadSize;
  if ((head & 1) == 0) {
    CSystemCtrlConfig_V1 old;
    vkfuzz::Shape(old, shape);
    if (!Read(old, data, size)) return 0;
    CSystemCtrlConfig_V2 model;
    vkfuzz::Shape(model, shape);
    model.ConvertFromOldVersion(&old);
    const std::vector<uint8_t> first = vkfuzz::StoreConfig(model);
    CSystemCtrlConfig_V2 again;
    vkfuzz::Shape(again, shape);
    if (!Read(again, first.data(), first.size())) __builtin_trap();
    if (vkfuzz::StoreConfig(again) != first) __builtin_trap();
    return 0;
  }
  CSystemCtrlConfig_V2 old;
  vkfuzz::Shape(old, shape);
  if (!Read(old, data, size)) return 0;
  static constexpr SC_CONFIGURE_VERSION kTargets[] = {SC_CONFIGURE_V3, SC_CONFIGURE_V2, SC_CONFIGURE_TARVO,
                                                      SC_CONFIGURE_MELKO};
  const SC_CONFIGURE_VERSION version = kTargets[(head >> 1) % 4];
  std::unique_ptr<CSCCommonCfg> model = CSCCommonCfg::CreateConfiguration(version, nullptr);
  if (!model) __builtin_trap();
  vkfuzz::Shape(*model, shape);
  model->CopyFrom(&old, (head >> 3) & 1);
  std::unique_ptr<CSCCommonCfg> again = CSCCommonCfg::CreateConfiguration(version, nullptr);
  vkfuzz::Shape(*again, shape);
  again->CopyFrom(model.get(), 1);
  if (again->CfgGetLevelCount() != model->CfgGetLevelCount() ||
      again->GetSourcesInfo().size() != model->GetSourcesInfo().size() ||
      again->GetPanelsInfo().size() != model->GetPanelsInfo().size())
    __builtin_trap();
  // The third variant's file is megabytes: its store is left to config_load.
  if (version != SC_CONFIGURE_V3 && vkfuzz::StoreConfig(*again) != vkfuzz::StoreConfig(*model)) __builtin_trap();
  return 0;
}
