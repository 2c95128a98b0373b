/*
 * Turns the device list into XML and back, as device elements under a devicelist root. A table of
 * record kinds ties the devicetype text and the type code of a class to the functions that read
 * and write it; loading searches it by text, saving by code. Both directions work in the one
 * document_ member after a successful Init, so a loader handles a single load or save at a time.
 * The remaining functions are shared conversions between XML text and flags, numbers or the bytes
 * of an entity record.
 */
#include "vorlign/registry/VkDBDeviceLoader.h"

#include <cerrno>
#include <sstream>
#include <string>
#include <system_error>

#include "platform/Ansi.h"
#include "platform/ByteOrder.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "vorlign/core/DamagedFile.h"
#include "vorlign/core/DeviceVocabulary.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/VkException.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/devices/VkDeviceType.h"
#include "vorlign/devices/VkDorrin.h"
#include "vorlign/devices/VkDrelm.h"
#include "vorlign/devices/VkEthernetDorrin.h"
#include "vorlign/devices/VkFrame.h"
#include "vorlign/devices/VkHADorrin.h"
#include "vorlign/devices/VkHAPalvey.h"
#include "vorlign/devices/VkMatrixFrame.h"
#include "vorlign/devices/VkOrvikMatrix.h"
#include "vorlign/devices/VkOrvikSAMatrix.h"
#include "vorlign/devices/VkHASystemcontroller.h"
#include "vorlign/devices/VkPanel.h"
#include "vorlign/devices/VkSSSC.h"

