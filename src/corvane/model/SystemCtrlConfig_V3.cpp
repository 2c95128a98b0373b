// The third variant's file and image: the main block with its CRC-32, the
// options block, the touch-data total, the touch data-key lists, the key
// pictures and the touch configuration records. The pictures, their upkeep
// and the button colours are in SystemCtrlConfig_V3Pictures.cpp.
#include "corvane/model/SystemCtrlConfig_V3.h"

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>
#include <new>
#include <optional>
#include <string>

#include "corvane/model/CfgFieldText.h"
#include "corvane/model/MD5Digest.h"
#include "platform/ByteOrder.h"
#include "platform/Net.h"

using corvane::Archive;
using platform::PayloadReader;
using platform::PutBE16;
using platform::PutBE32;

namespace systemctrlconfigv3 {
// The initialiser runs during static initialisation and registers a factory for this variant, so
// code that knows just the version constant can create the model. Nothing reads the flag itself,
// hence the maybe_unused mark; removing it would remove the registration.
[[maybe_unused]] const bool kRegistered = CSCCommonCfg::RegisterVariant(
    SC_CONFIGURE_V3, []() -> std::unique_ptr<CSCCommonCfg> { return std::make_unique<CSystemCtrlConfig_V3>(); });
}  // namespace systemctrlconfigv3

