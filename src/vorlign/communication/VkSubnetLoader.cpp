/*
 * Turns the subnet settings into XML text and back through pugixml. Loading runs the base class's
 * Init and Load, then reads elements by name into the caller's variables; saving builds the entire
 * text with FormatSubnet and hands it to one file write. Both paths report failure as false.
 */
#include "vorlign/communication/VkSubnetLoader.h"

#include <sstream>

#include "platform/Paths.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/VkDataLoader.h"
#include "vorlign/core/VkException.h"

namespace NetworkCfg {

namespace {

// The document is serialized with format_raw, which adds no line breaks or indentation, so these
// text nodes supply them and must be appended between the elements in output order.
void AppendWhitespace(pugi::xml_node parent, const char* text) {
  parent.append_child(pugi::node_pcdata).set_value(text);
}

}  // namespace

bool CVkSubnetLoader::LoadSubnet(const std::filesystem::path& path, std::string& localAddress, SubnetMap& subnets,
                                 bool& multicast) {
  VK_TRY
    if (!Init()) return false;
    if (!Load(path)) {
      CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "CVkSubnetLoader::LoadSubnet: Failed to load xml file: [%s]",
                                        path.string().c_str());
      return false;
    }
    pugi::xml_node root = Document().child("NetWorkCfg");
    if (!root) return true;
    if (pugi::xml_node local = root.child("LocalAddr")) localAddress = local.text().get();
    if (pugi::xml_node list = root.child("SubnetList")) {
      for (pugi::xml_node subnet : list.children("Subnet")) {
        // Only the exact text "false" deselects; "False" or "0" loads as selected. The Multicast
        // flag is read by the same rule.
        bool selected = GetAttribute(subnet, "select") != "false";
        subnets.emplace(GetAttribute(subnet, "subnet"), selected);
      }
    }
    if (pugi::xml_node m = root.child("Multicast")) multicast = std::string(m.text().get()) != "false";
    return true;
  VK_CATCH_RETURN("CVkSubnetLoader::LoadSubnet()", false)
}

std::string CVkSubnetLoader::FormatSubnet(const std::string& localAddress, const SubnetMap& subnets, bool multicast) {
  pugi::xml_document doc;
  pugi::xml_node root = doc.append_child("NetWorkCfg");
  AppendWhitespace(root, "\n\t\t");
  root.append_child("LocalAddr").text().set(localAddress.c_str());
  AppendWhitespace(root, "\n\t\t");
  pugi::xml_node list = root.append_child("SubnetList");
  for (const auto& [entry, selected] : subnets) {
    AppendWhitespace(list, "\n\t\t\t\t");
    pugi::xml_node subnet = list.append_child("Subnet");
    subnet.append_attribute("subnet") = entry.c_str();
    subnet.append_attribute("select") = selected ? "true" : "false";
  }
  // Puts the closing SubnetList tag on its own line; with no subnets the element still holds this
  // one whitespace node.
  AppendWhitespace(list, "\n\t\t");
  AppendWhitespace(root, "\n\t\t");
  root.append_child("Multicast").text().set(multicast ? "true" : "false");
  AppendWhitespace(root, "\n");
  return CVkDataLoader::Serialize(doc, "", pugi::format_raw | pugi::format_no_declaration);
}

// FormatSubnet finishes before the write starts, so a failure while building the text leaves the
// file untouched.
bool CVkSubnetLoader::SaveSubnet(const std::filesystem::path& path, const std::string& localAddress,
                                 const SubnetMap& subnets, bool multicast) {
  VK_TRY
    return platform::WriteFileAtomic(path, FormatSubnet(localAddress, subnets, multicast));
  VK_CATCH_RETURN("CVkSubnetLoader::SaveSubnet()", false)
}

}  // namespace NetworkCfg
