#pragma once
// Reader and writer of the device database file (Devices.xml, and
// snapshot.xml for the diagnostic archive): a root "devicelist" holding one
// "device" element per top-level device; fields are child elements whose text
// is the value, child devices nest as further "device" elements. Text nodes
// between the elements lay the file out; a reader ignores them.
//
// Each record kind has one row in RecordKinds(): its "devicetype" text, its
// device type code and the reader and writer of the kind. A kind whose device
// classes do not exist yet has no reader or writer and is skipped.
//
// A loader is a short-lived local object: one per load or save.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "vorlign/core/VkDataLoader.h"
#include "vorlign/devices/VkDevice.h"
#include "vorlign/devices/VkP2Controller.h"

class CVkHASystemcontroller;
class CVkSystemController;
class CVkPanel;
class CVkDrelm;
class CVkSSSC;
class CVkSSSCSubBoard;
class CVkFrame;
class CVkDorrin;
class CVkEthernetDorrin;
class CVkUSBPalvey;
class CVkEthernetPalvey;
class CVkBremtBox;
class CVkHABremtDevice;
class CVkHADorrin;
class CVkHAPalvey;
class CVkMatrixFrame;
class CVkHAFrameController;
class CVkFrameController;
class CVkFrameControllerSubBoards;
class CVkFrameControllerIOCard;
class CVkOrvikMatrix;
class CVkOrvikHAPelto;
class CVkOrvikPelto;
class CVkOrvikHAZarn;
class CVkOrvikSubBoards;
class CVkOrvikSubBoard;
class CVkOrvikSAMatrix;
class CVkOrvikSAHAZarn;
class CVkOrvikSAZarn;
class CVkOrvikSASubBoard;
class CVkSlot;

class CVkDBDeviceLoader : public CVkDataLoader {
 public:
  // Builds the device of a top-level record, reads it and the children the
  // kind reads; null drops the record.
  using RecordReader = CVkDevicePtr (*)(CVkDBDeviceLoader& loader, const pugi::xml_node& record);
  // Fills the record element of the device; false leaves the record out.
  using RecordWriter = bool (*)(CVkDBDeviceLoader& loader, const CVkDevicePtr& device, pugi::xml_node& record);
  struct RecordKind {
    const char* deviceType;  // the "devicetype" text; null: never compared
    int32_t typeCode;        // the type code the writer serves
    RecordReader read;       // null: the record is skipped
    RecordWriter write;      // null: the device gets no record
  };
  // The kinds in the order their "devicetype" texts are compared.
  static std::span<const RecordKind> RecordKinds();

  CVkDBDeviceLoader();
  ~CVkDBDeviceLoader() override;

  // Appends one device per recognised top-level record, in file order. False
  // when the file cannot be loaded or an error interrupted the reading (the
  // devices read before stay in the list).
  bool LoadDevices(const std::filesystem::path& path, CVkDeviceList& devices);
  // Writes every device of the list that is not null or deleted, whole,
  // through a temporary file renamed over the target. False when nothing was
  // written; the old file then stays, and `error`, when given, says why the
  // file could not be written.
  bool SaveDevices(const std::filesystem::path& path, const CVkDeviceList& devices, std::string* error = nullptr);
  // The file's text as SaveDevices writes it (for tests and the benchmark).
  std::string SaveDevicesToString(const CVkDeviceList& devices);

  // 1 while writing a file other than the workspace's device database.
  int IsOtherFile() const { return otherFile_; }

  // The text of the node's first child element of that name; empty when none.
  static std::string GetNodeText(const pugi::xml_node& node, const char* name);
  // The node's child of that name as a 16-bit number (its low 16 bits).
  static uint16_t ReadU16(const pugi::xml_node& node, const char* name);
  // "AutoRestore", "opened" and "blocked": true only for the text "true".
  void LoadCommonFields(const CVkDevicePtr& device, const pugi::xml_node& node);
  // The three fields, each followed by "\n" and the indentation.
  void SaveCommonFields(const CVkDevicePtr& device, pugi::xml_node& element, const char* indent);

  // Entity class and sub-type names of the controller records.
  static std::string GetEntityClassName(int64_t index);
  static std::string GetEntitySubTypeName(int64_t entityClass, int64_t subType);
  static int GetEntityClassIndex(const std::string& name);
  static int GetEntitySubTypeIndex(int entityClass, const std::string& name);