namespace {

// One reader is shared by all models of the process and is not owned here. The atomic covers the
// pointer, not the object behind it, so a reader must outlive every model that may still use it.
// While it is null, RebuildNetworkFields leaves the address fields as they are.
std::atomic<CSystemCtrlConfig_V3::IControllerNetworkReader*> g_networkReader{nullptr};

constexpr size_t kSerialPortCount = 8;
constexpr size_t kTouchFormSize = sizeof(p2_touch_panel_data_key_list_complete_data);
constexpr size_t kPictureSize = sizeof(p2_button_image);
constexpr size_t kPageSize = sizeof(p2_data_key_list_page);

// Standard CRC-32 (reflected, polynomial 0xEDB88320, all-ones start and end).
uint32_t Crc32(uint32_t crc, const uint8_t* data, size_t size) {
  while (size > 0) {
    // zlib takes the length as a uInt, which can be narrower than size_t, so long buffers go
    // through in pieces of at most 1 GiB, each continuing from the last result. With size 0 the
    // loop does not run and the value passed in comes back unchanged.
    const uInt chunk = static_cast<uInt>(std::min<size_t>(size, 1u << 30));
    crc = static_cast<uint32_t>(crc32(crc, data, chunk));
    data += chunk;
    size -= chunk;
  }
  return crc;
}
uint32_t Crc32(const uint8_t* data, size_t size) {
  // zlib returns its start value for a null buffer, so Crc32(nullptr, 0) yields the seed that the
  // block writers below extend record by record with the three-argument form.
  return Crc32(static_cast<uint32_t>(crc32(0, nullptr, 0)), data, size);
}

// --- the touch configuration record ------------------------------------------------

namespace touchrec {
// Offsets into one touch configuration record; each area starts where the one before it ends. For
// example the header ends at 345, the level list adds 51 and gives 396, the pages add 5436 and
// give 5832, and the keys add 16168 and give 22000. Moving one area means moving all that follow.
constexpr size_t kHeader = 0;  // 345 bytes
constexpr size_t kNet = 14;
constexpr size_t kWords = 71;  // seven u16
constexpr size_t kStatusMethod = 85;
constexpr size_t kDescription = 89;
constexpr size_t kHeaderSize = 345;
constexpr size_t kLevelList = 345;  // 51 bytes
constexpr size_t kLevelListSize = 51;
constexpr size_t kPages = 396;  // 5,436 bytes
constexpr size_t kPagesSize = 5436;
constexpr size_t kKeys = 5832;  // 16,168 bytes
constexpr size_t kKeysSize = 16168;
constexpr size_t kEntries = 22000;  // id, name, key count, then one entry per key
constexpr size_t kEntryList = 22036;
constexpr size_t kEntrySize = 258;
constexpr size_t kEntriesSize = 520164;  // from 22000 to the trailer
constexpr size_t kTrailer = 542164;
// The trailer has 136 bytes; five 32-bit check words start 44 bytes into it, at 542208, and end
// before 542228. The rest of the trailer stays zero.
constexpr size_t kCheckWords = kTrailer + 44;
// Ties the layout to the key limit: 542164 - 22036 leaves 520128 bytes, which is 2016 entries of
// 258 bytes. Changing P2_MAX_DATA_KEYS stops the build here until the offsets are worked out
// again.
static_assert(kEntryList + P2_MAX_DATA_KEYS * kEntrySize == kTrailer);
static_assert(kEntries + kEntriesSize == kTrailer);
static_assert(kTrailer + 136 == CSystemCtrlConfig_V3::kTouchConfigRecordSize);
}  // namespace touchrec

// CRC-32 of n zero bytes.
uint32_t ZeroCrc(size_t n) {
  std::vector<uint8_t> zeros(n, 0);
  return Crc32(zeros.data(), zeros.size());
}

// The fixed colour of a key type in the touch configuration.
uint16_t FixedKeyColor(int32_t keyType) {
  // These are the same six colours the constructor puts into the default options, but the touch
  // records take them from here. Changing options_ therefore does not change the colours in a
  // touch record.
  switch (keyType) {
    case P2_KEY_SOURCE:
      return 0x33;
    case P2_KEY_DESTINATION:
      return 0x8F;
    case P2_KEY_LEVEL:
      return 0x1F;
    case P2_KEY_SALVO:
      return 0xF3;
    case P2_KEY_PAGE:
      return 0x3F;
    case P2_KEY_TAKE:
    case P2_KEY_PRESET_MODE:
    case P2_KEY_LOCK:
    case P2_KEY_CLEAR:
      return 0xFF;
    default:
      return 0;
  }
}
// Colour of a key whose picture is missing.
constexpr uint16_t kNoPictureColor = 3;

// --- file forms in big-endian bytes ---------------------------------------------------

void PutPage(uint8_t* at, const p2_data_key_list_page& page) {
  // Numbers are turned to big-endian, while the texts are copied as whole fixed-size fields,
  // including whatever follows their terminator. GetPage must use the same offsets.
  PutBE16(at + 0, page.pageNumber);
  PutBE16(at + 2, page.value);
  std::memcpy(at + 4, page.name, sizeof page.name);
  std::memcpy(at + 36, page.shortName, sizeof page.shortName);
  std::memcpy(at + 44, page.text, sizeof page.text);
}

void GetPage(const PayloadReader& in, p2_data_key_list_page& page) {
  page.pageNumber = in.BE16(0);
  page.value = in.BE16(2);
  in.Copy(4, page.name, sizeof page.name);
  in.Copy(36, page.shortName, sizeof page.shortName);
  in.Copy(44, page.text, sizeof page.text);
}

void PutKey(uint8_t* at, const _p2_data_key_com& key) {
  // A key takes eight bytes: the type in four, then two 16-bit values. The list form, the pictures
  // and the touch records all use this form, so its size is built into their offsets.
  PutBE32(at + 0, static_cast<uint32_t>(key.keyType));
  PutBE16(at + 4, key.value1);
  PutBE16(at + 6, key.value2);
}

_p2_data_key_com GetKey(const PayloadReader& in) { return {static_cast<int32_t>(in.BE32(0)), in.BE16(4), in.BE16(6)}; }

void PutTouchForm(uint8_t* out, const p2_touch_panel_data_key_list_complete_data& f) {
  std::memset(out, 0, kTouchFormSize);
  PutBE16(out + 0, f.id);
  std::memcpy(out + 2, f.name, sizeof f.name);
  PutBE32(out + 34, static_cast<uint32_t>(f.panelType));
  PutBE16(out + 38, f.keyCount);
  // Every key slot is written whatever keyCount says, which keeps the form at a fixed size. The
  // keys start at 40 and take 2016 x 8 = 16128 bytes, so the second id lands at 16168.
  for (size_t k = 0; k < P2_MAX_DATA_KEYS; ++k) PutKey(out + 40 + 8 * k, f.keys[k]);
  PutBE16(out + 16168, f.id2);
  std::memcpy(out + 16170, f.name2, sizeof f.name2);
  PutBE16(out + 16202, f.pageCount);
  for (size_t p = 0; p < P2_MAX_KEY_PAGES; ++p) PutPage(out + 16204 + kPageSize * p, f.pages[p]);
}

void GetTouchForm(const PayloadReader& in, p2_touch_panel_data_key_list_complete_data& f) {
  std::memset(static_cast<void*>(&f), 0, sizeof f);
  f.id = in.BE16(0);
  in.Copy(2, f.name, sizeof f.name);
  f.panelType = static_cast<int32_t>(in.BE32(34));
  // The counts come from the file and are cut to the array sizes, so later loops over keyCount or
  // pageCount stay inside the arrays. The slots themselves are all read regardless of the count.
  f.keyCount = std::min<uint16_t>(in.BE16(38), P2_MAX_DATA_KEYS);
  for (size_t k = 0; k < P2_MAX_DATA_KEYS; ++k) f.keys[k] = GetKey(in.From(40 + 8 * k));
  f.id2 = in.BE16(16168);
  in.Copy(16170, f.name2, sizeof f.name2);
  f.pageCount = std::min<uint16_t>(in.BE16(16202), P2_MAX_KEY_PAGES);
  for (size_t p = 0; p < P2_MAX_KEY_PAGES; ++p) GetPage(in.From(16204 + kPageSize * p), f.pages[p]);
}

void PutPicture(uint8_t* out, const p2_button_image& image) {
  // The offsets follow from the fields: the key fills 0 to 7, the flag 8 to 11, the text 12 to 43,
  // then a word at 44, a single byte at 48 and the picture from 49. GetPicture mirrors this.
  PutKey(out, image.key);
  PutBE32(out + 8, image.customFlag);
  std::memcpy(out + 12, image.text, sizeof image.text);
  PutBE32(out + 44, image.value44);
  out[48] = image.value48;
  std::memcpy(out + 49, image.picture, sizeof image.picture);
}

void GetPicture(const PayloadReader& in, p2_button_image& image) {
  image.key = GetKey(in);
  image.customFlag = in.BE32(8);
  in.Copy(12, image.text, sizeof image.text);
  image.value44 = in.BE32(44);
  image.value48 = in.U8(48);
  in.Copy(49, image.picture, sizeof image.picture);
}

// The options block in file order: the entries in use are big-endian words,
// the rest are kept byte for byte as held.
constexpr size_t kOptionsSize = sizeof(p2_global_options);
constexpr size_t kOptionEntries = 4;
constexpr size_t kOptionEntrySize = sizeof(p2_button_color_entry);
constexpr size_t kOptionEntryCount = sizeof(p2_global_options::entries) / kOptionEntrySize;
constexpr size_t kOptionsTail = offsetof(p2_global_options, value196);

// A count above the array size is cut for indexing, but the count word itself is written and read
// uncut, so it survives a load and a save unchanged.
size_t OptionEntriesUsed(uint16_t count) { return std::min<size_t>(count, kOptionEntryCount); }

void PutOptions(uint8_t* out, const p2_global_options& o) {
  PutBE16(out + 0, o.value0);
  PutBE16(out + 2, o.count);
  const size_t used = OptionEntriesUsed(o.count);
  for (size_t i = 0; i < kOptionEntryCount; ++i) {
    uint8_t* entry = out + kOptionEntries + kOptionEntrySize * i;
    if (i < used) {
      PutBE32(entry, o.entries[i].colorClass);
      PutBE16(entry + 4, o.entries[i].color);
    } else {
      // An entry past the count may hold anything, so its bytes are copied without a byte-order
      // change. GetOptions makes the same split from the count it has just read; both sides must
      // agree or such entries would come back altered.
      std::memcpy(entry, &o.entries[i], kOptionEntrySize);
    }
  }
  PutBE16(out + kOptionsTail, o.value196);
}

void GetOptions(const PayloadReader& in, p2_global_options& o) {
  // The count has to be read before the entries, because it decides which of them are converted
  // and which are copied.
  o.value0 = in.BE16(0);
  o.count = in.BE16(2);
  const size_t used = OptionEntriesUsed(o.count);
  for (size_t i = 0; i < kOptionEntryCount; ++i) {
    const PayloadReader entry = in.From(kOptionEntries + kOptionEntrySize * i);
    if (i < used) {
      o.entries[i].colorClass = entry.BE32(0);
      o.entries[i].color = entry.BE16(4);
    } else {
      entry.Copy(0, &o.entries[i], kOptionEntrySize);
    }
  }
  o.value196 = in.BE16(kOptionsTail);
}

// The count word of a list block: a leading 1 is a form mark, the count
// follows it. False when the file ends first.
bool ReadListCount(Archive& ar, uint32_t& moved, uint16_t& count) {
  uint8_t word[2];
  size_t got = ar.Read(word, 2);
  // Bytes of a partial read are counted too, so that the block length the callers return matches
  // what really left the stream.
  moved += static_cast<uint32_t>(got);
  if (got < 2) return false;
  count = PayloadReader(word).BE16(0);
  // The words 1, 3 give a count of 3 and four bytes moved; a lone 3 gives the same count with two
  // bytes moved. A count of one can therefore be stored only behind the mark, as 1, 1, which is
  // how the writers below store every count.
  if (count != 1) return true;
  got = ar.Read(word, 2);
  moved += static_cast<uint32_t>(got);
  if (got < 2) return false;
  count = PayloadReader(word).BE16(0);
  return true;
}

// Bytes 1 to 4 of an address field in reverse order.
void ReverseAddress(char (&field)[17]) { std::reverse(field + 1, field + 5); }

// Dotted text to the field form: byte 0 zero, the address as a number
// (first octet most significant) stored least significant byte first.
void PutAddressField(char (&field)[17], const std::string& dotted) {
  const std::optional<uint32_t> number = platform::net::ParseHostOrderAddress(dotted);
  if (!number) return;  // an unreadable text keeps the field
  field[0] = 0;
  // The number 0x01020304 fills bytes 1 to 4 with 04 03 02 01. Bytes 5 to 16 keep what they held.
  for (int i = 0; i < 4; ++i) field[1 + i] = static_cast<char>((*number >> (8 * i)) & 0xFF);
}

}  // namespace

