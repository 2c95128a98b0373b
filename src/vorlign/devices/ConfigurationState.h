#pragma once
// What a system-controller pair knows of its model beyond the model itself:
// the state the controller is known to hold (taken when online update starts
// and after every send the controller read), so that a discard can tell
// whether the model is back to it, and the file that keeps the changes of a
// model replaced while it held some.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

class CSCCommonCfg;

namespace vkconfig {

// The model's sections as the configuration file writes them, each with
// the name a user knows it by.
using SectionImages = std::vector<std::pair<std::string, std::vector<uint8_t>>>;
SectionImages TakeSectionImages(CSCCommonCfg& model);
// The names of the sections that differ between the two (in file order).
std::vector<std::string> DifferingSections(const SectionImages& a, const SectionImages& b);
// "a", "a and b", "a, b and c".
std::string JoinedNames(const std::vector<std::string>& names);

// Writes the whole model as a configuration file into the folder, under a
// name that says what it holds and when ("<what> of <name> <time>.cfg", what
// "Unsent changes" unless said; a number added when taken). The model's
// modified mark and file name stay as they were. The file's path, or empty
// after a failure, with the reason.
std::filesystem::path KeepChanges(CSCCommonCfg& model, const std::filesystem::path& folder, const std::string& name,
                                  std::string& error, const std::string& what = "Unsent changes");

}  // namespace vkconfig
