// Speed of the device database: loading a Devices.xml of 1,000 redundant
// system-controller pairs with two controllers each into the registry, and
// saving the registry's list back; the same for a file of 1,000 devices of
// the other families (21-slot card frames, Bremt box pairs, matrix frames
// with 40 cards and audio matrices with four Pelto pairs).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "vorlign/core/LogFile.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/registry/VkDBHarnwell.h"

// The fixtures are built with "text" + std::string throughout; GCC 12 at -O3
// reports -Wrestrict for that falsely once it is inlined.
#pragma GCC diagnostic ignored "-Wrestrict"

namespace fs = std::filesystem;

namespace {

// Number of top-level devices in each of the two input files: controller pairs in one, mixed
// families in the other.
constexpr int kPairs = 1000;

std::string Controller(int pair, int member) {
  const std::string ip =
      "10." + std::to_string(pair / 250) + "." + std::to_string(pair % 250) + "." + std::to_string(10 + member);
  // The text starts with a line break and ends without one, so that two controllers can be joined
  // directly and DevicesFile adds the final break.
  return "\n\t\t<device>\n\t\t\t<IPAddress>" + ip +
         "</IPAddress>\n\t\t\t<Subnet>255.255.0.0</Subnet>\n\t\t\t<Gateway>10.0.0.1</Gateway>"
         "\n\t\t\t<SerialNum>SC-" +
         std::to_string(pair * 2 + member) +
         "</SerialNum>\n\t\t\t<MacAddress>00-A0-B1-02-03-04</MacAddress>\n\t\t\t<Type>Controller</Type>"
         "\n\t\t\t<SubType>System</SubType>\n\t\t\t<Status>" +
         std::string(member == 0 ? "9437184" : "6291456") +
         "</Status>\n\t\t\t<Protocols>50331648</Protocols>\n\t\t\t<MaxMsgLen>1048576</MaxMsgLen>"
         "\n\t\t\t<SubEntityCount>1280</SubEntityCount>\n\t\t\t<CtrlMacAddr>000160177002003005</CtrlMacAddr>"
         "\n\t\t\t<MaxConfigMem>4096</MaxConfigMem>\n\t\t\t<MaxLevCount>4352</MaxLevCount>"
         "\n\t\t\t<MaxSrcCount>1</MaxSrcCount>\n\t\t\t<MaxDesCount>16384</MaxDesCount>"
         "\n\t\t\t<MaxPanelCount>8192</MaxPanelCount>\n\t\t</device>";
}

// Wraps each two controllers in an outer device that has an alias but empty address fields; the
// addresses stand only in the inner elements.
std::string DevicesFile() {
  std::string text = "<devicelist>\n";
  for (int i = 0; i < kPairs; ++i) {
    text +=
        "\t<device>\n\t\t<AutoRestore>false</AutoRestore>\n\t\t<opened>false</opened>\n\t\t<blocked>false</blocked>"
        "\n\t\t<devicetype>HASystemController</devicetype>\n\t\t<Alias>Router " +
        std::to_string(i) +
        "</Alias>\n\t\t<IPAddress></IPAddress>\n\t\t<Subnet></Subnet>\n\t\t<Gateway></Gateway>"
        "\n\t\t<SysCtrlType>1</SysCtrlType>\n\t\t" +
        Controller(i, 0) + Controller(i, 1) + "\n\t\t</device>\n";
  }
  return text + "</devicelist>";
}

// --- the other families ---------------------------------------------------------

std::string Common(const char* indent) {
  // The indent is also added after the last line, so the caller's next element follows directly
  // and needs no indentation of its own.
  const std::string i(indent);
  return "<AutoRestore>false</AutoRestore>\n" + i + "<opened>false</opened>\n" + i + "<blocked>false</blocked>\n" + i;
}

// Puts the line break before the element instead of after it, so calls can be chained behind any
// text and the caller chooses how the block ends. The value is written unescaped and must not
// contain markup characters such as < or &.
std::string Field(const char* indent, const char* name, const std::string& value) {
  return std::string("\n") + indent + "<" + name + ">" + value + "</" + name + ">";
}

// Builds one frame with its cards nested inside. FamiliesFile passes every fourth number, so n
// runs 0, 4, 8 up to 996, and the last frame gets address 10.1.3.246.
std::string CardFrame(int n) {
  std::string text = "\t<device>\n\t\t" + Common("\t\t") + "<devicetype>frame</devicetype>" +
                     Field("\t\t", "IP", "10.1." + std::to_string(n / 250) + "." + std::to_string(n % 250)) +
                     Field("\t\t", "IncludedSlots", "21") + Field("\t\t", "TotalSlots", "21") +
                     Field("\t\t", "Port", "5000") + Field("\t\t", "MACAddress", "00-11-22-33-44-55") +
                     Field("\t\t", "GUID", "HF-" + std::to_string(n)) + Field("\t\t", "NetMask", "255.255.0.0") +
                     Field("\t\t", "Gateway", "10.1.0.1") + Field("\t\t", "Alias", "Frame " + std::to_string(n)) +
                     Field("\t\t", "Rack", "A") + Field("\t\t", "Elevation", "1") + Field("\t\t", "status", "192") +
                     "\n\t";
  // The number of cards written here has to agree with the IncludedSlots and TotalSlots fields
  // above. A card's GUID extends that of its frame: slot 21 of frame 4 is HF-4_21.
  for (int slot = 1; slot <= 21; ++slot) {
    text += "\n\t\t<device>\n\t\t\t" + Common("\t\t\t") + "<devicetype>slot</devicetype>" +
            Field("\t\t\t", "Model", "DA-12") + Field("\t\t\t", "Version", "1.0") +
            Field("\t\t\t", "SlotNum", std::to_string(slot)) + Field("\t\t\t", "Alias", "Card") +
            Field("\t\t\t", "SerialNum", "S" + std::to_string(slot)) +
            Field("\t\t\t", "GUID", "HF-" + std::to_string(n) + "_" + std::to_string(slot)) +
            Field("\t\t\t", "status", "192") + "\n\t\t</device>";
  }
  return text + "\n\t</device>\n";
}

// Builds an outer pair element with two inner boxes. All three carry the same serial number, which
// is also their GUID, so only the device type and the other fields tell them apart.
std::string BoxPair(int n) {
  const std::string serial = "DR-" + std::to_string(n);
  std::string text = "\t<device>\n\t\t" + Common("\t\t") +
                     "<devicetype>HADorrin</devicetype>\n\t\t<Alias>Link</Alias>" +
                     "\n\t\t<Type>TX</Type>\n\t\t<SWVersion>2.2</SWVersion>\n\t\t<BootVersion>1.1</BootVersion>" +
                     "\n\t\t<HWVersion>B</HWVersion>\n\t\t<SerialNumber>" + serial + "</SerialNumber>" +
                     "\n\t\t<MACAddress></MACAddress>\n\t\t<GUID>" + serial + "</GUID>" +
                     "\n\t\t<IPAddress>10.2.0.5</IPAddress>\n\t\t<Subnet>255.255.0.0</Subnet>" +
                     "\n\t\t<Gateway>10.2.0.1</Gateway>\n\t\t";
  for (const char* kind : {"dorrin", "Enetdorrin"}) {
    // The first letter of the kind decides IsActive at the end of this expression: "dorrin" gets 1
    // and "Enetdorrin" gets 0, so each pair has exactly one active box.
    text +=
        std::string("\n\t\t<device>\n\t\t\t<devicetype>") + kind + "</devicetype>" + Field("\t\t\t", "Alias", "Link") +
        Field("\t\t\t", "Type", "TX") + Field("\t\t\t", "SWVersion", "2.2") + Field("\t\t\t", "BootVersion", "1.1") +
        Field("\t\t\t", "HWVersion", "B") + Field("\t\t\t", "Port", "1") + Field("\t\t\t", "SerialNumber", serial) +
        Field("\t\t\t", "MACAddress", "") + Field("\t\t\t", "GUID", serial) + Field("\t\t\t", "IPAddress", "10.2.0.6") +
        Field("\t\t\t", "Subnet", "255.255.0.0") + Field("\t\t\t", "Gateway", "10.2.0.1") +
        Field("\t\t\t", "status", "192") + Field("\t\t\t", "IsActive", kind[0] == 'd' ? "1" : "0") + "\n\t\t</device>";
  }
  return text + "\n\t</device>\n";
}

// Builds one of the two controllers of a matrix frame. Serial numbers are distinct across frames,
// as n = 2 gives FC-4 and FC-5, while the addresses depend on the member alone and repeat in every
// frame.
std::string FrameController(int n, int member) {
  std::string text = "\n\t\t\t<device>\n\t\t\t\t<devicetype>FrameController</devicetype>";
  // An array of pairs keeps the elements in the order listed here. Entries with an empty value are
  // still written, as empty elements.
  const std::pair<const char*, std::string> fields[] = {{"IPAddress", "10.4.0." + std::to_string(10 + member)},
                                                        {"Subnet", "255.255.0.0"},
                                                        {"Gateway", "10.4.0.1"},
                                                        {"SerialNum", "FC-" + std::to_string(n * 2 + member)},
                                                        {"MacAddress", "00-A0-B1-10-20-30"},
                                                        {"Type", "Controller"},
                                                        {"SubType", "Frame"},
                                                        {"Status", member == 0 ? "9437184" : "6291456"},
                                                        {"NumInputs", "16384"},
                                                        {"NumOutputs", "16384"},
                                                        {"Strobe", "256"},
                                                        {"InputOffset", "0"},
                                                        {"Outputoffset", "0"},
                                                        {"Capabilities", "1024"},
                                                        {"RootVersion", ""},
                                                        {"InstallerVersion", ""},
                                                        {"ApplicationVersion", ""}};
  for (const auto& [name, value] : fields) text += Field("\t\t\t\t", name, value);
  return text + "\n\t\t\t</device>";
}

// 16 input, 16 output, 4 matrix and 4 power cards.
std::string MatrixFrame(int n) {
  // The controller pair comes first and states the card sizes 16, 16, 4 and 4. They must stay
  // equal to the counts in the containers table below.
  std::string text = "\t<device>\n\t\t" + Common("\t\t") +
                     "<devicetype>MatrixFrame</devicetype>\n\t\t<device>\n\t\t\t<devicetype>HAFrameController"
                     "</devicetype>\n\t\t\t" +
                     Common("\t\t\t") + "<Alias>Frame Controller</Alias>" + Field("\t\t\t", "InputCardSize", "16") +
                     Field("\t\t\t", "OutputCardSize", "16") + Field("\t\t\t", "MatrixCardSize", "4") +
                     Field("\t\t\t", "PowerCardSize", "4") + FrameController(n, 0) + FrameController(n, 1) +
                     "\n\t\t\t</device>";
  // Each row becomes one container element holding that many cards, numbered from 1.
  const std::pair<const char*, int> containers[] = {{"FrameController_Inputs", 16},
                                                    {"FrameController_Outputs", 16},
                                                    {"FrameController_Matrices", 4},
                                                    {"FrameController_Powers", 4}};
  for (const auto& [kind, cards] : containers) {
    text += std::string("\n\t\t<device>\n\t\t\t<devicetype>") + kind + "</devicetype>\n\t\t\t" + Common("\t\t\t");
    for (int card = 1; card <= cards; ++card) {
      text += "\n\t\t\t<device>\n\t\t\t\t" + Common("\t\t\t\t") + "<SlotNum>" + std::to_string(card) + "</SlotNum>";
      // The prefix "FrameController_" is 16 characters long, so index 16 is the first letter after
      // it: I, O, M or P. A new container kind needs a distinct letter there and a branch below.
      if (kind[16] == 'I' || kind[16] == 'O') {
        // Each card covers 16 consecutive ports without gaps: card 1 has 1 to 16, card 2 has 17 to
        // 32 and card 16 has 241 to 256. Input and output cards differ only in the tabs before
        // IgnorePower.
        text += Field("\t\t\t\t", "Type", "HD") + Field("\t\t\t\t", "StartPort", std::to_string(card * 16 - 15)) +
                Field("\t\t\t\t", "EndPort", std::to_string(card * 16)) + Field("\t\t\t\t", "Version", "") +
                (kind[16] == 'I' ? "\n\t\t\t\t" : "\n\t\t\t") +
                "<IgnorePower>\n\t\t\t\t\t<Port>1</Port>\n\t\t\t\t</IgnorePower>\n\t\t\t";
      } else if (kind[16] == 'M') {
        text += Field("\t\t\t\t", "Type", "Matrix") + Field("\t\t\t\t", "InputOffset", "0") +
                Field("\t\t\t\t", "Outputoffset", "0") + Field("\t\t\t\t", "NumInputs", "0") +
                Field("\t\t\t\t", "NumOutputs", "0") + Field("\t\t\t\t", "Version", "") + "\n\t\t\t";
      } else {
        // Only the power container is left for this branch.
        text += Field("\t\t\t\t", "Type", "PSU") + "\n\t\t\t";
      }
      // Each branch above ends with a line break and three tabs, so the closing tag lands at the
      // card's own indentation.
      text += "</device>";
    }
    text += "\n\t\t</device>\n\t";
  }
  // The last container already ended with a line break and one tab, which places this closing tag
  // at the outer level.
  return text + "</device>\n";
}

// The count must not be negative, because the cast would turn it into a huge length.
std::string Tabs(int n) { return std::string(static_cast<size_t>(n), '\t'); }

// Writes one nested record: the opening tag at the given level, the fields one tab deeper, then
// the children and the closing tag. The two close arguments hold the white space after the last
// field and after the children, which varies between record kinds. With an empty field list
// closeFields would not be written at all.
std::string OrvikRecord(int level, const std::vector<std::pair<const char*, std::string>>& fields,
                        const std::string& children, const std::string& closeFields, const std::string& closeChildren) {
  const std::string indent = Tabs(level + 1);
  // Common ends with the indent, so the first field needs none. Each later field gets its line
  // break and indent from the separator behind the one before it.
  std::string text = "\n" + Tabs(level) + "<device>\n" + indent + Common(indent.c_str());
  for (size_t i = 0; i < fields.size(); ++i)
    text += std::string("<") + fields[i].first + ">" + fields[i].second + "</" + fields[i].first + ">" +
            (i + 1 < fields.size() ? "\n" + indent : closeFields);
  // Children are joined without a separator, since every record made here begins with its own line
  // break.
  return text + children + closeChildren + "</device>";
}

// Four Pelto pairs, each with a Pelto, a Zarn pair of two and eight boards.
std::string AudioMatrix(int n) {
  // Records are built from the inside out, because each one takes its children as finished text.
  // The level arguments must match that nesting: 2 for HAPelto, 3 for Pelto and the board group, 4
  // for HAZarn and the boards, 5 for Zarn. One pair comes to 14 records, so a matrix holds 56
  // below its own element.
  std::string pairs;
  for (int p = 0; p < 4; ++p) {
    std::string zarns;
    // The two Zarns of a pair are identical except for Status. Their serial number depends on n
    // alone, so all eight in one matrix share it.
    for (int z = 0; z < 2; ++z)
      zarns += OrvikRecord(5,
                           {{"devicetype", "Zarn"},
                            {"Alias", "Zarn"},
                            {"MacAddress", "00-A0-B1-20-00-01"},
                            {"IPAddress", "10.5.1.10"},
                            {"Subnet", "255.255.0.0"},
                            {"Gateway", "10.5.0.1"},
                            {"SerialNum", "ZN-" + std::to_string(n)},
                            {"Type", "Matrix"},
                            {"SubType", "Standard Orvik"},
                            {"Status", z == 0 ? "9437184" : "6291456"},
                            {"Strobe", "256"},
                            {"InputOffset", "0"},
                            {"Outputoffset", "0"},
                            {"NumInputs", "16384"},
                            {"NumOutputs", "16384"},
                            {"Capabilities", "0"}},
                           "", "\n" + Tabs(6) + "\n" + Tabs(5), "");
    const std::string zarnPair = OrvikRecord(4, {{"devicetype", "HAZarn"}}, zarns, "\n" + Tabs(4), "\n" + Tabs(4));
    const std::string pelto = OrvikRecord(3,
                                          {{"devicetype", "Pelto"},
                                           {"IsRedundant", "0"},
                                           {"IPAddress", "10.5.1.1"},
                                           {"Subnet", "255.255.0.0"},
                                           {"Gateway", "10.5.0.1"}},
                                          zarnPair, "\n" + Tabs(3), "\n" + Tabs(3));
    std::string boards;
    // Board indexes run from 2 to 9, which makes the eight boards that the group's SlotNum states.
    for (int b = 2; b <= 9; ++b)
      boards += OrvikRecord(4,
                            {{"devicetype", "Orvik_SubBoard"},
                             {"Boardindex", std::to_string(b)},
                             {"Boardtype", "3"},
                             {"InputOffset", "0"},
                             {"InputNum", "16"},
                             {"OutputOffset", "0"},
                             {"OutputNum", "16"}},
                            "", "\n" + Tabs(4), "");
    // The closing text here has one extra line of tabs before the end tag, unlike the other
    // records with children.
    const std::string group = OrvikRecord(3, {{"devicetype", "Orvik_SubBoards"}, {"Alias", "BOARDS"}, {"SlotNum", "8"}},
                                          boards, "\n" + Tabs(3), "\n" + Tabs(4) + "\n" + Tabs(3));
    pairs += OrvikRecord(2,
                         {{"devicetype", "HAPelto"},
                          {"Alias", "Pelto"},
                          {"IPAddress", "10.5.1.0"},
                          {"Subnet", "255.255.0.0"},
                          {"Gateway", "10.5.0.1"}},
                         pelto + group, "\n" + Tabs(2), "\n" + Tabs(2));
  }
  // The outer element is put together by hand. The pairs text starts with a line break, so the tab
  // in front of it stays alone on its line.
  return "\t<device>\n\t\t" + Common("\t\t") + "<devicetype>OrvikMatrix</devicetype>\n\t\t<Alias>Audio " +
         std::to_string(n) +
         "</Alias>\n\t\t<IPAddress>10.5.0.0</IPAddress>\n\t\t<Subnet>255.255.0.0</Subnet>\n\t\t<Gateway>10.5.0.1"
         "</Gateway>\n\t\t<IsEPelto>false</IsEPelto>\n\t" +
         pairs + "\n\t</device>\n";
}

// Cycles through the four families, giving 250 devices of each. The running index is passed on as
// n, so no two devices of the file share a number.
std::string FamiliesFile() {
  std::string text = "<devicelist>\n";
  for (int i = 0; i < kPairs; ++i) {
    // The family depends only on the index, so the file is the same on every run and the kinds are
    // interleaved instead of standing in blocks.
    switch (i % 4) {
      case 0:
        text += CardFrame(i);
        break;
      case 1:
        text += BoxPair(i);
        break;
      case 2:
        text += MatrixFrame(i);
        break;
      default:
        text += AudioMatrix(i);
        break;
    }
  }
  return text + "</devicelist>";
}

// A private data home, the input file, and a registry without its ping thread.
struct Setup {
  Setup() {
    std::string tmpl = (fs::temp_directory_path() / "devicedb-bench-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, which is why it gets the string's own
    // writable buffer. Without a folder nothing can be measured, so failure ends the program.
    if (::mkdtemp(tmpl.data()) == nullptr) std::abort();
    root = tmpl;
    ::setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    // This comes after the two variables are set, so that any path the workspace takes from them
    // lies under root. The folder is created before the log is pointed at it.
    fs::create_directories(CVkWorkSpace::GetInstance()->GetLogPath());
    CLogFile::GetInstance()->SetLogFile(CVkWorkSpace::GetInstance()->GetLogPath(), "VlgLog");
    input = root / "Devices.xml";
    // The stream is a temporary and closes at the end of the statement, so the file is completely
    // written before a benchmark loads it.
    std::ofstream(input, std::ios::binary) << DevicesFile();
    families = root / "Families.xml";
    std::ofstream(families, std::ios::binary) << FamiliesFile();
    CVkDBHarnwell::GetInstance()->StopPingThread();
  }
  // The registry is emptied before the folder goes. The error_code overload keeps a failed removal
  // from throwing out of the destructor.
  ~Setup() {
    CVkDBHarnwell::GetInstance()->Release();
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  // Everything the benchmarks write lies below this folder, so removing it cleans up the saved
  // file as well.
  fs::path root;
  fs::path input;
  fs::path families;
};

// The setup runs on the first call and not at program start, so its files are written only once a
// benchmark needs them. It is destroyed at normal program exit, after the last benchmark.
Setup& TheSetup() {
  static Setup setup;
  return setup;
}

// The file of the system-controller pairs, or that of the other families.
const fs::path& InputOf(bool families) {
  // Going through TheSetup here ensures that both files exist before a path is handed out.
  Setup& s = TheSetup();
  return families ? s.families : s.input;
}

// Times only the load. The flag picks the input file and is bound by the two registrations below.
void BM_LoadDevices(benchmark::State& state, bool families) {
  // Fetched before the loop, so that the first call, which generates both files, stays out of the
  // measured time.
  const fs::path& input = InputOf(families);
  CVkDBHarnwell* registry = CVkDBHarnwell::GetInstance();
  for (auto _ : state) {
    state.PauseTiming();
    // Each load has to start from an empty registry, or devices of the previous iteration would
    // still be there. Emptying it is kept out of the time.
    registry->Release();
    state.ResumeTiming();
    if (!registry->LoadDevicesFromXML(input)) state.SkipWithError("load failed");
  }
  // Taken after the loop, so it reports what the last load left in the registry.
  state.counters["devices"] = static_cast<double>(registry->GetDeviceList().size());
}
BENCHMARK_CAPTURE(BM_LoadDevices, ControllerPairs, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadDevices, OtherFamilies, true)->Unit(benchmark::kMillisecond);

void BM_SaveDevices(benchmark::State& state, bool families) {
  const fs::path& input = InputOf(families);
  CVkDBHarnwell* registry = CVkDBHarnwell::GetInstance();
  // A load benchmark run earlier leaves its devices behind. They are dropped so that only this
  // input is saved.
  registry->Release();
  // Loaded once before the loop, since saving is the only step measured.
  registry->LoadDevicesFromXML(input);
  // Every iteration writes to this same path, so after the first one the target file already
  // exists.
  const fs::path output = TheSetup().root / "Saved.xml";
  for (auto _ : state)
    if (!registry->SaveDevicesToXML(output)) state.SkipWithError("save failed");
  state.counters["devices"] = static_cast<double>(registry->GetDeviceList().size());
  // Size of the file from the last save; the time can be set against it when the two inputs are
  // compared.
  state.counters["bytes"] = static_cast<double>(fs::file_size(output));
}
BENCHMARK_CAPTURE(BM_SaveDevices, ControllerPairs, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SaveDevices, OtherFamilies, true)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
