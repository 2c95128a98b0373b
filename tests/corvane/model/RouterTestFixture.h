#pragma once
// A model bound to a notify window that counts its modified notices, with
// short ways to put levels, sources, destinations and reentries into it
// without the validators.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "ConfigFixtures.h"
#include "platform/Messages.h"
#include "vkshared/messages.h"

namespace routertest {

using cfgtest::Add;

template <size_t N>
void Put(char (&field)[N], const char* text) {
  std::memset(field, 0, N);
  std::memcpy(field, text, std::min(std::strlen(text), N));
}

// A model bound to a notify window that counts the modified notices.
class RouterTest : public ::testing::Test {
 protected:
  void SetUp() override { cfg.Initial(target.GetSafeHwnd(), nullptr, 0); }

  // Notices posted since the last call.
  size_t Notices() {
    target.PumpAll();
    size_t n = posted;
    posted = 0;
    return n;
  }

  p2_com_level_data& Level(uint16_t id, uint16_t inputs = 10, uint16_t outputs = 10) {
    auto r = std::make_unique<p2_com_level_data>();
    std::memset(r.get(), 0, sizeof *r);
    r->id = id;
    r->numInputs = inputs;
    r->numOutputs = outputs;
    auto& ref = *r;
    cfg.Levels()[id] = std::move(r);
    return ref;
  }
  p2_com_source_data& Source(uint16_t id, const char* name = "") {
    auto& s = Add(cfg.GetSourcesInfo());
    s.id = id;
    Put(s.name, name);
    return s;
  }
  p2_com_destination_data& Dest(uint16_t id, const char* name = "") {
    auto& d = Add(cfg.GetDestinationsInfo());
    d.id = id;
    Put(d.name, name);
    return d;
  }
  p2_com_reentry_data& Reentry(uint16_t id, uint16_t srcId, uint16_t destId) {
    auto& r = Add(cfg.GetReentriesInfo());
    r.id = id;
    r.srcId = srcId;
    r.destId = destId;
    return r;
  }

  size_t posted = 0;
  platform::QueueTarget target{[this](platform::Message& m) {
    if (m.msg == vkmsg::UM_CONFIG_MODIFIED) ++posted;
    return platform::LRESULT(0);
  }};
  TestCfg cfg;
};

}  // namespace routertest
