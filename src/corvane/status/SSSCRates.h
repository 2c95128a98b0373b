#pragma once
// The output lock rates of the small-scale I/O boards, once as data: the
// dialog's rate code, the board's 4-bit nibble and the option texts of the
// status page (five) and of the configuration page (nine).
#include <QString>
#include <cstdint>
#include <map>

namespace ssscrates {

enum class Column { Status, Config };

// Decodes a nibble the column lists; any other nibble is code 0.
int DecodeNibble(Column column, int nibble);
// The nibble of a code; code 0 and unlisted codes give 0.
int EncodeCode(int code);
// The code of an option text compared without case; 0 when none matches.
int CodeOfText(Column column, const QString& text);
// The option text of a code, empty when the column does not list it.
QString TextOfCode(Column column, int code);
// The option index of a code in the column's list, -1 when not listed.
int OptionIndex(Column column, int code);
// The newline-separated option list of a rate cell.
QString OptionList(Column column);

// Output 4w + k to the code of nibble k of the big-endian word at 2w, for
// w = 0..7 of the block.
std::map<int, int> ReadRates(Column column, const uint8_t* block);
// Writes the rate words back: an output whose code still decodes from its
// stored nibble keeps that nibble (also nibbles the column does not list);
// an output whose code changed gets the nibble of its new code.
void WriteRates(Column column, const std::map<int, int>& rates, uint8_t* block);

}  // namespace ssscrates
