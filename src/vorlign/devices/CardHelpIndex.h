#pragma once
// The card help index of the workspace: help files by key (a device's BDX
// type, or a Bremt box's type with its type name).
#include <string>

// The help file the index names for the key; empty when the index, the key or
// its value is missing.
std::string LookupCardHelpFile(const std::string& key);
