#pragma once
// Whether a file we wrote is read by an XML 1.0 reader that is not ours:
// libxml2's xmllint when it is installed, else a strict check of the bytes
// (UTF-8, no character XML 1.0 forbids, raw or as a reference).
#include <filesystem>
#include <string>

namespace vktest {

// Empty when the file is well-formed XML 1.0; otherwise the reader's
// complaint.
std::string ConformingXmlError(const std::filesystem::path& file);
// The same for text that would be a file's bytes.
std::string ConformingXmlTextError(const std::string& text);
// Which reader judged: "xmllint" or "strict byte check".
std::string ConformingXmlReader();

}  // namespace vktest
