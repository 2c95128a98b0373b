/*
 * Moves whole XML documents between one owned pugixml document and disk or memory. The load paths
 * pass their parse result through DataLoaderParsed, so a failed parse leaves an empty document and
 * a text in parseError_. Saving runs through Serialize, and the file variant hands the finished
 * bytes to an atomic write. Node handles given out by the selection methods point into the
 * document and become invalid at the next load.
 */
#include "vorlign/core/VkDataLoader.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/Paths.h"
#include "platform/XmlText.h"
#include "vorlign/core/VkException.h"

namespace {

// Loads keep the text of elements exactly; whitespace-only text between
// elements is dropped, as the writers indent.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_declaration;

// Keeps the parser's verdict: the description of a failure (the document
// then emptied), or nothing.
bool DataLoaderParsed(const pugi::xml_parse_result& result, pugi::xml_document& doc, std::string& error) {
  if (!result) {
    error = result.description();
    // pugixml keeps the nodes it built before the error, so without the reset a failed load would
    // leave a partial tree to be read.
    doc.reset();
    return false;
  }
  error.clear();
  return true;
}

// Why a file cannot be opened for reading, in the system's words (the
// parser says "File was not found" for any of them); empty when it opens.
std::string OpenFailure(const std::filesystem::path& path) {
  // Cleared so that an error left by an earlier call is not reported as the reason; if fopen fails
  // without setting it, ENOENT stands in.
  errno = 0;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return std::strerror(errno != 0 ? errno : ENOENT);
  std::fclose(file);
  return std::string();
}

}  // namespace

CVkDataLoader::CVkDataLoader() {
  VK_TRY
    Init();
  VK_CATCH_VOID("CVkDataLoader::CVkDataLoader()")
}

CVkDataLoader::~CVkDataLoader() {
  VK_TRY
    document_.reset();
  VK_CATCH_VOID("CVkDataLoader::~CVkDataLoader()")
}

bool CVkDataLoader::Init() {
  VK_TRY
    if (!document_) document_ = std::make_unique<pugi::xml_document>();
    return document_ != nullptr;
  VK_CATCH_RETURN("CVkDataLoader::Init()", false)
}

std::string CVkDataLoader::GetAttribute(const pugi::xml_node& node, const char* name) {
  VK_TRY
    if (!node || name == nullptr) return std::string();
    // Elements answer from their attributes; other nodes from their attribute
    // map, which only the XML declaration has.
    pugi::xml_attribute attr = node.attribute(name);
    return attr ? std::string(attr.value()) : std::string();
  VK_CATCH_RETURN("CVkDataLoader::GetAttribute()", std::string())
}

std::string CVkDataLoader::GetAttribute(const pugi::xpath_node& node, const char* name) {
  // An attribute selected by XPath is not an element and has no attributes.
  if (node.attribute()) return std::string();
  return GetAttribute(node.node(), name);
}

bool CVkDataLoader::Load(const std::filesystem::path& path) {
  VK_TRY
    if (!document_) return false;
    const pugi::xml_parse_result result = document_->load_file(path.c_str(), kParseOptions);
    if (DataLoaderParsed(result, *document_, parseError_)) return true;
    // These two statuses concern access to the file, where the system's reason says more. For
    // malformed XML the parser's description stays.
    if (result.status == pugi::status_file_not_found || result.status == pugi::status_io_error) {
      const std::string why = OpenFailure(path);
      // An empty answer means the file does open, for example when reading it failed later, and
      // then the parser's text is kept.
      if (!why.empty()) parseError_ = why;
    }
    return false;
  VK_CATCH_RETURN("CVkDataLoader::Load()", false)
}

bool CVkDataLoader::LoadXml(std::string_view text) {
  VK_TRY
    if (!document_) return false;
    return DataLoaderParsed(document_->load_buffer(text.data(), text.size(), kParseOptions), *document_, parseError_);
  VK_CATCH_RETURN("CVkDataLoader::LoadXml()", false)
}

