#pragma once
// What the operations of the router database do alike over a section held in
// insertion order: look-ups, copies, stores, removals, new ids and the name
// checks. Records are matched by RecordKey (the id; a sync-reference
// definition's destination id); empty slots are passed over.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "corvane/model/CfgFieldText.h"
#include "corvane/model/SCCommonCfg.h"

namespace corvane::cfgrecords {

// An id from 1 up to the limit.
inline bool InRange(uint16_t id, int limit) { return id >= 1 && id <= limit; }

template <class T>
T* FindById(CfgRecordArray<T>& records, uint16_t id) {
  for (auto& r : records)
    if (r && RecordKey(*r) == id) return r.get();
  return nullptr;
}

// The first record whose field holds the ANSI text.
template <class T, size_t N>
T* FindByField(CfgRecordArray<T>& records, char (T::*field)[N], std::string_view ansi) {
  for (auto& r : records)
    if (r && cfgtext::Field((*r).*field) == ansi) return r.get();
  return nullptr;
}

template <class T>
T* FindByName(CfgRecordArray<T>& records, std::string_view ansi) {
  return FindByField(records, &T::name, ansi);
}

// The id of the first record with the name (compared as it stands); 0 when
// none has it or the name is a null pointer.
template <class T>
uint16_t IdByName(CfgRecordArray<T>& records, const char* name) {
  if (!name) return 0;
  const T* record = FindByName(records, name);
  return record ? record->id : 0;
}

// A record's name as UTF-8 text; empty without a record.
template <class T>
std::string NameOf(const T* record) {
  return record ? cfgtext::Text(record->name) : std::string();
}

template <class T>
void Clear(T* out) {
  std::memset(static_cast<void*>(out), 0, sizeof(T));
}

// 0 when there is no record or no output.
template <class T>
int CopyOut(const T* record, T* out) {
  if (!record || !out) return 0;
  if (out != record) *out = *record;
  return 1;
}

// As CopyOut, but the output is cleared first; handed the held record itself
// as the output, it leaves it as it is.
template <class T>
int ClearAndCopyOut(const T* record, T* out) {
  if (!out) return 0;
  if (record == out) return 1;
  Clear(out);
  return CopyOut(record, out);
}

// Overwrites the first record with the same key in place (pointers handed out
// stay valid) or appends a copy.
template <class T>
void StoreRecord(CfgRecordArray<T>& records, const T& record) {
  if (T* held = FindById(records, RecordKey(record))) {
    if (held != &record) *held = record;
    return;
  }
  records.push_back(std::make_unique<T>(record));
}

// Removes the first record that matches; true when one was removed.
template <class T, class Match>
bool RemoveFirstWhere(CfgRecordArray<T>& records, Match&& matches) {
  auto it = std::find_if(records.begin(), records.end(), [&](const auto& r) { return r && matches(*r); });
  if (it == records.end()) return false;
  records.erase(it);
  return true;
}

template <class T>
bool RemoveFirst(CfgRecordArray<T>& records, uint16_t id) {
  return RemoveFirstWhere(records, [id](const T& r) { return RecordKey(r) == id; });
}

// Removes every record that matches, the last first; onRemoved runs after
// each removal.
template <class T, class Match, class OnRemoved>
void RemoveEvery(CfgRecordArray<T>& records, Match&& matches, OnRemoved&& onRemoved) {
  for (size_t i = records.size(); i-- > 0;) {
    if (!records[i] || !matches(*records[i])) continue;
    records.erase(records.begin() + static_cast<std::ptrdiff_t>(i));
    onRemoved();
  }
}

template <class T, class Match>
void RemoveEvery(CfgRecordArray<T>& records, Match&& matches) {
  RemoveEvery(records, matches, [] {});
}

// The lowest unused id; 1 when it lies within the limit (else it is the
// limit + 1).
template <class T>
int NewId(const CfgRecordArray<T>& records, int limit, uint16_t& id) {
  const int top = std::clamp(limit, 0, 0xFFFF);
  std::vector<bool> used(static_cast<size_t>(top) + 2, false);
  for (const auto& r : records)
    if (r && RecordKey(*r) <= top) used[RecordKey(*r)] = true;
  int candidate = 1;
  while (candidate <= top && used[static_cast<size_t>(candidate)]) ++candidate;
  id = static_cast<uint16_t>(candidate);
  return candidate <= limit ? 1 : 0;
}

// Another record (its id differs; with id 0 any) whose field holds the ANSI text.
template <class T, size_t N>
bool FieldUsed(const CfgRecordArray<T>& records, char (T::*field)[N], std::string_view ansi, uint16_t id) {
  for (const auto& r : records)
    if (r && (id == 0 || r->id != id) && cfgtext::Field((*r).*field) == ansi) return true;
  return false;
}

// A name check: 1 to N characters, not used by another record.
template <class T, size_t N>
int IsValidFieldText(const CfgRecordArray<T>& records, char (T::*field)[N], const std::string& text, uint16_t id) {
  if (!cfgtext::LengthOk(text, N)) return 0;
  return FieldUsed(records, field, cfgtext::ToAnsi(text), id) ? 0 : 1;
}

}  // namespace corvane::cfgrecords
