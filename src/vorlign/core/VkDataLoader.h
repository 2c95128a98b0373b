#pragma once
// Base of every XML reader and writer: one document the derived loader works
// on directly, and the shared attribute reader (a missing attribute reads as
// an empty text).
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <pugixml.hpp>

class CVkDataLoader {
 public:
  CVkDataLoader();
  virtual ~CVkDataLoader();
  CVkDataLoader(const CVkDataLoader&) = delete;
  CVkDataLoader& operator=(const CVkDataLoader&) = delete;

  // Creates the document. True when it exists afterwards.
  bool Init();
  bool HasDocument() const { return document_ != nullptr; }

  // The attribute's value; empty for a null node, a node without attributes
  // or a missing attribute.
  static std::string GetAttribute(const pugi::xml_node& node, const char* name);
  static std::string GetAttribute(const pugi::xpath_node& node, const char* name);

  // Document operations for the derived loaders (and their users). Each replaces or reads the
  // whole document; failures are logged and answered with false or an empty
  // result, never thrown.
  pugi::xml_document& Document() { return *document_; }
  const pugi::xml_document& Document() const { return *document_; }

  // Parses the file into the document (the old content is dropped). False
  // when the file is missing or not well-formed; the document is then empty.
  bool Load(const std::filesystem::path& path);
  bool LoadXml(std::string_view text);
  // Parses the file with the given options after checking its encoding:
  // UTF-8, or converted from a declared single-byte encoding; any other
  // file is refused (false, the reason in GetParseError()).
  bool LoadConverted(const std::filesystem::path& path, unsigned options);
  // The parser's description of the last failed load ("" after a success).
  const std::string& GetParseError() const { return parseError_; }

  // Writes the document whole (UTF-8, indented with tabs) through a
  // temporary file renamed over the target.
  bool Save(const std::filesystem::path& path) const;
  std::string SaveToString() const;
  // The same with pugixml's format flags (pugi::format_raw: the document's
  // own text nodes only, no indentation added).
  bool Save(const std::filesystem::path& path, unsigned format) const;
  std::string SaveToString(unsigned format) const;
  // A document's bytes as every writer stores them: UTF-8 that any XML 1.0
  // reader accepts, whatever the texts hold (platform::xml::SafeOutput).
  static std::string Serialize(const pugi::xml_document& document, const char* indent, unsigned format);

  // XPath selection from the document or from a node; an invalid expression
  // gives an empty result.
  pugi::xml_node SelectSingleNode(const char* xpath) const;
  pugi::xpath_node_set SelectNodes(const char* xpath) const;
  static pugi::xml_node SelectSingleNode(const pugi::xml_node& from, const char* xpath);
  static pugi::xpath_node_set SelectNodes(const pugi::xml_node& from, const char* xpath);

  // Adds <?xml version="1.0" encoding="UTF-8"?> in front of an empty document.
  void AddDeclaration();

 protected:
  std::unique_ptr<pugi::xml_document> document_;

 private:
  std::string parseError_;
};
