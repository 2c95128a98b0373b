/*
 * Each Add function clears a record, fills in its numbers and fixed-width names, and puts it into
 * the given CSCCommonCfg. Levels and components pass through the model's own setters, whose result
 * must be 0, while the other kinds are stored directly with no check of the ids they refer to.
 * ListComponents changes a level already in the model, so that level has to be added first.
 */
#pragma once
// Builds router databases for the configuration text tests. Records other
// than levels and components go straight into the model's arrays, so that a
// test can hold what the editors would refuse (a tieline on a missing level).
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "corvane/model/CfgRecordOps.h"
#include "corvane/model/SCCommonCfg.h"

namespace textcfg {

template <size_t N>
void Set(char (&field)[N], const std::string& text) {
  // Clearing first pads short texts with zeros. A text of N bytes or more is cut to N and leaves
  // no terminator: "ABCDE" in a char[4] is stored as "ABCD".
  std::memset(field, 0, N);
  std::memcpy(field, text.data(), std::min(N, text.size()));
}

template <size_t N>
std::string Get(const char (&field)[N]) {
  // The length is bounded by N because a full field has no terminating zero.
  return std::string(field, strnlen(field, N));
}

// A packed record's member as a value: gtest binds references otherwise.
template <class T>
T V(T value) {
  return value;
}

using PerLevel = std::vector<std::pair<size_t, uint16_t>>;  // level index, value

inline void AddLevel(CSCCommonCfg& m, uint16_t id, const std::string& name, uint16_t in, uint16_t out) {
  p2_com_level_data l{};
  l.id = l.levelNumber = id;
  Set(l.name, name);
  Set(l.nickName, name);
  l.numInputs = in;
  l.numOutputs = out;
  // A failed ASSERT leaves only this helper, not the calling test, which carries on without the
  // level.
  ASSERT_EQ(m.Config_Set_LevelData(&l), 0) << name;
}

inline void AddComponent(CSCCommonCfg& m, uint16_t id, const std::string& name, int32_t type, uint16_t level,
                         uint16_t in, uint16_t out, uint16_t strobe) {
  p2_com_component_data c{};
  c.id = id;
  Set(c.name, name);
  Set(c.nickName, name);
  c.compType = type;
  c.levelId = level;
  // Here in and out are offsets, whereas AddLevel takes counts under the same names.
  c.inputOffset = in;
  c.outputOffset = out;
  c.strobe = strobe;
  ASSERT_EQ(m.Config_Set_ComponentData(&c), 0) << name;
}

inline void ListComponents(CSCCommonCfg& m, uint16_t level, std::initializer_list<uint16_t> ids) {
  p2_com_level_data* l = m.Config_Get_Level(level);
  ASSERT_NE(l, nullptr);
  // Replaces the level's list. With {7, 9}, compIds starts 7, 9 and compCount ends as 2; later
  // entries keep their old contents. The ids must fit in compIds, and they are not looked up.
  l->compCount = 0;
  for (uint16_t id : ids) l->compIds[l->compCount++] = id;
}

inline void AddCategory(CSCCommonCfg& m, uint16_t id, const std::string& name) {
  p2_category_data c{};
  c.id = id;
  Set(c.name, name);
  corvane::cfgrecords::StoreRecord(m.GetCatsInfo(), c);
}

inline void AddSource(CSCCommonCfg& m, uint16_t id, const std::string& name, const PerLevel& inputs) {
  p2_com_source_data s{};
  s.id = s.number = id;
  Set(s.name, name);
  Set(s.nickName, name);
  Set(s.engName, name);
  // The pair's first number is an array index and must lie within input. {{0, 5}, {2, 8}} sets
  // input[0] to 5 and input[2] to 8; levels not named stay 0.
  for (auto [l, v] : inputs) s.input[l] = v;
  corvane::cfgrecords::StoreRecord(m.GetSourcesInfo(), s);
}

inline void AddDestination(CSCCommonCfg& m, uint16_t id, const std::string& name, const PerLevel& outputs) {
  p2_com_destination_data d{};
  d.id = d.number = id;
  Set(d.name, name);
  Set(d.nickName, name);
  Set(d.engName, name);
  for (auto [l, v] : outputs) d.output[l] = v;
  corvane::cfgrecords::StoreRecord(m.GetDestinationsInfo(), d);
}

inline void AddReentry(CSCCommonCfg& m, uint16_t id, const std::string& name, uint16_t src, uint16_t dst) {
  p2_com_reentry_data r{};
  r.id = id;
  Set(r.name, name);
  Set(r.nickName, name);
  Set(r.engName, name);
  // One argument fills both id and number, which matches AddSource and AddDestination, where the
  // two are equal.
  r.srcId = r.srcNumber = src;
  r.destId = r.destNumber = dst;
  corvane::cfgrecords::StoreRecord(m.GetReentriesInfo(), r);
}

inline void AddTieline(CSCCommonCfg& m, uint16_t id, const std::string& name, uint16_t outLevel, uint16_t output,
                       uint16_t inLevel, uint16_t input) {
  p2_tieline_data t{};
  t.id = id;
  Set(t.name, name);
  Set(t.nickName, name);
  Set(t.engName, name);
  // The tieline leaves from an output on outLevel, stored as destLevel, and enters an input on
  // inLevel, stored as srcLevel.
  t.destLevel = outLevel;
  t.outputNumber = output;
  t.srcLevel = inLevel;
  t.inputNumber = input;
  corvane::cfgrecords::StoreRecord(m.GetTielinesInfo(), t);
}

inline void AddTielineSource(CSCCommonCfg& m, uint16_t id, uint16_t src, uint16_t level, uint16_t other,
                             uint16_t input) {
  p2_tieline_source_data t{};
  t.id = id;
  t.srcId = src;
  t.level = level;
  t.otherLevel = other;
  t.inputNumber = input;
  corvane::cfgrecords::StoreRecord(m.GetTielineSrcsInfo(), t);
}

inline void AddSyncRef(CSCCommonCfg& m, uint16_t destId, const PerLevel& refs) {
  p2_com_sync_reference_def_data d{};
  // This record has no id of its own here; destId ties it to a destination.
  d.destId = destId;
  for (auto [l, v] : refs) d.reference[l] = v;
  corvane::cfgrecords::StoreRecord(m.GetSyncRefsInfo(), d);
}

}  // namespace textcfg