// --- construction ------------------------------------------------------------------------

CSystemCtrlConfig_V3::CSystemCtrlConfig_V3() {
  // Both version numbers are set after the base constructor has run, so they replace whatever it
  // put there.
  configureVersion_ = SC_CONFIGURE_V3;
  fileVersion_ = 3;
  defaultOptions_.value0 = 1;
  static constexpr p2_button_color_entry kDefaults[] = {{1, 0x33}, {3, 0x8F}, {4, 0x1F},
                                                        {5, 0xF3}, {6, 0x3F}, {7, 0xFF}};
  // The count is taken from the table, here 6, so adding a colour needs no second edit as long as
  // the table fits the entries array.
  defaultOptions_.count = static_cast<uint16_t>(std::size(kDefaults));
  std::copy(std::begin(kDefaults), std::end(kDefaults), defaultOptions_.entries);
  defaultOptions_.value196 = 0;
  // The live options start as a copy; defaultOptions_ stays separate, so a load that replaces
  // options_ does not touch the defaults.
  options_ = defaultOptions_;
  InsertDefaultControlButtonImages();
}

CSystemCtrlConfig_V3::~CSystemCtrlConfig_V3() = default;

void CSystemCtrlConfig_V3::SetControllerNetworkReader(IControllerNetworkReader* reader) {
  g_networkReader.store(reader);
}

void CSystemCtrlConfig_V3::InitATouchPanelForTesting() {}

// --- whole file ----------------------------------------------------------------------------

