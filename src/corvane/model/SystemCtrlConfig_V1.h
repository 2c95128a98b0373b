#pragma once
// The router database of a system controller of the first configuration
// version: the base model with smaller limits and a file without a version
// word, whose flat image is the file stream itself. It also reads old
// configuration files, which the second variant then converts.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <vector>

#include "corvane/model/MD5Digest.h"
#include "corvane/model/SCCommonCfg.h"

#pragma pack(push, 1)
// The flat image of a first-version configuration: the file stream, cut or
// zero-padded to this size (the size of a file with every section).
struct p2_configuration_1_1 {
  uint8_t bytes[2917985];
};
#pragma pack(pop)
static_assert(sizeof(p2_configuration_1_1) == 2917985);

class CSystemCtrlConfig_V1 : public CSCCommonCfg {
 public:
  CSystemCtrlConfig_V1();
  ~CSystemCtrlConfig_V1() override;

  using CSCCommonCfg::Initial;
  // Binds the notify window and the controller; the use-old-interface flag
  // keeps its value.
  virtual void Initial(platform::HWND notifyWnd, IConfigControllerHost* controller);

  // A new image of this variant (not virtual: through a CSCCommonCfg the base
  // image is built). Null when it cannot be built.
  std::unique_ptr<p2_configuration_1_1> GetCfg();
  // 1 when the MD5 digest of this variant's image equals the signature.
  int IsSignatureMatch(const p2_present_signature_data* signature) override;
  using CSCCommonCfg::Compare;
  // 0 when both images of this variant have equal digests, else -1.
  virtual int Compare(CSystemCtrlConfig_V1& other);

  // Sections whose file form differs from the base's.
  void SerializeLevels(corvane::Archive& ar) override;
  void SerializeSources(corvane::Archive& ar) override;
  void SerializeDestinations(corvane::Archive& ar) override;
  void SerializeReentries(corvane::Archive& ar) override;
  void SerializePanels(corvane::Archive& ar) override;

  // Collection and routing status messages in this variant's entry sizes.
  void HandleAllDstSrcStatusPresent(protocol2_com_data* body) override;
  void HandleAllDestStatusPresent(p2_com_all_dest_status_data* body) override;
  void HandleDstSrcStatusPresent(p2_com_present_dst_src_status* body) override;
  void HandleDestStatusPresent(p2_com_present_dest_status_data* body) override;
  void HandlePresentLevelCollection(protocol2_com_level_collection* body) override;
  void HandlePresentSourceCollection(protocol2_com_source_collection* body, int& count, int& lastId) override;
  void HandlePresentDestCollection(protocol2_com_destination_collection* body, int& count, int& lastId) override;
  void HandlePresentPanelStatusCollection(protocol2_com_panel_status_collection* body, int& count,
                                          int& lastId) override;
  void HandlePresentSalvoEntries(protocol2_com_salvo_entry_collection* body, int& count, int& lastId,
                                 int& groupId) override;
  void HandlePresentReentryCollection(protocol2_com_reentry_collection* body, int& count) override;
  void AssemblePanelMsg(int32_t operation, OnlineUpdatePanelItemData* item, protocol2_message* message) override;

  // --- what the later variants share with this one ---

  // Record forms of the base layout whose reading gives the record the number
  // of its id (the file carries no numbers).
  static void LevelFileForm(corvane::Archive& ar, p2_com_level_data& level);
  static void SourceFileForm(corvane::Archive& ar, p2_com_source_data& source, size_t levels);
  static void DestinationFileForm(corvane::Archive& ar, p2_com_destination_data& dest, size_t levels);

  // Zero-padded sections written in a given order (the base's helper).
  using CSCCommonCfg::WritePadded;

  // The image of a variant whose image is its own file stream: the stream
  // written through the virtual Serialize, cut or zero-padded to the image's
  // size. Null when it cannot be built.
  template <class Image>
  static std::unique_ptr<Image> StreamImage(CSCCommonCfg& cfg) {
    std::unique_ptr<Image> image(new (std::nothrow) Image());
    if (!image) return nullptr;
    // An unsaved edit keeps its modified mark (StoreImage).
    try {
      const std::vector<uint8_t> stream = cfg.StoreImage(sizeof(Image));
      std::memcpy(image.get(), stream.data(), std::min(stream.size(), sizeof(Image)));
    } catch (const std::exception&) {
      return nullptr;
    }
    return image;
  }

  // The MD5 digest of such an image; false when the image cannot be built.
  template <class Image>
  static bool StreamDigest(CSCCommonCfg& cfg, uint8_t digest[16]) {
    auto image = StreamImage<Image>(cfg);
    if (!image) return false;
    MD5Digest(image.get(), sizeof(Image), digest);
    return true;
  }
};
