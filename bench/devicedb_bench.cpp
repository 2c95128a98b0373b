// Speed of the device database: loading a Devices.xml of 1,000 redundant
// system-controller pairs with two controllers each into the registry, and
// saving the registry's list back.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "vorlign/core/LogFile.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/registry/VkDBHarnwell.h"

namespace fs = std::filesystem;

namespace {

constexpr int kPairs = 1000;

std::string Controller(int pair, int member) {
  const std::string ip = "10." + std::to_string(pair / 250) + "." + std::to_string(pair % 250) + "." +
                         std::to_string(10 + member);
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

// A private data home, the input file, and a registry without its ping thread.
struct Setup {
  Setup() {
    std::string tmpl = (fs::temp_directory_path() / "devicedb-bench-XXXXXX").string();
    if (::mkdtemp(tmpl.data()) == nullptr) std::abort();
    root = tmpl;
    ::setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    fs::create_directories(CVkWorkSpace::GetInstance()->GetLogPath());
    CLogFile::GetInstance()->SetLogFile(CVkWorkSpace::GetInstance()->GetLogPath(), "VlgLog");
    input = root / "Devices.xml";
    std::ofstream(input, std::ios::binary) << DevicesFile();
    CVkDBHarnwell::GetInstance()->StopPingThread();
  }
  ~Setup() {
    CVkDBHarnwell::GetInstance()->Release();
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  fs::path root;
  fs::path input;
};

Setup& TheSetup() {
  static Setup setup;
  return setup;
}

void BM_LoadDevices(benchmark::State& state) {
  Setup& s = TheSetup();
  CVkDBHarnwell* registry = CVkDBHarnwell::GetInstance();
  for (auto _ : state) {
    state.PauseTiming();
    registry->Release();
    state.ResumeTiming();
    if (!registry->LoadDevicesFromXML(s.input)) state.SkipWithError("load failed");
  }
  state.counters["devices"] = static_cast<double>(registry->GetDeviceList().size());
}
BENCHMARK(BM_LoadDevices)->Unit(benchmark::kMillisecond);

void BM_SaveDevices(benchmark::State& state) {
  Setup& s = TheSetup();
  CVkDBHarnwell* registry = CVkDBHarnwell::GetInstance();
  registry->Release();
  registry->LoadDevicesFromXML(s.input);
  const fs::path output = s.root / "Saved.xml";
  for (auto _ : state)
    if (!registry->SaveDevicesToXML(output)) state.SkipWithError("save failed");
  state.counters["bytes"] = static_cast<double>(fs::file_size(output));
}
BENCHMARK(BM_SaveDevices)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