namespace {

// Field texts are kept whole, blanks included, also where a comment or an
// element splits them; the text nodes between fields are never read.
constexpr unsigned kLoadOptions = pugi::parse_default | pugi::parse_ws_pcdata;
// The file carries no declaration and no formatting of its own: its only
// whitespace is the layout text nodes the writers put in.
constexpr unsigned kSaveFormat = pugi::format_raw | pugi::format_no_declaration | pugi::format_no_empty_element_tags;

// A flat record of one device class, read by its loader operation.
template <class T, int (CVkDBDeviceLoader::*Load)(const std::shared_ptr<T>&, const pugi::xml_node&)>
CVkDevicePtr ReadRecord(CVkDBDeviceLoader& loader, const pugi::xml_node& record) {
  // The result of Load is not looked at: the device is handed back whatever it returns.
  auto device = std::make_shared<T>();
  (loader.*Load)(device, record);
  return device;
}

// Yields false for a null device, for one of another class and for a Save that returns 0;
// BuildDocument then takes the record out again.
template <class T, int (CVkDBDeviceLoader::*Save)(const std::shared_ptr<T>&, pugi::xml_node&)>
bool WriteRecord(CVkDBDeviceLoader& loader, const CVkDevicePtr& device, pugi::xml_node& record) {
  auto typed = std::dynamic_pointer_cast<T>(device);
  return typed && (loader.*Save)(typed, record) != 0;
}

// A record the loader reads, with its children, through one of its members.
template <CVkDevicePtr (CVkDBDeviceLoader::*Read)(const pugi::xml_node&)>
CVkDevicePtr ReadTree(CVkDBDeviceLoader& loader, const pugi::xml_node& record) {
  return (loader.*Read)(record);
}

template <class T, bool (CVkDBDeviceLoader::*Write)(const std::shared_ptr<T>&, pugi::xml_node&)>
bool WriteTree(CVkDBDeviceLoader& loader, const CVkDevicePtr& device, pugi::xml_node& record) {
  auto typed = std::dynamic_pointer_cast<T>(device);
  return typed && (loader.*Write)(typed, record);
}

// In the order the "devicetype" texts are compared.
constexpr CVkDBDeviceLoader::RecordKind kRecordKinds[] = {
    {"dorrin", DeviceType::Dorrin, ReadRecord<CVkDorrin, &CVkDBDeviceLoader::LoadDorrin>,
     WriteRecord<CVkDorrin, &CVkDBDeviceLoader::SaveDorrin>},
    {"frame", DeviceType::Frame, ReadTree<&CVkDBDeviceLoader::ReadFrameRecord>,
     WriteTree<CVkFrame, &CVkDBDeviceLoader::WriteFrameRecord>},
    // "Enetdorrin": written, never read.
    {nullptr, DeviceType::EthernetDorrin, nullptr, WriteRecord<CVkEthernetDorrin, &CVkDBDeviceLoader::SaveEnetDorrin>},
    {"panel", DeviceType::Panel, ReadRecord<CVkPanel, &CVkDBDeviceLoader::LoadPanel>,
     WriteRecord<CVkPanel, &CVkDBDeviceLoader::SavePanel>},
    {"HADorrin", DeviceType::HADorrin, ReadRecord<CVkHADorrin, &CVkDBDeviceLoader::LoadHADorrin>,
     WriteTree<CVkHADorrin, &CVkDBDeviceLoader::WriteHADorrinRecord>},
    {"HAPalvey", DeviceType::HAPalvey, ReadRecord<CVkHAPalvey, &CVkDBDeviceLoader::LoadHAPalvey>,
     WriteTree<CVkHAPalvey, &CVkDBDeviceLoader::WriteHAPalveyRecord>},
    {"HASystemController", DeviceType::HASystemController,
     ReadRecord<CVkHASystemcontroller, &CVkDBDeviceLoader::LoadHASysCtrl>,
     WriteRecord<CVkHASystemcontroller, &CVkDBDeviceLoader::SaveHASysCtrl>},
    {"MatrixFrame", DeviceType::MatrixFrame, ReadTree<&CVkDBDeviceLoader::ReadMatrixFrameRecord>,
     WriteTree<CVkMatrixFrame, &CVkDBDeviceLoader::WriteMatrixFrameRecord>},
    {"OrvikMatrix", DeviceType::OrvikMatrix, ReadTree<&CVkDBDeviceLoader::ReadOrvikMatrixRecord>,
     WriteTree<CVkOrvikMatrix, &CVkDBDeviceLoader::WriteOrvikMatrixRecord>},
    {"OrvikSAMatrix", DeviceType::OrvikSAMatrix, ReadTree<&CVkDBDeviceLoader::ReadOrvikSAMatrixRecord>,
     WriteTree<CVkOrvikSAMatrix, &CVkDBDeviceLoader::WriteOrvikSAMatrixRecord>},
    {"SSSC", DeviceType::SSSC, ReadTree<&CVkDBDeviceLoader::ReadSSSCRecord>,
     WriteTree<CVkSSSC, &CVkDBDeviceLoader::WriteSSSCRecord>},
    {"Drelm", DeviceType::Drelm, ReadRecord<CVkDrelm, &CVkDBDeviceLoader::LoadDrelm>,
     WriteRecord<CVkDrelm, &CVkDBDeviceLoader::SaveDrelm>},
};

// Gives nullptr both for a type code with no row and for a row without a write function, so the
// caller has one case to test.
const CVkDBDeviceLoader::RecordKind* FindWriter(int32_t typeCode) {
  for (const auto& kind : kRecordKinds)
    if (kind.typeCode == typeCode) return kind.write ? &kind : nullptr;
  return nullptr;
}

// Resolving both paths lets two spellings of one file compare equal, and weakly_canonical also
// accepts a file that does not exist yet, as on a first save. If either cannot be resolved, only
// the text is compared: a/../b then still equals b.
bool SamePath(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code ec1, ec2;
  const auto ca = std::filesystem::weakly_canonical(a, ec1);
  const auto cb = std::filesystem::weakly_canonical(b, ec2);
  if (ec1 || ec2) return a.lexically_normal() == b.lexically_normal();
  return ca == cb;
}

const char* BoolText(bool value) { return value ? "true" : "false"; }

}  // namespace

std::span<const CVkDBDeviceLoader::RecordKind> CVkDBDeviceLoader::RecordKinds() { return kRecordKinds; }

CVkDBDeviceLoader::CVkDBDeviceLoader() = default;
CVkDBDeviceLoader::~CVkDBDeviceLoader() = default;

namespace dbdeviceloader {
// Every text and CDATA chunk below the node, in document order.
void CollectText(const pugi::xml_node& node, std::string& text) {
  // Recursion joins the pieces: a field holding ab, a comment and then an element around cd reads
  // as abcd. Comments add nothing.
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
      text += child.value();
    else if (child.type() == pugi::node_element)
      CollectText(child, text);
  }
}
}  // namespace dbdeviceloader

// A missing field and an empty one both give an empty string, so a caller cannot tell them apart.
std::string CVkDBDeviceLoader::GetNodeText(const pugi::xml_node& node, const char* name) {
  std::string text;
  if (pugi::xml_node field = node.child(name)) dbdeviceloader::CollectText(field, text);
  return text;
}

