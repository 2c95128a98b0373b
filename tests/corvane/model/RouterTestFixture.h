#pragma once
// A model bound to a notify window that counts its modified notices, with
// short ways to put levels, sources, destinations and reentries into it
// without the validators.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "ConfigFixtures.h"
#include "platform/Messages.h"
#include "vkshared/messages.h"

namespace routertest {

using cfgtest::Add;

using cfgtest::Put;

// Counts the modified notices a model posts to its notify window.
class ModWatch {
 public:
  ModWatch() = default;
  explicit ModWatch(CSCCommonCfg& cfg) { Watch(cfg); }
  // Makes this the model's notify window.
  void Watch(CSCCommonCfg& cfg) { cfg.Initial(target_.GetSafeHwnd(), nullptr, 0); }
  // Notices posted since the last call.
  size_t Posts() {
    target_.PumpAll();
    size_t n = count_;
    count_ = 0;
    return n;
  }

 private:
  size_t count_ = 0;
  platform::QueueTarget target_{[this](platform::Message& m) {
    if (m.msg == vkmsg::UM_CONFIG_MODIFIED) ++count_;
    return platform::LRESULT(0);
  }};
};

// One row of a name-check table: the check, the text, the id of the record
// it is for, and the result.
struct NameCheck {
  int (CSCCommonCfg::*check)(const std::string&, uint16_t);
  std::string text;
  uint16_t id;
  int expected;
};

// A model bound to a notify window that counts the modified notices.
class RouterTest : public ::testing::Test {
 protected:
  void SetUp() override { watch.Watch(cfg); }

  // Notices posted since the last call.
  size_t Notices() { return watch.Posts(); }

  p2_com_level_data& Level(uint16_t id, uint16_t inputs = 10, uint16_t outputs = 10) {
    auto& r = Add(cfg.Levels(), id);
    r.numInputs = inputs;
    r.numOutputs = outputs;
    return r;
  }
  p2_com_source_data& Source(uint16_t id, const char* name = "") {
    auto& s = Add(cfg.GetSourcesInfo(), id);
    Put(s.name, name);
    return s;
  }
  p2_com_destination_data& Dest(uint16_t id, const char* name = "") {
    auto& d = Add(cfg.GetDestinationsInfo(), id);
    Put(d.name, name);
    return d;
  }
  p2_com_reentry_data& Reentry(uint16_t id, uint16_t srcId, uint16_t destId) {
    auto& r = Add(cfg.GetReentriesInfo(), id);
    r.srcId = srcId;
    r.destId = destId;
    return r;
  }

  ModWatch watch;
  TestCfg cfg;
};

}  // namespace routertest
