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

class CVkHASystemcontroller;
class CVkSystemController;
class CVkPanel;
class CVkDrelm;
class CVkSSSC;
class CVkSSSCSubBoard;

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
  // written; the old file then stays.
  bool SaveDevices(const std::filesystem::path& path, const CVkDeviceList& devices);
  // The file's text as SaveDevices writes it (for tests and the benchmark).
  std::string SaveDevicesToString(const CVkDeviceList& devices);

  // 1 while writing a file other than the workspace's device database.
  int IsOtherFile() const { return otherFile_; }

  // The text of the node's first child element of that name; empty when none.
  static std::string GetNodeText(const pugi::xml_node& node, const char* name);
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

 private:
  // Builds the whole document; false after a reported error.
  bool BuildDocument(const CVkDeviceList& devices);

  int otherFile_ = 0;
};