int CSystemCtrlConfig_V3::Serialize(Archive& ar) {
  // The total stands in the file ahead of the two blocks it measures, so it is computed from the
  // model before either is written. The list and picture writers ask ShouldSerializeOffsetData
  // again and write nothing when it says no, which matches a total of 0. The model must not change
  // between these steps.
  if (ar.IsStoring()) {
    SerializeMainCfg(ar);
    SerializeGlobalOptions(ar);
    touchDataTotal_ = ShouldSerializeOffsetData() ? PanelDataOffset() : 0;
    SerializeOffsetPanelConfig(ar);
    SerializeTouchDatakeyList(ar);
    SerializeImageList(ar);
    SerializeTouchPanelConfig(ar);
    SetModified(0);
    return 1;
  }

  // The options and the total are outside the database: restored by hand
  // when the load fails.
  const p2_global_options options = options_;
  const uint32_t total = touchDataTotal_;
  int result = 1;
  try {
    LoadAtomically([&] {
      SerializeMainCfg(ar);
      // A stream may end after any whole block; one that ends inside a block
      // was cut.
      const uint32_t options = SerializeGlobalOptions(ar);
      // A return of 0 means the file stopped cleanly before this block and is accepted. Any other
      // length than the block plus its four CRC bytes means it was cut inside.
      if (options != 0 && options != kOptionsSize + 4) NoteLoadShortfall("the options block (it ends early)");
      const uint32_t totalRead = SerializeOffsetPanelConfig(ar);
      if (totalRead != 0 && totalRead < 4) NoteLoadShortfall("the touch-data total (it ends early)");
      // A total that was not read whole leaves the previous model's value in the member. It is
      // cleared so that the old number does not decide whether the list and picture blocks are
      // read.
      if (totalRead < 4) touchDataTotal_ = 0;
      if (touchDataTotal_ == 0) {
        // Neither optional block is in the file: the touch configuration
        // follows the total directly. The pictures are the defaults.
        RecreateImageListWithDefaultName();
      } else {
        const uint32_t lists = SerializeTouchDatakeyList(ar);
        // The return after a mismatch leaves just the lambda, not Serialize. The touch
        // configuration is then not read, because the stream can no longer be assumed to stand at
        // its start, and Serialize reports 0 unless the load throws.
        const auto mismatch = [&](uint64_t held) {
          NoteLoadShortfall("the touch data-key list and picture blocks (they hold " + std::to_string(held) +
                            " bytes where their total announces " + std::to_string(touchDataTotal_) + ")");
          result = 0;
        };
        // Checked before the pictures are read: if the lists alone exceed the total, no picture
        // block could make the sum right.
        if (lists > touchDataTotal_) return mismatch(lists);
        const uint32_t pictures = SerializeImageList(ar);
        // The sum is formed in 64 bits so that a wrapped 32-bit result cannot pass for the
        // announced total.
        if (static_cast<uint64_t>(lists) + pictures != touchDataTotal_) return mismatch(uint64_t{lists} + pictures);
      }
      SerializeTouchPanelConfig(ar);
    });
  } catch (...) {
    options_ = options;
    touchDataTotal_ = total;
    throw;
  }
  // Set for a result of 0 as well; a load that throws does not get here and leaves the flag as it
  // was.
  initialized_ = 1;
  return result;
}

// --- main block ----------------------------------------------------------------------------

uint32_t CSystemCtrlConfig_V3::SerializeMainCfg(Archive& ar) {
  p2_com_serial_port_info* ports = db_.sysParams.serialPorts;
  if (ar.IsStoring()) {
    // The block is first built in memory, since its padding and its CRC both depend on the
    // finished bytes, and the CRC must cover the padding as well.
    std::vector<uint8_t> stream;
    stream.reserve(kMainBlockSize + 1024);
    {
      Archive mem(stream, 4096);
      SerializeSections(mem);
      if (enableKrlSysParam_)
        for (size_t i = 0; i < kSerialPortCount; ++i) SerializeSerialPortEx(mem, &ports[i]);
      // Close comes before the resize because the archive buffers its output; bytes still held
      // back would otherwise miss the stream.
      mem.Close();
    }
    // Exactly the block: a shorter stream (sections disabled) is zero-padded.
    stream.resize(kMainBlockSize, 0);
    ar.Write(stream.data(), kMainBlockSize);
    ar.WriteU32(Crc32(stream.data(), kMainBlockSize));
    return static_cast<uint32_t>(kMainBlockSize + 4);
  }
  const uint64_t start = ar.Position();
  SerializeSections(ar);
  if (enableKrlSysParam_)
    for (size_t i = 0; i < kSerialPortCount; ++i) SerializeSerialPortEx(ar, &ports[i]);
  // A stream shorter than the block was padded when written.
  const uint64_t used = ar.Position() - start;
  // Sections that end 1000 bytes short of the block have 1000 bytes skipped, so the CRC and the
  // options block are read from their fixed places. The enable flags must match those used when
  // the file was written, or the sections themselves are read at the wrong offsets.
  if (used < kMainBlockSize) ar.Skip(static_cast<size_t>(kMainBlockSize - used));
  uint8_t crc[4];
  ar.Read(crc, sizeof crc);  // not checked
  return static_cast<uint32_t>(ar.Position() - start);
}

void CSystemCtrlConfig_V3::SerializeSerialPortEx(Archive& ar, p2_com_serial_port_info* port) {
  // The base port form between the head words and the port's KRL delay.
  ar.Xfer16Array(port->head, 2);
  // The qualified name calls the base form directly, without virtual dispatch. The order of head
  // words, base form and delay is the file order for both directions.
  CSCCommonCfg::SerializeSerialPort(ar, port);
  XferKrlDelay(ar, &port->krlDelay);
}

void CSystemCtrlConfig_V3::RebuildNetworkFields() {
  // The pointer is loaded once into a local, so the null test and the call see the same reader
  // even if another thread replaces it in between.
  IControllerNetworkReader* reader = g_networkReader.load();
  if (!device_ || !reader) return;
  ControllerNetwork net;
  // With no device, no reader or a failed query the three fields keep their values. After a
  // successful query each field is still judged alone: an unreadable mask, say, stays as it was
  // while address and gateway are replaced.
  if (!reader->ReadControllerNetwork(device_, net)) return;
  p2_com_system_parms_data& p = db_.sysParams;
  PutAddressField(p.ctrlAddress, net.address);
  PutAddressField(p.subnetMask, net.subnetMask);
  PutAddressField(p.defaultGateway, net.gateway);
}

void CSystemCtrlConfig_V3::SerializeSysParms(Archive& ar) {
  p2_com_system_parms_data& p = db_.sysParams;
  XferText(ar, p.name, sizeof p.name);
  ar.Xfer16(&p.chopRate);
  if (enableSyncSysParam_) SerializeSyncRefParms(ar);
  if (enableNetSysParam_) {
    // Refreshed when storing and not when loading, where the file's own values are wanted. Storing
    // can therefore change the model's system parameters, and building an image does so too.
    if (ar.IsStoring()) RebuildNetworkFields();
    SerializeNetParms(ar);
  }
  ar.Xfer32(&p.behavior);
}

