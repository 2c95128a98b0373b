// System parameters: the range tests of the record and of its serial ports,
// the whole-record copy and the modified notice.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "RouterTestFixture.h"

using routertest::ModWatch;

namespace {

// A valid record with every byte that is not tested set to something.
p2_com_system_parms_data Valid() {
  p2_com_system_parms_data p;
  // Zeroing first gives the range-tested port settings the value 0, which is in range. It also
  // ends the text fields, because the memcpy calls below copy 11, 4 and 8 characters without a
  // terminator.
  std::memset(&p, 0, sizeof p);
  std::memcpy(p.name, "Main router", 11);
  p.chopRate = 10;
  p.krlDelay = 50;
  p.syncRef1Valid = 1;
  std::memcpy(p.syncRef2Name, "REF2", 4);
  // These port bytes lie outside the seven range-tested settings. Holding them at their highest
  // values means a validator that started to test one of them would reject the "valid" case.
  for (auto& port : p.serialPorts) {
    port.head[0] = 0xFFFF;
    port.filter = 0xFFFFFFFF;
    port.requestorCode = 0xFFFF;
    port.lockPriority = 0xFFFF;
    port.krlDelay = 0xFFFF;
  }
  std::memcpy(p.ctrlAddress, "10.0.0.2", 8);
  p.netFlags = 0xFFFFFFFF;
  p.telnetPort = 23;
  p.netFilters = 0xFFFFFFFF;
  p.behavior = 1;
  return p;
}

}  // namespace

TEST(SystemParams, SerialPortFieldRanges) {
  struct Field {
    const char* name;
    size_t offset;
    int32_t high;
  };
  // The highest accepted value is listed per field and the lowest is 0 for all of them. For the
  // baud rate, 2 passes while 3 and -1 fail.
  const Field fields[] = {
      {"protocol", offsetof(p2_com_serial_port_info, protocol), 7},
      {"checksum", offsetof(p2_com_serial_port_info, checksum), 3},
      {"terminator", offsetof(p2_com_serial_port_info, terminator), 3},
      {"port type", offsetof(p2_com_serial_port_info, portType), 2},
      {"baud rate", offsetof(p2_com_serial_port_info, baudRate), 2},
      {"stop bits", offsetof(p2_com_serial_port_info, stopBits), 2},
      {"flow control", offsetof(p2_com_serial_port_info, flowControl), 3},
  };
  // The loop below follows whatever offsetof yields, so a moved field would go unnoticed there.
  // These two checks pin the layout itself.
  EXPECT_EQ(offsetof(p2_com_serial_port_info, portType), 24u);
  EXPECT_EQ(offsetof(p2_com_serial_port_info, stopBits), 32u);
  TestCfg cfg;
  EXPECT_EQ(cfg.Config_IsValidSerialPortInfo(nullptr), 0);
  for (const auto& f : fields) {
    for (int32_t v : {INT32_MIN, -1, 0, 1, f.high, f.high + 1, INT32_MAX}) {
      // A fresh valid port for every value keeps one field at a time out of range, so a 0 can be
      // put down to the field named in the message.
      p2_com_serial_port_info port = Valid().serialPorts[0];
      // Writing four bytes at the offset lets one loop serve all seven fields. It needs each
      // listed field to be 32 bits wide.
      std::memcpy(reinterpret_cast<uint8_t*>(&port) + f.offset, &v, sizeof v);
      const int expected = v >= 0 && v <= f.high ? 1 : 0;
      EXPECT_EQ(cfg.Config_IsValidSerialPortInfo(&port), expected) << f.name << " " << v;
    }
  }
}

