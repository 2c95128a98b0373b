/*
 * Exercises an XML loader built on pugixml: parsing from text or file, selecting nodes by XPath,
 * reading attributes and saving. The loader owns one document, and selected nodes are handles into
 * it, so they are used before anything else is loaded. Absent data gives empty results without a
 * message, while an invalid XPath expression is reported to the user. A scripted user interface is
 * put in place where the tests count those reports.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ScriptedUiServices.h"
#include "TestSupport.h"
#include "vorlign/core/VkDataLoader.h"

namespace {

namespace fs = std::filesystem;

// A derived loader as the program's loaders are: it works on the document.
class TestLoader : public CVkDataLoader {
 public:
  using CVkDataLoader::document_;
};

constexpr const char* kSample =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<Root version=\"2\">\n"
    "  <Item Name=\"first\" Empty=\"\"/>\n"
    "  <Item Name=\"second\">text</Item>\n"
    "</Root>\n";

TEST(DataLoader, DocumentExistsAfterConstruction) {
  TestLoader loader;
  EXPECT_TRUE(loader.HasDocument());
  EXPECT_TRUE(loader.Init());
}

TEST(DataLoader, GetAttributeFollowsNodeKinds) {
  vktest::ScriptedUiServices ui;
  vktest::ScopedUiServices scope(ui);
  TestLoader loader;
  ASSERT_TRUE(loader.LoadXml(kSample));
  pugi::xml_node first = loader.SelectSingleNode("/Root/Item[@Name='first']");
  ASSERT_TRUE(first);
  // XPath counts from 1, so this is the second item, the one with a text child.
  pugi::xml_node second = loader.SelectSingleNode("/Root/Item[2]");
  ASSERT_TRUE(second);
  pugi::xml_node comment = loader.Document().child("Root").append_child(pugi::node_comment);
  comment.set_value("note");

  struct Case {
    const char* what;
    pugi::xml_node node;
    const char* name;
    const char* expected;
  };
  // A missing attribute and one with an empty value both give an empty string, so a caller can't
  // tell them apart. The document node has no version of its own: that attribute stands on the
  // declaration and on Root.
  const Case cases[] = {
      {"present", first, "Name", "first"},         {"present with empty value", first, "Empty", ""},
      {"missing", first, "Missing", ""},           {"text node", second.first_child(), "Name", ""},
      {"comment node", comment, "Name", ""},       {"document node", loader.Document(), "version", ""},
      {"null node", pugi::xml_node(), "Name", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CVkDataLoader::GetAttribute(c.node, c.name), c.expected) << c.what;
  }
  // An attribute chosen by XPath is no element.
  pugi::xpath_node attr = loader.SelectNodes("/Root/Item/@Name").first();
  // The XPath result holds an attribute and not an element, which this line makes sure of before
  // it is passed on.
  ASSERT_TRUE(attr.attribute());
  EXPECT_EQ(CVkDataLoader::GetAttribute(attr, "Name"), "");
  // A null name is accepted and gives an empty string as well.
  EXPECT_EQ(CVkDataLoader::GetAttribute(CVkDataLoader::SelectSingleNode(loader.Document(), "/Root"), nullptr), "");
  // Nothing of this is an error worth a report box.
  EXPECT_TRUE(ui.Boxes().empty());
}

TEST(DataLoader, SelectsNodesByXPath) {
  TestLoader loader;
  ASSERT_TRUE(loader.LoadXml(kSample));
  EXPECT_EQ(loader.SelectNodes("/Root/Item").size(), 2u);
  EXPECT_EQ(loader.SelectNodes("//Item[@Name]").size(), 2u);
  pugi::xml_node root = loader.SelectSingleNode("/Root");
  // The path has no leading slash, so it is resolved from the given node and not from the top of
  // the document.
  EXPECT_EQ(CVkDataLoader::SelectNodes(root, "Item").size(), 2u);
  EXPECT_STREQ(CVkDataLoader::SelectSingleNode(root, "Item[2]").child_value(), "text");
  // No match gives an empty handle, which tests as false.
  EXPECT_FALSE(loader.SelectSingleNode("/Root/Nothing"));
}

TEST(DataLoader, InvalidXPathIsReportedAndGivesNothing) {
  vktest::ScriptedUiServices ui;
  vktest::ScopedUiServices scope(ui);
  TestLoader loader;
  ASSERT_TRUE(loader.LoadXml(kSample));
  EXPECT_FALSE(loader.SelectSingleNode("/Root/[["));
  // A malformed expression gives an empty set here and an empty node above, so callers see the
  // same as for no match. Only the report tells the difference.
  EXPECT_EQ(loader.SelectNodes("///").size(), 0u);
  // Each failure went through the catch convention.
  EXPECT_EQ(ui.Boxes().size(), 2u);
}

TEST(DataLoader, SavesAtomicallyAndLoadsBack) {
  vktest::TempDir dir;
  fs::path file = dir / "Table.xml";
  TestLoader writer;
  writer.AddDeclaration();
  writer.AddDeclaration();  // only once
  pugi::xml_node root = writer.Document().append_child("Table");
  for (int i = 1; i <= 3; ++i) {
    pugi::xml_node row = root.append_child("Row");
    row.append_attribute("Id") = i;
    // Holds a two-byte character and the markup characters & and <, which must be escaped on
    // saving and restored on loading.
    row.append_attribute("Name") = ("Name \xC3\xA4 & <" + std::to_string(i) + ">").c_str();
  }
  ASSERT_TRUE(writer.Save(file));
  // Only the target is left in the folder.
  int entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.Path())) ++entries;
  // Any temporary file used while saving must be gone once Save has returned.
  EXPECT_EQ(entries, 1);
  std::string text = vktest::ReadAll(file);
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u) << text;

  TestLoader reader;
  ASSERT_TRUE(reader.Load(file));
  pugi::xpath_node_set rows = reader.SelectNodes("/Table/Row");
  ASSERT_EQ(rows.size(), 3u);
  // The node set counts from 0, unlike XPath itself, so position 2 holds the row with Id 3.
  EXPECT_EQ(CVkDataLoader::GetAttribute(rows[2], "Id"), "3");
  EXPECT_EQ(CVkDataLoader::GetAttribute(rows[0], "Name"), "Name \xC3\xA4 & <1>");
}

TEST(DataLoader, SaveIntoMissingFolderFails) {
  vktest::TempDir dir;
  TestLoader writer;
  writer.Document().append_child("Table");
  // Saving doesn't create folders. It returns false if the target folder is absent.
  EXPECT_FALSE(writer.Save(dir / "missing" / "Table.xml"));
}

TEST(DataLoader, BadFilesLeaveAnEmptyDocument) {
  vktest::TempDir dir;
  TestLoader loader;
  // A good document is loaded first, so that the checks below show that a failed load also clears
  // the old content.
  ASSERT_TRUE(loader.LoadXml(kSample));
  EXPECT_FALSE(loader.Load(dir / "absent.xml"));
  EXPECT_FALSE(loader.GetParseError().empty());
  EXPECT_FALSE(loader.Document().first_child());

  // The closing tag doesn't match the open one. The parser may have built some nodes by then, but
  // none may remain, or a caller could work on half a file.
  vktest::WriteAll(dir / "broken.xml", "<Root><Item></Root>");
  EXPECT_FALSE(loader.Load(dir / "broken.xml"));
  EXPECT_FALSE(loader.Document().first_child());
  EXPECT_TRUE(loader.LoadXml("<Root/>"));
  // A successful load also clears the error text of the failure before it.
  EXPECT_TRUE(loader.GetParseError().empty());
}

}  // namespace