// Touch data-key lists travel in their own block: here they are zero records.
void CSystemCtrlConfig_V3::SerializeDataKeyLists(Archive& ar) {
  const size_t keys = KeyWidth(P2_MAX_DATA_KEYS);
  SerializeRecordArray(ar, db_.dataKeyLists, maxDatakeyListCount_, [keys](Archive& a, p2_com_data_key_list_data& r) {
    if (a.IsStoring() && r.IsTapfield72Panel()) {
      // The zero record must be exactly as long as a real one, or every later record would shift.
      // The 38 bytes are the id (2), the name (32) and the panel type (4); each key adds 4 + 2 + 2
      // = 8.
      a.WriteZeros(38 + 8 * keys);
      return;
    }
    a.Xfer16(&r.id);
    XferText(a, r.name, sizeof r.name);
    a.Xfer32(&r.panelType);
    // Here the keys are stored as three separate arrays, first the types and then both sets of
    // values, unlike the touch form, which keeps the three parts of a key together.
    a.Xfer32Array(r.keyType, keys);
    a.Xfer16Array(r.value1, keys);
    a.Xfer16Array(r.value2, keys);
  });
}

void CSystemCtrlConfig_V3::SerializePanelNetInfo(Archive& ar, p2_network_info* info) {
  if (ar.IsLoading()) {
    SerializeNetInfo(ar, info);
    return;
  }
  char mask[17];
  char gateway[17];
  // When storing, mask and gateway come from the system parameters, not from the panel, so editing
  // those two fields of a panel has no effect on the file. The reversal works on local copies and
  // leaves the model alone: bytes 04 03 02 01 go out as 01 02 03 04.
  std::memcpy(mask, db_.sysParams.subnetMask, sizeof mask);
  std::memcpy(gateway, db_.sysParams.defaultGateway, sizeof gateway);
  ReverseAddress(mask);
  ReverseAddress(gateway);
  ar.Write(info->address, sizeof info->address);
  ar.Write(mask, sizeof mask);
  ar.Write(gateway, sizeof gateway);
  ar.WriteU32(info->value32);
  ar.WriteU16(info->value16);
}

// Panels in the order the model holds them, then zero records up to the limit.
void CSystemCtrlConfig_V3::SerializePanels(Archive& ar) {
  auto io = [this](Archive& a, p2_com_panel_data& r) {
    a.Xfer16(&r.id);
    XferText(a, r.name, sizeof r.name);
    a.Xfer32(&r.panelType);
    SerializePanelNetInfo(a, &r.net);
    // The panel holds its address in two places and the file form fills the one in the network
    // record, so the other is set from it after a load.
    if (a.IsLoading()) std::memcpy(r.address, r.net.address, sizeof r.address);
    PanelTailForm(a, r);
    // The touch record names the data-key list twice; the file keeps it once.
    if (a.IsLoading()) r.dataKeyListIdCopy = r.dataKeyListId;
  };
  SerializePanelsInListOrder(ar, io);
}

// --- options and total -------------------------------------------------------------------------

uint32_t CSystemCtrlConfig_V3::SerializeGlobalOptions(Archive& ar) {
  if (ar.IsStoring()) {
    uint8_t file[kOptionsSize];
    PutOptions(file, options_);
    ar.Write(file, sizeof file);
    ar.WriteU32(Crc32(file, sizeof file));
    return 2 * sizeof file + 4;
  }
  // Only a whole block replaces the current one.
  uint8_t file[kOptionsSize];
  const size_t got = ar.Read(file, sizeof file);
  // A short block returns its length before options_ is touched, which lets the caller tell a cut
  // block from an absent one.
  if (got < sizeof file) return static_cast<uint32_t>(got);
  GetOptions(PayloadReader(file), options_);
  uint8_t crc[4];
  return static_cast<uint32_t>(got + ar.Read(crc, sizeof crc));  // the CRC is not checked
}

uint32_t CSystemCtrlConfig_V3::SerializeOffsetPanelConfig(Archive& ar) {
  if (ar.IsStoring()) {
    ar.WriteU32(touchDataTotal_);
    return 4;
  }
  uint8_t b[4];
  const size_t got = ar.Read(b, sizeof b);
  // The member is set from four whole bytes or not at all; the caller clears it after a shorter
  // read.
  if (got == sizeof b) touchDataTotal_ = PayloadReader(b).BE32(0);
  return static_cast<uint32_t>(got);
}

bool CSystemCtrlConfig_V3::ShouldSerializeOffsetData() const {
  for (const auto& p : db_.panels) {
    if (!p || p->panelType != P2_PANEL_TAPFIELD72) continue;
    // The first touch panel in list order decides for the whole file: a name starting with '-'
    // leaves the list and picture blocks out. Later touch panels are not looked at, and a model
    // without any gives true.
    return p->name[0] != '-';
  }
  return true;
}

std::vector<const p2_com_data_key_list_data*> CSystemCtrlConfig_V3::TouchListsToFile() const {
  std::vector<const p2_com_data_key_list_data*> lists;
  const size_t limit = SlotCount(maxDatakeyListCount_);
  // One slot more than the limit lets an id index the table directly, with slot 0 unused. Lists
  // with ids 7, 3, 7 and 0 come out as 3 and then the first 7. The pointers belong to db_ and hold
  // only while its lists stay in place.
  std::vector<const p2_com_data_key_list_data*> byId(limit + 1, nullptr);
  for (const auto& l : db_.dataKeyLists)
    if (l && l->id != 0 && l->id <= limit && !byId[l->id]) byId[l->id] = l.get();
  // The type is tested after duplicates are settled, so an ordinary list that comes first with an
  // id hides a later touch list with the same id.
  for (size_t id = 1; id <= limit; ++id)
    if (byId[id] && byId[id]->IsTapfield72Panel()) lists.push_back(byId[id]);
  return lists;
}