// Keeps the low 16 bits of the number: 65537 becomes 1 and -1 becomes 65535.
uint16_t CVkDBDeviceLoader::ReadU16(const pugi::xml_node& node, const char* name) {
  return static_cast<uint16_t>(platform::ReadInt(GetNodeText(node, name)));
}

const char* CVkDBDeviceLoader::Tabs(int n) {
  static const char kTabs[] = "\t\t\t\t\t\t";
  // Skips the first 6 - n of six tabs, leaving n of them: for n = 2 the result starts at index 4.
  // This holds for n from 0 to 6. The array is static, so the pointer stays valid.
  return kTabs + (6 - n);
}

void CVkDBDeviceLoader::AppendText(pugi::xml_node& element, const char* text) {
  element.append_child(pugi::node_pcdata).set_value(text);
}

pugi::xml_node CVkDBDeviceLoader::AppendField(pugi::xml_node& element, const char* name, const std::string& value) {
  pugi::xml_node field = element.append_child(name);
  // An empty value adds no text node; GetNodeText reads such a field back as an empty string.
  if (!value.empty()) field.append_child(pugi::node_pcdata).set_value(value.c_str());
  return field;
}

// The indent belongs to the line that follows, so a break goes in after a field and places
// whatever is appended next.
void CVkDBDeviceLoader::AppendBreak(pugi::xml_node& element, const char* indent) {
  AppendText(element, "\n");
  AppendText(element, indent);
}

void CVkDBDeviceLoader::LoadAddresses(const CVkDevicePtr& device, const pugi::xml_node& node) {
  device->SetIPAddress(GetNodeText(node, "IPAddress"));
  device->SetSubNet(GetNodeText(node, "Subnet"));
  device->SetGateway(GetNodeText(node, "Gateway"));
}

void CVkDBDeviceLoader::LoadExpandedFlags(const CVkDevicePtr& device, const pugi::xml_node& node) {
  // The status number is a set of flags; just the two expanded bits are taken from it here.
  const int32_t status = platform::ReadInt(GetNodeText(node, "status"));
  device->SetPropertiesExpanded((status & DEVICE_STATUS_PROPERTIES_EXPANDED) != 0);
  device->SetIPAddressExpanded((status & DEVICE_STATUS_IP_ADDRESS_EXPANDED) != 0);
}

namespace {
// Byte positions in the entity record: class and subtype are big-endian 32-bit numbers, and the
// serial takes the 32 bytes from 8 to 39.
constexpr size_t kEntityClass = 0;
constexpr size_t kEntitySubType = 4;
constexpr size_t kEntitySerial = 8;
constexpr size_t kEntitySerialWidth = 32;
}  // namespace

// These fields are little-endian, unlike class and subtype. A width of 4 is printed signed, so
// 0xFFFFFFFF becomes -1; any other width is read as two unsigned bytes, so 0xFFFF becomes 65535.
std::string CVkDBDeviceLoader::RawEntityText(const P2EntityRecord& record, const RawEntityField& field) {
  const platform::PayloadReader in(record);
  if (field.width == 4) return std::to_string(static_cast<int32_t>(in.LE32(field.offset)));
  return std::to_string(in.LE16(field.offset));
}

void CVkDBDeviceLoader::ReadRawEntityField(P2EntityRecord& record, const RawEntityField& field,
                                           const std::string& text) {
  // Undoes RawEntityText: -1 cast to unsigned gives four 0xFF bytes again, and 65535 cut to 16
  // bits gives two. The field's offset and width must lie within the record.
  const int32_t value = platform::ReadInt(text);
  if (field.width == 4)
    platform::PutLE32(record.data() + field.offset, static_cast<uint32_t>(value));
  else
    platform::PutLE16(record.data() + field.offset, static_cast<uint16_t>(value));
}

// Converts the serial one character at a time, so that a text too long for the field is cut
// between characters and never inside one.
void CVkDBDeviceLoader::FillEntitySerial(P2EntityRecord& record, const std::string& utf8) {
  std::string bytes;
  for (size_t i = 0; i < utf8.size();) {
    size_t n = 1;
    const auto lead = static_cast<unsigned char>(utf8[i]);
    // The lead byte gives the length of the UTF-8 sequence: 0xC3 starts two bytes, 0xE2 three.
    // ASCII and stray continuation bytes count as one, so the loop moves on with any input.
    if (lead >= 0xF0)
      n = 4;
    else if (lead >= 0xE0)
      n = 3;
    else if (lead >= 0xC0)
      n = 2;
    // A sequence cut off by the end of the text is shortened to what is there; without this, i
    // would run past the end.
    if (i + n > utf8.size()) n = utf8.size() - i;
    const std::string one = platform::ansi::FromUtf8(std::string_view(utf8).substr(i, n));
    // At most 31 bytes are taken, which keeps the last byte of the field free for a terminating
    // zero.
    if (bytes.size() + one.size() > kEntitySerialWidth - 1) break;
    bytes += one;
    i += n;
  }
  // Just the converted bytes are written. The rest of the field keeps its earlier content, so the
  // terminating zero has to be in the record already.
  std::copy(bytes.begin(), bytes.end(), record.begin() + kEntitySerial);
}