  // Layout helpers: a text node, and a field element with its text.
  static void AppendText(pugi::xml_node& element, const char* text);
  static pugi::xml_node AppendField(pugi::xml_node& element, const char* name, const std::string& value);
  // "\n" and the indentation.
  static void AppendBreak(pugi::xml_node& element, const char* indent);
  // n tabs, n from 0 to 6.
  static const char* Tabs(int n);
  // "IPAddress", "Subnet" and "Gateway".
  static void LoadAddresses(const CVkDevicePtr& device, const pugi::xml_node& node);
  // "status": only the two expanded flags (0x40, 0x80) come back.
  static void LoadExpandedFlags(const CVkDevicePtr& device, const pugi::xml_node& node);

  // Entity-record fields of the controller records. Counts and words are
  // stored raw: the field's network-order bytes read as a little-endian
  // number, and back, so a value survives a round unchanged.
  struct RawEntityField {
    const char* name;
    size_t offset;
    size_t width;  // 4 or 2
  };
  static std::string RawEntityText(const P2EntityRecord& record, const RawEntityField& field);
  static void ReadRawEntityField(P2EntityRecord& record, const RawEntityField& field, const std::string& text);
  // The serial in the code page, at most 31 bytes, never cut inside a character.
  static void FillEntitySerial(P2EntityRecord& record, const std::string& utf8);
  // "Type" and "SubType" into the record's class and sub type (network order).
  static void ReadEntityNames(P2EntityRecord& record, const pugi::xml_node& node);
  static std::string EntityClassText(const P2EntityRecord& record);
  static std::string EntitySubTypeText(const P2EntityRecord& record);

  // --- the system-controller pair and its controllers (VkDBDeviceLoaderSysCtrl.cpp)
  int LoadHASysCtrl(const std::shared_ptr<CVkHASystemcontroller>& pair, const pugi::xml_node& node);
  int SaveHASysCtrl(const std::shared_ptr<CVkHASystemcontroller>& pair, pugi::xml_node& element);
  int LoadSysCtrl(const std::shared_ptr<CVkSystemController>& controller, const pugi::xml_node& node);
  int SaveSysCtrl(const std::shared_ptr<CVkSystemController>& controller, pugi::xml_node& pairElement);
  // Only while writing another file; 0 otherwise.
  int SaveSysCtrlDestStatus(const std::shared_ptr<CVkHASystemcontroller>& pair, pugi::xml_node& pairElement);

  // --- panels and panel networks (VkDBDeviceLoaderPanel.cpp) ----------------------
  int LoadPanel(const std::shared_ptr<CVkPanel>& panel, const pugi::xml_node& node);
  int SavePanel(const std::shared_ptr<CVkPanel>& panel, pugi::xml_node& element);
  int LoadDrelm(const std::shared_ptr<CVkDrelm>& drelm, const pugi::xml_node& node);
  int SaveDrelm(const std::shared_ptr<CVkDrelm>& drelm, pugi::xml_node& element);

  // --- the small-scale chassis and its boards (VkDBDeviceLoaderSSSC.cpp) -----------
  int LoadSSSC(const std::shared_ptr<CVkSSSC>& chassis, const pugi::xml_node& node);
  int SaveSSSC(const std::shared_ptr<CVkSSSC>& chassis, pugi::xml_node& element);
  int LoadHAFCinSSSC(const std::shared_ptr<CVkSSSCSubBoard>& board, const pugi::xml_node& node);
  // Makes its own "device" element in the chassis's element.
  int SaveHAFCinSSSC(const std::shared_ptr<CVkSSSCSubBoard>& board, pugi::xml_node& chassisElement);
  // The chassis with its pair and boards; false leaves the chassis out.
  CVkDevicePtr ReadSSSCRecord(const pugi::xml_node& node);
  bool WriteSSSCRecord(const std::shared_ptr<CVkSSSC>& chassis, pugi::xml_node& element);

  // --- card frames and their slots (VkDBDeviceLoaderFrame.cpp) --------------------
  int LoadFrame(const std::shared_ptr<CVkFrame>& frame, const pugi::xml_node& node);
  int LoadSlot(const std::shared_ptr<CVkSlot>& slot, const pugi::xml_node& node);
  int SaveFrame(const std::shared_ptr<CVkFrame>& frame, pugi::xml_node& element);
  int SaveSlot(const CVkDeviceList& children, pugi::xml_node& frameElement);
  CVkDevicePtr ReadFrameRecord(const pugi::xml_node& node);
  bool WriteFrameRecord(const std::shared_ptr<CVkFrame>& frame, pugi::xml_node& element);