TEST(SystemParams, RecordRangesDecideWhetherItIsStored) {
  struct Case {
    const char* what;
    void (*change)(p2_com_system_parms_data&);
    int expected;
  };
  // Limits are probed from both sides: chop rate 1 to 255, KRL delay 5 to 100. The port cases use
  // ports 1, 4, 5 and 8, so a validator that stops before the last port fails here.
  const Case cases[] = {
      {"valid", [](p2_com_system_parms_data&) {}, 1},
      {"chop rate 0", [](p2_com_system_parms_data& p) { p.chopRate = 0; }, 0},
      {"chop rate 1", [](p2_com_system_parms_data& p) { p.chopRate = 1; }, 1},
      {"chop rate 255", [](p2_com_system_parms_data& p) { p.chopRate = 255; }, 1},
      {"chop rate 256", [](p2_com_system_parms_data& p) { p.chopRate = 256; }, 0},
      {"KRL delay 4", [](p2_com_system_parms_data& p) { p.krlDelay = 4; }, 0},
      {"KRL delay 5", [](p2_com_system_parms_data& p) { p.krlDelay = 5; }, 1},
      {"KRL delay 100", [](p2_com_system_parms_data& p) { p.krlDelay = 100; }, 1},
      {"KRL delay 101", [](p2_com_system_parms_data& p) { p.krlDelay = 101; }, 0},
      {"behavior 0", [](p2_com_system_parms_data& p) { p.behavior = 0; }, 1},
      {"behavior 2", [](p2_com_system_parms_data& p) { p.behavior = 2; }, 0},
      {"protocol 8 on port 1", [](p2_com_system_parms_data& p) { p.serialPorts[0].protocol = 8; }, 0},
      {"stop bits 3 on port 4", [](p2_com_system_parms_data& p) { p.serialPorts[3].stopBits = 3; }, 0},
      {"flow control 4 on port 8", [](p2_com_system_parms_data& p) { p.serialPorts[7].flowControl = 4; }, 0},
      {"negative baud rate on port 5", [](p2_com_system_parms_data& p) { p.serialPorts[4].baudRate = -1; }, 0},
      {"port bytes outside the settings are not tested",
       [](p2_com_system_parms_data& p) { p.serialPorts[2].head[1] = 0xFFFF; }, 1},
      {"sync names and network fields are not tested",
       [](p2_com_system_parms_data& p) {
         // Eight 0xFF bytes leave no terminator in the part written, and the record must still be
         // accepted and copied byte for byte.
         std::memset(p.syncRef1Name, 0xFF, 8);
         p.telnetPort = 0;
       },
       1},
  };
  for (const auto& c : cases) {
    // A new configuration per case starts with the modified flag and the notice count at 0, so a
    // stored case cannot influence a rejected one after it.
    TestCfg cfg;
    ModWatch watch(cfg);
    // Copied by value because the getter returns a pointer to the live record, which the setter
    // overwrites.
    const p2_com_system_parms_data before = *cfg.GetSystemParamData();
    p2_com_system_parms_data p = Valid();
    c.change(p);
    EXPECT_EQ(cfg.Config_Set_SysParamData(&p), c.expected) << c.what;
    const p2_com_system_parms_data& held = *cfg.GetSystemParamData();
    if (c.expected) {
      EXPECT_EQ(std::memcmp(&held, &p, sizeof p), 0) << c.what << ": all 455 bytes copied";
      EXPECT_EQ(cfg.IsModified(), 1) << c.what;
      EXPECT_EQ(watch.Posts(), 1u) << c.what;
    } else {
      EXPECT_EQ(std::memcmp(&held, &before, sizeof before), 0) << c.what << ": the held record is unchanged";
      EXPECT_EQ(cfg.IsModified(), 0) << c.what;
      EXPECT_EQ(watch.Posts(), 0u) << c.what;
    }
  }
}

TEST(SystemParams, NullAndTheHeldRecordItself) {
  TestCfg cfg;
  EXPECT_EQ(cfg.Config_Set_SysParamData(nullptr), 0);
  EXPECT_EQ(cfg.IsModified(), 0);
  p2_com_system_parms_data* held = cfg.GetSystemParamData();
  // Written straight into the live record, so the next call has the same memory as source and
  // destination. It returns 1 only if the defaults of the other tested fields are in range too.
  held->chopRate = 20;
  EXPECT_EQ(cfg.Config_Set_SysParamData(held), 1);
  EXPECT_EQ(held->chopRate, 20);
  EXPECT_EQ(cfg.IsModified(), 1);
  // The name is still empty because the self-store kept the default one; it changes once Valid()
  // is stored below.
  EXPECT_EQ(cfg.GetConfigName(), "");
  p2_com_system_parms_data p = Valid();
  ASSERT_EQ(cfg.Config_Set_SysParamData(&p), 1);
  EXPECT_EQ(cfg.GetConfigName(), "Main router");
}