bool CVkDataLoader::LoadConverted(const std::filesystem::path& path, unsigned options) {
  VK_TRY
    if (!document_) return false;
    // Emptied before anything can fail, because the early returns below never reach the parser and
    // would leave the previous content in place.
    document_->reset();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      parseError_ = OpenFailure(path);
      if (parseError_.empty()) parseError_ = "cannot open the file";
      return false;
    }
    // The parentheses around the first argument keep this from being parsed as a function
    // declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string utf8;
    bool passThrough = false;
    if (!platform::xml::InputToUtf8(bytes, utf8, passThrough, parseError_)) return false;
    // Converted bytes may still carry a declaration naming their old encoding, so UTF-8 is forced
    // for them. Bytes passed through unchanged are left to pugixml's own detection.
    return DataLoaderParsed(document_->load_buffer(utf8.data(), utf8.size(), options,
                                                   passThrough ? pugi::encoding_auto : pugi::encoding_utf8),
                            *document_, parseError_);
  VK_CATCH_RETURN("CVkDataLoader::LoadConverted()", false)
}

std::string CVkDataLoader::Serialize(const pugi::xml_document& document, const char* indent, unsigned format) {
  std::ostringstream out;
  // When the document has no declaration node, save writes one with the version alone unless the
  // format flags suppress it.
  document.save(out, indent, format, pugi::encoding_utf8);
  return platform::xml::SafeOutput(out.str());
}

std::string CVkDataLoader::SaveToString() const { return SaveToString(pugi::format_default); }

std::string CVkDataLoader::SaveToString(unsigned format) const {
  VK_TRY
    if (!document_) return std::string();
    return Serialize(*document_, "\t", format);
  VK_CATCH_RETURN("CVkDataLoader::SaveToString()", std::string())
}

bool CVkDataLoader::Save(const std::filesystem::path& path) const { return Save(path, pugi::format_default); }

bool CVkDataLoader::Save(const std::filesystem::path& path, unsigned format) const {
  VK_TRY
    if (!document_) return false;
    return platform::WriteFileAtomic(path, SaveToString(format));
  VK_CATCH_RETURN("CVkDataLoader::Save()", false)
}

pugi::xml_node CVkDataLoader::SelectSingleNode(const pugi::xml_node& from, const char* xpath) {
  VK_TRY
    if (!from || xpath == nullptr) return pugi::xml_node();
    // An invalid expression makes pugixml throw, which the catch below turns into a null node. An
    // expression that selects an attribute also gives a null node, because node() answers only for
    // elements and other nodes.
    return from.select_node(xpath).node();
  VK_CATCH_RETURN("CVkDataLoader::SelectSingleNode()", pugi::xml_node())
}

pugi::xpath_node_set CVkDataLoader::SelectNodes(const pugi::xml_node& from, const char* xpath) {
  VK_TRY
    if (!from || xpath == nullptr) return pugi::xpath_node_set();
    return from.select_nodes(xpath);
  VK_CATCH_RETURN("CVkDataLoader::SelectNodes()", pugi::xpath_node_set())
}

// The result belongs to document_ and must not be used after the next load or reset.
pugi::xml_node CVkDataLoader::SelectSingleNode(const char* xpath) const {
  if (!document_) return pugi::xml_node();
  return SelectSingleNode(*document_, xpath);
}

pugi::xpath_node_set CVkDataLoader::SelectNodes(const char* xpath) const {
  if (!document_) return pugi::xpath_node_set();
  return SelectNodes(*document_, xpath);
}

void CVkDataLoader::AddDeclaration() {
  VK_TRY
    if (!document_) return;
    // Makes repeated calls harmless. Loaded documents are covered too, as kParseOptions keeps
    // their declaration as a node.
    if (document_->first_child().type() == pugi::node_declaration) return;
    // Prepended because XML allows the declaration only at the very start of the document.
    pugi::xml_node decl = document_->prepend_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
  VK_CATCH_VOID("CVkDataLoader::AddDeclaration()")
}