  // --- Bremt boxes and their pairs (VkDBDeviceLoaderBremt.cpp, VkDBDeviceLoaderBremtPair.cpp)
  int LoadDorrin(const std::shared_ptr<CVkDorrin>& box, const pugi::xml_node& node);
  int LoadEnetDorrin(const std::shared_ptr<CVkEthernetDorrin>& box, const pugi::xml_node& node);
  int LoadUSBPalvey(const std::shared_ptr<CVkUSBPalvey>& box, const pugi::xml_node& node);
  int LoadEnetPalvey(const std::shared_ptr<CVkEthernetPalvey>& box, const pugi::xml_node& node);
  // Top-level forms.
  int SaveDorrin(const std::shared_ptr<CVkDorrin>& box, pugi::xml_node& element);
  int SaveEnetDorrin(const std::shared_ptr<CVkEthernetDorrin>& box, pugi::xml_node& element);
  // Member forms, over a pair's children.
  int SaveDorrin(const CVkDeviceList& children, pugi::xml_node& pairElement);
  int SavePalvey(const CVkDeviceList& children, pugi::xml_node& pairElement);
  int LoadHADorrin(const std::shared_ptr<CVkHADorrin>& pair, const pugi::xml_node& node);
  int LoadHAPalvey(const std::shared_ptr<CVkHAPalvey>& pair, const pugi::xml_node& node);
  int SaveHADorrin(const std::shared_ptr<CVkHADorrin>& pair, pugi::xml_node& element);
  int SaveHAPalvey(const std::shared_ptr<CVkHAPalvey>& pair, pugi::xml_node& element);
  bool WriteHADorrinRecord(const std::shared_ptr<CVkHADorrin>& pair, pugi::xml_node& element);
  bool WriteHAPalveyRecord(const std::shared_ptr<CVkHAPalvey>& pair, pugi::xml_node& element);

  // --- video matrix frames (VkDBDeviceLoaderMatrixFrame.cpp, VkDBDeviceLoaderFrameCards.cpp)
  int LoadHAFrmCtrl(const std::shared_ptr<CVkHAFrameController>& pair, const pugi::xml_node& node, uint16_t& inputs,
                    uint16_t& outputs, uint16_t& matrices, uint16_t& powers);
  int LoadFrmCtrl(const std::shared_ptr<CVkFrameController>& controller, const pugi::xml_node& node);
  int SaveHAFrmCtrl(const std::shared_ptr<CVkHAFrameController>& pair, pugi::xml_node& frameElement);
  int SaveFrmCtrl(const CVkDeviceList& children, pugi::xml_node& pairElement);
  // Null when the card counts differ from the pair's: the frame is dropped.
  CVkDevicePtr ReadMatrixFrameRecord(const pugi::xml_node& node);
  bool WriteMatrixFrameRecord(const std::shared_ptr<CVkMatrixFrame>& frame, pugi::xml_node& element);
  int LoadFrmCtrlInputs(const std::shared_ptr<CVkFrameControllerSubBoards>& container, const pugi::xml_node& node);
  int LoadFrmCtrlOutputs(const std::shared_ptr<CVkFrameControllerSubBoards>& container, const pugi::xml_node& node);
  int LoadFrmCtrlMatrices(const std::shared_ptr<CVkFrameControllerSubBoards>& container, const pugi::xml_node& node);
  int LoadFrmCtrlPowers(const std::shared_ptr<CVkFrameControllerSubBoards>& container, const pugi::xml_node& node);
  int SaveFrmCtrlInputs(const std::shared_ptr<CVkFrameControllerSubBoards>& container, pugi::xml_node& frameElement);
  int SaveFrmCtrlOutputs(const std::shared_ptr<CVkFrameControllerSubBoards>& container, pugi::xml_node& frameElement);
  int SaveFrmCtrlMatrices(const std::shared_ptr<CVkFrameControllerSubBoards>& container, pugi::xml_node& frameElement);
  int SaveFrmCtrlPowers(const std::shared_ptr<CVkFrameControllerSubBoards>& container, pugi::xml_node& frameElement);
  // Input and output cards share these bodies.
  int LoadFrmCtrlInputIgnorePower(const std::shared_ptr<CVkFrameControllerIOCard>& card, const pugi::xml_node& node);
  int LoadFrmCtrlOutputIgnorePower(const std::shared_ptr<CVkFrameControllerIOCard>& card, const pugi::xml_node& node) {
    return LoadFrmCtrlInputIgnorePower(card, node);
  }
  // 0 also for an unpowered card.
  int SaveFrmCtrlInputSFPs(const std::shared_ptr<CVkFrameControllerIOCard>& card, pugi::xml_node& cardElement);
  int SaveFrmCtrlOutputSFPs(const std::shared_ptr<CVkFrameControllerIOCard>& card, pugi::xml_node& cardElement);
  int SaveFrmCtrlInputIgnorePower(const std::shared_ptr<CVkFrameControllerIOCard>& card, pugi::xml_node& cardElement);
  int SaveFrmCtrlOutputIgnorePower(const std::shared_ptr<CVkFrameControllerIOCard>& card, pugi::xml_node& cardElement) {
    return SaveFrmCtrlInputIgnorePower(card, cardElement);
  }