uint32_t CSystemCtrlConfig_V3::PanelDataOffset() const {
  // The lists counted are the ones the block carries.
  return static_cast<uint32_t>(kPictureSize * db_.images.size() + kTouchFormSize * TouchListsToFile().size() + 16);
}

int CSystemCtrlConfig_V3::GetNumTouchPanels() const {
  int n = 0;
  for (const auto& p : db_.panels)
    if (p && p->panelType == P2_PANEL_TAPFIELD72) ++n;
  return n;
}

// --- touch data-key lists ------------------------------------------------------------------------

void CSystemCtrlConfig_V3::ToTouchForm(const p2_com_data_key_list_data& l,
                                       p2_touch_panel_data_key_list_complete_data& f) {
  std::memset(static_cast<void*>(&f), 0, sizeof f);
  f.id = l.id;
  std::memcpy(f.name, l.name, sizeof f.name);
  f.panelType = l.panelType;
  // The form announces the full number of key slots, not the list's own keyCount, so readers of
  // the form go through every slot. The id and name are repeated further down because the form
  // holds them once for the keys and once for the pages.
  f.keyCount = P2_MAX_DATA_KEYS;
  for (size_t k = 0; k < P2_MAX_DATA_KEYS; ++k)
    f.keys[k] = {static_cast<int32_t>(l.keyType[k]), l.value1[k], l.value2[k]};
  f.id2 = l.id;
  std::memcpy(f.name2, l.name, sizeof f.name2);
  // Cut to the size of the page array, since the record's limit may be larger.
  f.pageCount = std::min<uint16_t>(l.pageLimit, P2_MAX_KEY_PAGES);
  std::memcpy(f.pages, l.pages, sizeof f.pages);
}

uint32_t CSystemCtrlConfig_V3::SerializeTouchDatakeyList(Archive& ar) {
  auto form = std::make_unique<p2_touch_panel_data_key_list_complete_data>();
  std::vector<uint8_t> bytes(kTouchFormSize);
  if (ar.IsStoring()) {
    if (!ShouldSerializeOffsetData()) return 0;
    const auto lists = TouchListsToFile();
    ar.WriteU16(1);
    ar.WriteU16(static_cast<uint16_t>(lists.size()));
    // The running CRC covers the records alone; the mark and the count before them are left out.
    // With no lists the seed itself is written.
    uint32_t crc = Crc32(nullptr, 0);
    for (const p2_com_data_key_list_data* l : lists) {
      ToTouchForm(*l, *form);
      PutTouchForm(bytes.data(), *form);
      ar.Write(bytes.data(), bytes.size());
      crc = Crc32(crc, bytes.data(), bytes.size());
    }
    ar.WriteU32(crc);
    return static_cast<uint32_t>(4 + kTouchFormSize * lists.size() + 4);
  }

  uint32_t moved = 0;
  uint16_t count = 0;
  if (!ReadListCount(ar, moved, count)) return moved;
  for (uint16_t i = 0; i < count; ++i) {
    const size_t got = ar.Read(bytes.data(), bytes.size());
    moved += got;
    // The partial bytes are already in moved, so the caller sees a block shorter than the
    // announced total. Lists read before the cut are in the model by then.
    if (got < bytes.size()) return moved;
    GetTouchForm(PayloadReader(bytes), *form);
    // A record with id 0 is passed over without a list being made, but its bytes still count
    // towards the total.
    if (form->id == 0) continue;
    auto list = std::make_unique<p2_com_data_key_list_data>();
    // The form does not carry every field of the list record, so the record is cleared first and
    // the remaining fields are zero.
    std::memset(static_cast<void*>(list.get()), 0, sizeof *list);
    list->id = form->id;
    std::memcpy(list->name, form->name, sizeof list->name);
    list->panelType = form->panelType;
    list->keyCount = P2_MAX_DATA_KEYS;
    for (size_t k = 0; k < P2_MAX_DATA_KEYS; ++k) {
      list->keyType[k] = static_cast<uint32_t>(form->keys[k].keyType);
      list->value1[k] = form->keys[k].value1;
      list->value2[k] = form->keys[k].value2;
    }
    list->pageLimit = form->pageCount;
    std::memcpy(list->pages, form->pages, sizeof list->pages);
    // Added behind whatever the main block loaded, where touch lists are stored as zero records.
    // There is no test for an id that is already present.
    db_.dataKeyLists.push_back(std::move(list));
  }
  uint8_t crc[4];
  moved += ar.Read(crc, sizeof crc);  // not checked
  return moved;
}

// --- pictures ------------------------------------------------------------------------------------

uint32_t CSystemCtrlConfig_V3::SerializeImageList(Archive& ar) {
  uint8_t bytes[kPictureSize];
  if (ar.IsStoring()) {
    if (!ShouldSerializeOffsetData()) return 0;
    ar.WriteU16(1);
    ar.WriteU16(static_cast<uint16_t>(db_.images.size()));
    // As with the lists, the CRC covers the records without mark and count. The number of pictures
    // must be the one PanelDataOffset used, as the total is already in the file.
    uint32_t crc = Crc32(nullptr, 0);
    for (const auto& [key, image] : db_.images) {
      PutPicture(bytes, image);
      ar.Write(bytes, sizeof bytes);
      crc = Crc32(crc, bytes, sizeof bytes);
    }
    ar.WriteU32(crc);
    return static_cast<uint32_t>(4 + kPictureSize * db_.images.size() + 4);
  }

  db_.images.clear();
  // The control button pictures go in before the file's, so that a picture from the file can
  // replace its default through UpdateImage.
  InsertDefaultControlButtonImages();
  uint32_t moved = 0;
  // Reads the pictures; false when the block ends early.
  auto readPictures = [&]() {
    uint16_t count = 0;
    if (!ReadListCount(ar, moved, count)) return false;
    for (uint16_t i = 0; i < count; ++i) {
      const size_t got = ar.Read(bytes, sizeof bytes);
      moved += got;
      if (got < sizeof bytes) return false;
      p2_button_image image;
      GetPicture(PayloadReader(bytes), image);
      // A picture whose key has no target in the model is dropped, yet its bytes have been
      // counted, so the total still agrees.
      if (PictureTargetExists(image.key)) UpdateImage(image);
    }
    return true;
  };
  const bool whole = readPictures();
  // Every target has a picture, whatever the block held.
  InsertDefaultNormalButonImages();
  // After an early end there is no CRC left to read.
  if (whole) {
    uint8_t crc[4];
    moved += ar.Read(crc, sizeof crc);  // not checked
  }
  return moved;
}

