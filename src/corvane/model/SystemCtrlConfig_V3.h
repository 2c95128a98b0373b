#pragma once
// The router database of a system controller of the third configuration
// version: the second variant with support for the 72-key touch panel (touch
// data-key lists, key pictures, button colours and a touch configuration per
// panel). Its file is a fixed-size main block protected by a CRC-32, followed
// by blocks of its own; its flat image is the main block.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "corvane/model/ITextBitmapRenderer.h"
#include "corvane/model/SCCommonCfg.h"
#include "corvane/model/SystemCtrlConfig_V2.h"

#pragma pack(push, 1)
// The flat image of a third-version configuration: the file's main block.
struct p2_configuration_3_0 {
  uint8_t bytes[4800440];
};

// One button colour: the colour of every key of one colour class.
struct p2_button_color_entry {
  uint32_t colorClass;
  uint16_t color;
};

// The options block of the file: the button colours.
struct p2_global_options {
  uint16_t value0;  // 1 after construction
  uint16_t count;   // entries in use, at most 32
  p2_button_color_entry entries[32];
  uint16_t value196;  // kept, not interpreted
};
#pragma pack(pop)
static_assert(sizeof(p2_configuration_3_0) == 4800440);
static_assert(sizeof(p2_button_color_entry) == 6);
static_assert(sizeof(p2_global_options) == 198);
static_assert(offsetof(p2_global_options, value196) == 196);

class CSystemCtrlConfig_V3 : public CSystemCtrlConfig_V2 {
 public:
  static constexpr size_t kMainBlockSize = sizeof(p2_configuration_3_0);
  static constexpr size_t kTouchConfigRecordSize = 542300;
  // The part of the touch configuration records the block's CRC covers, per record.
  static constexpr size_t kTouchConfigCrcPart = 542164;
  static constexpr size_t kSerialPortExSize = 42;

  CSystemCtrlConfig_V3();
  ~CSystemCtrlConfig_V3() override;

  // Also the fixed control pictures, which a load inserts.
  void ClearAsNew() override;

  // --- key pictures ---
  void RecreateImageListWithDefaultName() override;
  bool GetImage(p2_button_image& image) override;
  void UpdateImage(p2_button_image& image) override;
  void DeleteImage(_p2_data_key_com& key) override;
  // Insert default pictures for keys that have none: TAKE, PRESET, PRT/LK,
  // CLEAR and UNDO; and every source, destination, reentry, salvo group,
  // level and page of a touch data-key list.
  void InsertDefaultControlButtonImages();
  void InsertDefaultNormalButonImages();

  // --- button colours ---
  // The colour of the key type's class in the current (default) options
  // block; 0 when the type has no class or the class no entry.
  uint16_t GetButtonColor(p2_key_type keyType) const;
  uint16_t GetButtonColorDefault(p2_key_type keyType) const;
  // True when the class has an entry in the current block (now set to color).
  bool SetButtonColor(p2_key_type keyType, uint16_t color);

  // Renders a UTF-8 text into a 256-byte key picture: 64 x 32 pixels, bottom
  // row first, 8 bytes per row, bit 0 the leftmost pixel, set for black. Does
  // nothing without a shared device context or an installed renderer. Needs
  // no configuration, so editors of any variant render with it.
  static void Create72p(const std::string& text, unsigned char* picture);
  // The bitmap as a device-independent bitmap: the 14-byte file header, the
  // 40-byte information header with its palette, and the rows bottom row
  // first. Nonzero on success; 0 when the bitmap cannot be read or its depth
  // (1, 24 or 32 bits here) cannot be extracted.
  static int CreateBitBitmap(void* dc, const corvane::TextBitmapImage* bitmap, std::vector<uint8_t>& fileHeader,
                             std::vector<uint8_t>& info, std::vector<uint8_t>& bits);
  // The 256 stored bytes of a one-bit 64 x 32 bitmap (info and bits as
  // CreateBitBitmap gives them): each byte inverted when the palette's first
  // colour is black, then bit-reversed, so a set bit is a black pixel and bit
  // 0 the leftmost. False (nothing written) for any other bitmap.
  static bool KeyPictureFromBits(const std::vector<uint8_t>& info, const std::vector<uint8_t>& bits,
                                 unsigned char* picture);
  static bool IsKeyPictureBits(const std::vector<uint8_t>& info, const std::vector<uint8_t>& bits);
  // One pixel byte of such a bitmap in the stored form.
  static uint8_t KeyPictureByte(const std::vector<uint8_t>& info, uint8_t pixelByte);
  void InitATouchPanelForTesting();

