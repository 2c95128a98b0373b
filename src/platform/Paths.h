#pragma once
// Folders of the program and its data, and whole-file writes.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Folder of the running executable (/proc/self/exe).
std::filesystem::path ProgramFolder();
// File name of the running executable, without folder.
std::string ProgramFileName();

// $XDG_DATA_HOME/Kova/Vorlign (default ~/.local/share/Kova/Vorlign); empty
// when neither XDG_DATA_HOME nor HOME is set.
std::filesystem::path DataFolder();
// Where saved settings and scratchpads go: "SavedConfigs" in the data
// folder, or in the program folder when there is no data folder.
std::filesystem::path SavedConfigsFolder();
// $XDG_CONFIG_HOME (default ~/.config); empty when neither is set.
std::filesystem::path ConfigHome();
// $XDG_RUNTIME_DIR, else the temporary folder.
std::filesystem::path RuntimeFolder();

// Writes the whole file through an AtomicFile, so a crash never leaves half a
// file and a failure keeps the old one. False on failure.
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes);

// Reads a whole file. False when it cannot be read.
bool ReadFile(const std::filesystem::path& path, std::string& out);

// The user's login name.
std::string UserName();

}  // namespace platform