// --- touch configuration -------------------------------------------------------------------------

void CSystemCtrlConfig_V3::BuildTouchConfigRecord(const p2_com_panel_data& panel, uint8_t* rec) {
  using namespace touchrec;
  // The caller provides kTouchConfigRecordSize bytes and reuses them for the next panel, so
  // clearing first keeps one panel's data out of another's record. Whatever is not filled below
  // stays zero.
  std::memset(rec, 0, kTouchConfigRecordSize);

  // The check words are taken over the areas while they are still zero.
  static const uint32_t kZeroCrcs[5] = {ZeroCrc(kLevelListSize), ZeroCrc(kHeaderSize), ZeroCrc(kPagesSize),
                                        ZeroCrc(kKeysSize), ZeroCrc(kEntriesSize)};
  // The order is level list, header, pages, keys, entries, which is not the order of the areas in
  // the record. The sizes are constants, so the words are computed once and are the same in every
  // record, whatever is filled in afterwards.
  for (size_t i = 0; i < 5; ++i) PutBE32(rec + kCheckWords + 4 * i, kZeroCrcs[i]);

  // Header.
  PutBE16(rec + kHeader + 0, panel.id);
  std::memcpy(rec + 2, panel.name, sizeof panel.name);
  PutBE32(rec + 10, static_cast<uint32_t>(panel.panelType));
  std::memcpy(rec + kNet + 0, panel.net.address, 17);
  std::memcpy(rec + kNet + 17, panel.net.netmask, 17);
  std::memcpy(rec + kNet + 34, panel.net.gateway, 17);
  PutBE32(rec + kNet + 51, panel.net.value32);
  PutBE16(rec + kNet + 55, panel.net.value16);
  // Seven words of two bytes from offset 71 end at 85, where the status method starts. Their order
  // is the file order.
  const uint16_t words[7] = {panel.requesterCode, panel.lockPriority,      panel.statusLevel, panel.levelListId,
                             panel.dataKeyListId, panel.dataKeyListIdCopy, panel.defaultDest};
  for (size_t i = 0; i < 7; ++i) PutBE16(rec + kWords + 2 * i, words[i]);
  PutBE32(rec + kStatusMethod, static_cast<uint32_t>(panel.statusMethod));
  std::memcpy(rec + kDescription, panel.description, sizeof panel.description);

  // The level list the panel names.
  if (const p2_com_level_list_data* levels = Config_Get_LevelList(panel.levelListId)) {
    // Id (2), name (32) and flags (17) make up the 51 bytes. If the panel names a list that is not
    // found, the area stays zero.
    PutBE16(rec + kLevelList, levels->id);
    std::memcpy(rec + kLevelList + 2, levels->name, sizeof levels->name);
    std::memcpy(rec + kLevelList + 34, levels->flags, sizeof levels->flags);
  }

  // The touch data-key list the panel names, with each key's colour and picture.
  const p2_com_data_key_list_data* list = Config_Get_DataKeyList(panel.dataKeyListId);
  // Without a touch list the pages, keys and entries stay zero, and the record still has its full
  // length.
  if (!list || !list->IsTapfield72Panel()) return;
  auto form = std::make_unique<p2_touch_panel_data_key_list_complete_data>();
  ToTouchForm(*list, *form);

  PutBE16(rec + kPages, form->id);
  std::memcpy(rec + kPages + 2, form->name, sizeof form->name);
  PutBE16(rec + kPages + 34, form->pageCount);
  // The pages follow 36 bytes of head: id, name and page count. All page slots are written,
  // including those past the count.
  for (size_t p = 0; p < P2_MAX_KEY_PAGES; ++p) PutPage(rec + kPages + 36 + kPageSize * p, form->pages[p]);

  PutBE16(rec + kKeys, form->id);
  std::memcpy(rec + kKeys + 2, form->name, sizeof form->name);
  PutBE32(rec + kKeys + 34, static_cast<uint32_t>(form->panelType));
  PutBE16(rec + kKeys + 38, form->keyCount);
  for (size_t k = 0; k < P2_MAX_DATA_KEYS; ++k) PutKey(rec + kKeys + 40 + 8 * k, form->keys[k]);

  PutBE16(rec + kEntries, form->id);
  std::memcpy(rec + kEntries + 2, form->name, sizeof form->name);
  PutBE16(rec + kEntries + 34, form->keyCount);
  for (size_t j = 0; j < form->keyCount; ++j) {
    _p2_data_key_com key = form->keys[j];
    // Pictures of page keys are looked up per list, under the list's id and the key's first value.
    // In list 5 a page key with value1 = 2 is searched as (page, 5, 2). Only this local copy is
    // changed; the key area written above keeps the original key.
    if (key.keyType == P2_KEY_PAGE) key = {P2_KEY_PAGE, form->id, form->keys[j].value1};
    uint8_t* entry = rec + kEntryList + kEntrySize * j;
    auto it = db_.images.find(key);
    if (it == db_.images.end()) {
      // A missing picture leaves the entry's 256 picture bytes zero and is told apart by its
      // colour.
      PutBE16(entry, kNoPictureColor);
      continue;
    }
    PutBE16(entry, FixedKeyColor(key.keyType));
    // The picture's 128 two-byte units in reverse order.
    const uint8_t* pic = it->second.picture;
    // The two bytes of a unit keep their order while the units swap ends: picture bytes 254 and
    // 255 go to entry bytes 2 and 3, and bytes 0 and 1 go to 256 and 257, the end of the 258-byte
    // entry.
    for (size_t u = 0; u < 128; ++u) {
      entry[2 + 2 * u] = pic[2 * (127 - u)];
      entry[2 + 2 * u + 1] = pic[2 * (127 - u) + 1];
    }
  }
}