  // --- configuration file ---
  // Storing writes every block and returns 1. Loading returns 1, or 0 when the
  // touch-data total does not match the touch blocks read (the touch
  // configuration block is then not read). A main block that ends early
  // leaves the model as it was and lets the archive's exception through.
  int Serialize(corvane::Archive& ar) override;
  // The blocks of the file, in order; each returns the bytes it moved.
  uint32_t SerializeMainCfg(corvane::Archive& ar);
  uint32_t SerializeGlobalOptions(corvane::Archive& ar);
  uint32_t SerializeOffsetPanelConfig(corvane::Archive& ar);
  uint32_t SerializeTouchDatakeyList(corvane::Archive& ar);
  uint32_t SerializeImageList(corvane::Archive& ar);
  uint32_t SerializeTouchPanelConfig(corvane::Archive& ar);
  // One extended serial-port record (42 bytes).
  void SerializeSerialPortEx(corvane::Archive& ar, p2_com_serial_port_info* port);
  // A panel's network block: its address text, then the system parameters'
  // subnet mask and gateway in the panels' byte order.
  void SerializePanelNetInfo(corvane::Archive& ar, p2_network_info* info);
  // True when there is no touch panel or the first one's name does not begin with "-".
  bool ShouldSerializeOffsetData() const;
  // Bytes of the touch data-key list and picture blocks together.
  uint32_t PanelDataOffset() const;
  int GetNumTouchPanels() const;
  uint32_t CalculateMainCfgCrc() const { return 0; }

  // Sections whose file form differs from the second variant's.
  void SerializeSysParms(corvane::Archive& ar) override;
  void SerializeDataKeyLists(corvane::Archive& ar) override;
  void SerializePanels(corvane::Archive& ar) override;

  // --- flat image and signature ---
  // A new image of this variant (not virtual): the main block. Rebuilds the
  // controller's network fields as writing does. Null when it cannot be built.
  std::unique_ptr<p2_configuration_3_0> GetCfg();
  int IsSignatureMatch(const p2_present_signature_data* signature) override;
  using CSystemCtrlConfig_V2::Compare;
  // 0 when both images of this variant have equal digests, else -1.
  virtual int Compare(CSystemCtrlConfig_V3& other);

  // --- target operations: the base's result, with the pictures kept in step ---
  int Config_Set_LevelData(p2_com_level_data* level) override;
  int Config_Delete_Level(uint16_t id) override;
  int Config_Delete_Source(uint16_t id) override;
  int Config_Set_SrcData(p2_com_source_data* src) override;
  int Config_Set_DestData(p2_com_destination_data* dest) override;
  int Config_Delete_Destination(uint16_t id) override;
  int Config_Set_ReentryData(p2_com_reentry_data* reentry) override;
  int Config_Set_SalvoGrpData(p2_salvo_group_data* group) override;
  int Config_Delete_SalvoGrp(uint16_t id) override;

  // --- the controller device's current address ---
  // The device classes live in the program, which installs the reader at
  // start-up (InstallProgramHooks); without one the fields stay as they are.
  // The texts are dotted IPv4 addresses.
  struct ControllerNetwork {
    std::string address;
    std::string subnetMask;
    std::string gateway;
  };
  class IControllerNetworkReader {
   public:
    virtual ~IControllerNetworkReader() = default;
    // False when the device's address is not known.
    virtual bool ReadControllerNetwork(CVkSystemController* device, ControllerNetwork& out) = 0;
  };
  // Installs the reader (null: none). Not owned.
  static void SetControllerNetworkReader(IControllerNetworkReader* reader);

 protected:
  // The 22,500-byte file form of a touch data-key list, in the model's byte order.
  static void ToTouchForm(const p2_com_data_key_list_data& list, p2_touch_panel_data_key_list_complete_data& form);
  // One touch configuration record (kTouchConfigRecordSize bytes, big-endian).
  void BuildTouchConfigRecord(const p2_com_panel_data& panel, uint8_t* record);
  // Rewrites the system parameters' three address fields from the device.
  void RebuildNetworkFields();

 private:
  // The touch data-key lists the file carries, by id up to the list limit.
  std::vector<const p2_com_data_key_list_data*> TouchListsToFile() const;
  // Whether a picture read from a file names something the model holds.
  bool PictureTargetExists(const _p2_data_key_com& key);
  // A default picture for the key unless it has one.
  void InsertDefaultPicture(const _p2_data_key_com& key, const char* shortName);
  // The default picture of a renamed target, unless the user set it or it
  // already shows that name.
  void KeepPictureInStep(const _p2_data_key_com& key, const char* nickName);

  void AddContent(ContentHash& hash) const override;

  p2_global_options options_{};         // the current block: written to the file
  p2_global_options defaultOptions_{};  // the colours set at construction
  uint32_t touchDataTotal_ = 0;
};
