#pragma once
// The texts panes, dialogs and device descriptions show for device type
// codes, P2 entity classes, entity sub types and I/O board types. Constant
// tables, read from any thread.
#include <cstdint>
#include <string_view>

// Device type code → "Frame", "System Controller", ...; "Unknown" otherwise.
std::string_view EntityTypeDescription(int64_t deviceType);
// P2 entity class → "Matrix", "Controller", ...; "Unknown" otherwise.
std::string_view EntityClassDescription(int64_t entityClass);
// P2 entity class and sub type → the model name; "Unknown" otherwise.
std::string_view EntitySubTypeDescription(int64_t entityClass, int64_t subType);
// I/O board entity type → the board name; "Unknown" otherwise.
std::string_view BoardEntityTypeDescription(int64_t boardType);