uint32_t CSystemCtrlConfig_V3::SerializeTouchPanelConfig(Archive& ar) {
  std::vector<uint8_t> record(kTouchConfigRecordSize);
  if (ar.IsStoring()) {
    const uint16_t t = static_cast<uint16_t>(GetNumTouchPanels());
    ar.WriteU16(t);
    // The CRC covers the first t x kTouchConfigCrcPart bytes of the records
    // as written one after the other.
    uint64_t covered = static_cast<uint64_t>(t) * kTouchConfigCrcPart;
    uint32_t crc = Crc32(nullptr, 0);
    uint16_t written = 0;
    for (const auto& p : db_.panels) {
      // The test against t keeps the number of records equal to the count already written, which
      // has just 16 bits.
      if (!p || p->panelType != P2_PANEL_TAPFIELD72 || written == t) continue;
      BuildTouchConfigRecord(*p, record.data());
      ar.Write(record.data(), record.size());
      const size_t n = static_cast<size_t>(std::min<uint64_t>(covered, record.size()));
      crc = Crc32(crc, record.data(), n);
      covered -= n;
      ++written;
    }
    ar.WriteU32(crc);
    return static_cast<uint32_t>(2 + kTouchConfigRecordSize * t + 4);
  }
  // Read and discarded: the model keeps no touch configuration.
  uint32_t moved = 0;
  uint8_t word[2];
  size_t got = ar.Read(word, 2);
  moved += got;
  // No byte at all is a file that ends before this block and is accepted; a single byte is half a
  // count word and is noted as a cut.
  if (got == 1) NoteLoadShortfall("the touch configuration block (it ends early)");
  if (got < 2) return moved;
  const uint16_t t = PayloadReader(word).BE16(0);
  for (uint16_t i = 0; i < t; ++i) {
    got = ar.Read(record.data(), record.size());
    // The records are read into one buffer that is overwritten each time. They have to be consumed
    // all the same, so that a cut is noticed and the CRC is reached.
    moved += got;
    if (got < record.size()) {
      NoteLoadShortfall("the touch configuration block (it ends early)");
      return moved;
    }
  }
  uint8_t crc[4];
  got = ar.Read(crc, sizeof crc);
  if (got < sizeof crc) NoteLoadShortfall("the touch configuration block (it ends early)");
  return moved + static_cast<uint32_t>(got);
}

// --- flat image and signature ----------------------------------------------------------------

std::unique_ptr<p2_configuration_3_0> CSystemCtrlConfig_V3::GetCfg() {
  // The main block is the image; it is what the file starts with.
  std::unique_ptr<p2_configuration_3_0> image(new (std::nothrow) p2_configuration_3_0());
  if (!image) return nullptr;
  try {
    std::vector<uint8_t> stream;
    stream.reserve(kMainBlockSize + 4);
    Archive ar(stream, 4096);
    SerializeMainCfg(ar);
    ar.Close();
    // The stream holds the block and its CRC; copying at most the block size leaves the four CRC
    // bytes out of the image.
    std::memcpy(image->bytes, stream.data(), std::min(stream.size(), kMainBlockSize));
  } catch (const std::exception&) {
    // A failure while building, such as lack of memory, becomes a null image, which the digest
    // users below treat as no match.
    return nullptr;
  }
  return image;
}

int CSystemCtrlConfig_V3::IsSignatureMatch(const p2_present_signature_data* signature) {
  // The image carries the address of the member that reported last, which
  // is not in the model until the image is built: taken in first, so the
  // kept digest's fingerprint covers it.
  if (signature && enableSysParam_ && enableNetSysParam_) RebuildNetworkFields();
  uint8_t digest[16];
  // The image is built inside the callback, so it need not be built when a kept digest still
  // applies. A missing signature or a digest that cannot be made counts as no match.
  if (!signature || !KeptDigest([&](uint8_t* d) { return ImageDigest(GetCfg(), d); }, digest)) return 0;
  return SameDigest(digest, signature->digest) ? 1 : 0;
}

void CSystemCtrlConfig_V3::AddContent(ContentHash& hash) const {
  // The base adds its own content first, then come the members this variant keeps outside the
  // database. A new member of that kind needs a line here, or a change to it leaves the hash as it
  // was.
  CSCCommonCfg::AddContent(hash);
  hash.Add(options_);
  hash.Add(defaultOptions_);
  hash.Add(touchDataTotal_);
}

int CSystemCtrlConfig_V3::Compare(CSystemCtrlConfig_V3& other) {
  // One image at a time: each is freed before the next is built.
  uint8_t mine[16];
  uint8_t theirs[16];
  // A result of -1 means different or not comparable, as a failed image gives it too. The image is
  // the main block alone, so the options block and the picture block take no part, and touch
  // data-key lists appear in it as zero records.
  if (!ImageDigest(GetCfg(), mine)) return -1;
  if (!ImageDigest(other.GetCfg(), theirs)) return -1;
  return SameDigest(mine, theirs) ? 0 : -1;
}