void CVkDBDeviceLoader::ReadEntityNames(P2EntityRecord& record, const pugi::xml_node& node) {
  // The class comes first because it selects the table in which the subtype name is looked up.
  const int entityClass = GetEntityClassIndex(GetNodeText(node, "Type"));
  platform::PutBE32(record.data() + kEntityClass, static_cast<uint32_t>(entityClass));
  platform::PutBE32(record.data() + kEntitySubType,
                    static_cast<uint32_t>(GetEntitySubTypeIndex(entityClass, GetNodeText(node, "SubType"))));
}

std::string CVkDBDeviceLoader::EntityClassText(const P2EntityRecord& record) {
  return GetEntityClassName(platform::PayloadReader(record).BE32(kEntityClass));
}

std::string CVkDBDeviceLoader::EntitySubTypeText(const P2EntityRecord& record) {
  const platform::PayloadReader in(record);
  return GetEntitySubTypeName(in.BE32(kEntityClass), in.BE32(kEntitySubType));
}

void CVkDBDeviceLoader::LoadCommonFields(const CVkDevicePtr& device, const pugi::xml_node& node) {
  // Only the exact text "true" sets a flag; a missing field or another spelling clears it.
  device->SetAutoRestore(GetNodeText(node, "AutoRestore") == "true");
  device->SetOpened(GetNodeText(node, "opened") == "true");
  device->SetBlocked(GetNodeText(node, "blocked") == "true");
}

void CVkDBDeviceLoader::SaveCommonFields(const CVkDevicePtr& device, pugi::xml_node& element, const char* indent) {
  const std::pair<const char*, bool> fields[] = {
      {"AutoRestore", device->IsAutoRestore()}, {"opened", device->IsOpened()}, {"blocked", device->IsBlocked()}};
  // The order of the array is the order in the file, and the break after each field leaves the
  // indent ready for the caller's next one.
  for (const auto& [name, value] : fields) {
    AppendField(element, name, BoolText(value));
    AppendBreak(element, indent);
  }
}

// An index outside 0 to 13 takes the name at 0. The 64-bit parameter holds a large unsigned 32-bit
// value without turning it negative, so the range check sees it as too large.
std::string CVkDBDeviceLoader::GetEntityClassName(int64_t index) {
  return std::string(GetDeviceCategoryName(index < 0 || index >= 14 ? 0 : static_cast<int>(index)));
}

std::string CVkDBDeviceLoader::GetEntitySubTypeName(int64_t entityClass, int64_t subType) {
  // A pair out of range gets the unknown name here instead of entry 0. The check comes before the
  // casts, so no large subtype is narrowed into a valid one.
  if (entityClass < 0 || entityClass > 13 || subType < 0 || subType > 0xFFFF) return std::string(UnknownName);
  return std::string(GetDeviceSubtypeName(static_cast<int>(entityClass), static_cast<int>(subType)));
}

// Compares exactly, case included, and the first match wins. An unknown name gives 0, the same as
// the name at position 0.
int CVkDBDeviceLoader::GetEntityClassIndex(const std::string& name) {
  for (size_t i = 0; i < DeviceCategoryNames.size(); ++i)
    if (DeviceCategoryNames[i] == name) return static_cast<int>(i);
  return 0;
}

// Just four classes have a subtype table. For class 9, the name at position 3 of
// ControllerModelNames gives 3; a name not found gives 0, and so does any name of a class without
// a table.
int CVkDBDeviceLoader::GetEntitySubTypeIndex(int entityClass, const std::string& name) {
  std::span<const std::string_view> table;
  switch (entityClass) {
    case 2:
      table = RouterFamilyNames;
      break;
    case 4:
      table = ControllerScopeNames;
      break;
    case 9:
      table = ControllerModelNames;
      break;
    case 13:
      table = SystemControllerModelNames;
      break;
    default:
      return 0;
  }
  for (size_t i = 0; i < table.size(); ++i)
    if (table[i] == name) return static_cast<int>(i);
  return 0;
}

