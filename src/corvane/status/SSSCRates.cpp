/*
 * Translates between rate codes, 4-bit nibbles and option texts by searching one table, kRates. A
 * null text hides a row from that column in every lookup except EncodeCode, which takes no column.
 * ReadRates and WriteRates apply the lookups to a 16-byte block holding 32 outputs, four to a
 * word.
 */
#include "corvane/status/SSSCRates.h"

#include <QStringList>

namespace ssscrates {

namespace {

struct Rate {
  int code;
  int nibble;
  const char* status;  // null: not offered on the status page
  const char* config;
};
constexpr Rate kRates[] = {{2, 14, "BYPASS", "Bypass"}, {3, 7, "AUTO", "Auto"},    {4, 8, nullptr, "143Mb"},
                           {6, 9, nullptr, "177Mb"},    {7, 10, "270Mb", "270Mb"}, {8, 11, nullptr, "360Mb"},
                           {9, 12, nullptr, "540Mb"},   {10, 13, "HD", "HD"},      {11, 15, "3G", "3G"}};
constexpr int kOutputs = 32;

const char* TextIn(Column column, const Rate& r) { return column == Column::Status ? r.status : r.config; }

}  // namespace

int DecodeNibble(Column column, int nibble) {
  for (const Rate& r : kRates)
    if (r.nibble == nibble && TextIn(column, r)) return r.code;
  return 0;
}

int EncodeCode(int code) {
  for (const Rate& r : kRates)
    if (r.code == code) return r.nibble;
  return 0;
}

int CodeOfText(Column column, const QString& text) {
  for (const Rate& r : kRates)
    if (TextIn(column, r) && text.compare(QLatin1String(TextIn(column, r)), Qt::CaseInsensitive) == 0) return r.code;
  return 0;
}

QString TextOfCode(Column column, int code) {
  for (const Rate& r : kRates)
    if (r.code == code && TextIn(column, r)) return QString::fromLatin1(TextIn(column, r));
  return {};
}

int OptionIndex(Column column, int code) {
  // Only rows the column lists are counted, so code 7 has index 2 in the status column but 4 in
  // the configuration column.
  int index = 0;
  for (const Rate& r : kRates) {
    if (!TextIn(column, r)) continue;
    if (r.code == code) return index;
    ++index;
  }
  return -1;
}

QString OptionList(Column column) {
  QString list;
  for (const Rate& r : kRates)
    if (TextIn(column, r)) list += QLatin1String(TextIn(column, r)) + QLatin1Char('\n');
  return list;
}

namespace {
int StoredNibble(const uint8_t* block, int output) {
  const int w = output / 4, k = output % 4;
  // Output 5 has w = 1 and k = 1: bytes 2 and 3 form the word, and the shift by 4 picks the high
  // nibble of byte 3.
  const int word = (block[2 * w] << 8) | block[2 * w + 1];
  return (word >> (4 * k)) & 0x0F;
}
}  // namespace

std::map<int, int> ReadRates(Column column, const uint8_t* block) {
  std::map<int, int> rates;
  for (int output = 0; output < kOutputs; ++output) rates[output] = DecodeNibble(column, StoredNibble(block, output));
  return rates;
}

void WriteRates(Column column, const std::map<int, int>& rates, uint8_t* block) {
  for (int w = 0; w < kOutputs / 4; ++w) {
    int word = 0;
    for (int k = 0; k < 4; ++k) {
      const int output = 4 * w + k;
      const int stored = StoredNibble(block, output);
      const auto it = rates.find(output);
      // An output missing from the map counts as code 0.
      const int code = it == rates.end() ? 0 : it->second;
      // In the status column a stored 8 reads as code 0; if the code is still 0, the 8 stays,
      // where EncodeCode(0) would write 0.
      const int nibble = code == DecodeNibble(column, stored) ? stored : EncodeCode(code);
      word |= nibble << (4 * k);
    }
    // The word is replaced only after its four old nibbles have been read.
    block[2 * w] = static_cast<uint8_t>(word >> 8);
    block[2 * w + 1] = static_cast<uint8_t>(word);
  }
}

}  // namespace ssscrates