  // --- the framed audio routing system (VkDBDeviceLoaderOrvik.cpp) ----------------
  int LoadOrvikMatrix(const std::shared_ptr<CVkOrvikMatrix>& matrix, const pugi::xml_node& node);
  int LoadOrvikHAPelto(const std::shared_ptr<CVkOrvikHAPelto>& pair, const pugi::xml_node& node);
  int LoadOrvikPelto(const std::shared_ptr<CVkOrvikPelto>& pelto, const pugi::xml_node& node);
  int LoadOrvikHAZarn(const std::shared_ptr<CVkOrvikHAZarn>& pair, const pugi::xml_node& node);
  // Zarn and Saltor1500 controllers.
  int LoadOrvikZarn(const std::shared_ptr<CVkP2Controller>& controller, const pugi::xml_node& node);
  int LoadOrvikSubBoards(const std::shared_ptr<CVkOrvikSubBoards>& group, const pugi::xml_node& node, int enhanced);
  int LoadOrvikSubBoard(const std::shared_ptr<CVkOrvikSubBoard>& board, const pugi::xml_node& node);
  int SaveOrvikMatrix(const std::shared_ptr<CVkOrvikMatrix>& matrix, pugi::xml_node& element);
  int SaveOrvikHAPelto(const CVkDeviceList& children, pugi::xml_node& matrixElement);
  int SaveOrvikPelto(const std::shared_ptr<CVkOrvikPelto>& pelto, pugi::xml_node& pairElement);
  int SaveOrvikHAZarn(const std::shared_ptr<CVkOrvikHAZarn>& pair, pugi::xml_node& peltoElement);
  int SaveOrvikZarn(const std::shared_ptr<CVkP2Controller>& controller, pugi::xml_node& pairElement);
  int SaveOrvikSubBoards(const std::shared_ptr<CVkOrvikSubBoards>& group, pugi::xml_node& pairElement);
  int SaveOrvikSubBoard(const CVkDeviceList& children, pugi::xml_node& groupElement);
  CVkDevicePtr ReadOrvikMatrixRecord(const pugi::xml_node& node);
  bool WriteOrvikMatrixRecord(const std::shared_ptr<CVkOrvikMatrix>& matrix, pugi::xml_node& element);
  // --- the standalone audio router (VkDBDeviceLoaderOrvikSA.cpp) ----------------
  int LoadOrvikSAMatrix(const std::shared_ptr<CVkOrvikSAMatrix>& matrix, const pugi::xml_node& node);
  int LoadOrvikSAHAZarn(const std::shared_ptr<CVkOrvikSAHAZarn>& pair, const pugi::xml_node& node);
  int LoadOrvikSAZarn(const std::shared_ptr<CVkOrvikSAZarn>& controller, const pugi::xml_node& node);
  int LoadOrvikSASubBoard(const std::shared_ptr<CVkOrvikSASubBoard>& board, const pugi::xml_node& node);
  int SaveOrvikSAMatrix(const std::shared_ptr<CVkOrvikSAMatrix>& matrix, pugi::xml_node& element);
  int SaveOrvikSAHAZarn(const std::shared_ptr<CVkOrvikSAHAZarn>& pair, pugi::xml_node& matrixElement);
  int SaveOrvikSAZarn(const std::shared_ptr<CVkOrvikSAZarn>& controller, pugi::xml_node& pairElement);
  int SaveOrvikSASubBoard(const std::shared_ptr<CVkOrvikSASubBoard>& board, pugi::xml_node& matrixElement);
  CVkDevicePtr ReadOrvikSAMatrixRecord(const pugi::xml_node& node);
  bool WriteOrvikSAMatrixRecord(const std::shared_ptr<CVkOrvikSAMatrix>& matrix, pugi::xml_node& element);
  // Addresses, serial, entity names and raw numbers of a controller record,
  // installed as its entity record; the stored text is the MAC.
  void ReadControllerFields(const std::shared_ptr<CVkP2Controller>& controller, const pugi::xml_node& node,
                            std::span<const RawEntityField> raw);
  // The Zarn record's raw numbers, "Capabilities" last.
  static std::span<const RawEntityField> ZarnRawFields(bool capabilities);
  // The Zarn record from "Alias" on, each field after the indentation line.
  void WriteZarnFields(const std::shared_ptr<CVkP2Controller>& controller, pugi::xml_node& element, const char* indent,
                       bool capabilities);

 private:
  // Builds the whole document; false after a reported error.
  bool BuildDocument(const CVkDeviceList& devices);

  int otherFile_ = 0;
  // 1-based place in the saved list of the device being written, for the log.
  size_t savePosition_ = 0;
};