// Appends to the caller's list without clearing it. Devices read before an exception stay in the
// list although the load has not succeeded.
bool CVkDBDeviceLoader::LoadDevices(const std::filesystem::path& path, CVkDeviceList& devices) {
  if (!Init()) return false;
  // A file that is neither UTF-8 nor in a single-byte encoding it declares
  // is refused like one that is not well-formed.
  if (!LoadConverted(path, kLoadOptions)) {
    CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "CVkDBDeviceLoader::LoadDevices: Failed to load xml file: [%s]",
                                      path.string().c_str());
    return false;
  }
  VK_TRY
    pugi::xml_node root = document_->document_element();
    // Thrown inside the try block so that a wrong root ends in the same handler as a failing
    // reader.
    if (std::string_view(root.name()) != "devicelist") throw std::runtime_error("no devicelist element");
    for (pugi::xml_node record = root.child("device"); record; record = record.next_sibling("device")) {
      const std::string type = GetNodeText(record, "devicetype");
      for (const RecordKind& kind : kRecordKinds) {
        // The write-only row has no text, and comparing a string with a null pointer is undefined,
        // so it is passed over first.
        if (kind.deviceType == nullptr || type != kind.deviceType) continue;
        if (kind.read) {
          if (CVkDevicePtr device = kind.read(*this, record)) devices.push_back(std::move(device));
        }
        // The type has been matched, so the search ends. A record whose type matches no row is
        // skipped and the load goes on.
        break;
      }
    }
    document_->reset();
    return true;
  VK_CATCH_RETURN("CVkDBDeviceLoader::LoadDevices()", false)
}

bool CVkDBDeviceLoader::BuildDocument(const CVkDeviceList& devices) {
  VK_TRY
    document_->reset();
    pugi::xml_node root = document_->append_child("devicelist");
    AppendText(root, "\n");
    savePosition_ = 0;
    for (const CVkDevicePtr& device : devices) {
      // Counted before the skip, so null and deleted entries use up a number too: with the second
      // of three devices deleted, the others are saved at positions 1 and 3.
      ++savePosition_;
      if (!device || device->IsDeleted()) continue;
      AppendText(root, "\t");
      // A device without a writer adds no element, but its tab and line end stay in the document.
      if (const RecordKind* kind = FindWriter(device->GetDeviceType())) {
        // The record is attached to the root before it is filled, which is why a failed writer's
        // record has to be removed.
        pugi::xml_node record = root.append_child("device");
        AppendText(record, "\n");
        // A record whose writer failed is left out, and its line is not ended.
        if (!kind->write(*this, device, record)) {
          root.remove_child(record);
          continue;
        }
      }
      AppendText(root, "\n");
    }
    return true;
  VK_CATCH_RETURN("CVkDBDeviceLoader::SaveDevices()", false)
}

// An empty string means failure, since a document that was built holds at least its root element.
std::string CVkDBDeviceLoader::SaveDevicesToString(const CVkDeviceList& devices) {
  if (!Init() || !BuildDocument(devices)) return std::string();
  return Serialize(*document_, "", kSaveFormat);
}

bool CVkDBDeviceLoader::SaveDevices(const std::filesystem::path& path, const CVkDeviceList& devices,
                                    std::string* error) {
  // Set before BuildDocument, so the value is in place while the record writers run: 0 for the
  // workspace's own device file, 1 for any other path.
  otherFile_ = SamePath(path, CVkWorkSpace::GetInstance()->GetDevicesXMLPath()) ? 0 : 1;
  if (!Init()) return false;
  if (!BuildDocument(devices)) return false;
  VK_TRY
    errno = 0;
    if (!platform::WriteFileAtomic(path, Serialize(*document_, "", kSaveFormat))) {
      // A file that cannot be written is no fault of the program's: the
      // caller names it to the user.
      const std::string reason = vkfiles::WriteFailureReason(path, errno);
      CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT,
                                        "CVkDBDeviceLoader::SaveDevices: Failed to save xml file: [%s]: %s",
                                        path.string().c_str(), reason.c_str());
      // The error text is optional and is filled in for a failed write alone; a false from Init or
      // BuildDocument leaves it unchanged.
      if (error) *error = reason;
      return false;
    }
    return true;
  VK_CATCH_RETURN("CVkDBDeviceLoader::SaveDevices()", false)
}
