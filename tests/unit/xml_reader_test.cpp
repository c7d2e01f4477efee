// SPDX-License-Identifier: MIT
#include "platform/xml/xml_reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace vt::test {
namespace {

TEST(XmlReader, GivesTheElementsWithTheirAttributesAndText) {
  // The raw string opens right at the XML declaration because XML allows that declaration only at
  // the very start of a document; a newline before it would make the input malformed.
  const XmlFile file = parseXml(R"(<?xml version="1.0"?>
<!-- a comment -->
<Glabels-templates>
  <Template brand="Avery" part="5160" _description="Address &amp; shipping">
    <Meta category="label"/>Text<![CDATA[ & more]]>
  </Template>
  <Paper-size id="A4"/>
</Glabels-templates>
)",
                                "templates.xml");
  // Stops the test here if parsing failed, since the next line dereferences root; the reader's own
  // reason goes into the failure message.
  ASSERT_TRUE(file.root) << file.problem;
  const XmlElement& root = *file.root;
  EXPECT_EQ(root.name, "Glabels-templates");
  ASSERT_EQ(root.children.size(), 2u) << "the comment and the blanks are no elements";
  const XmlElement& avery = root.children[0];
  EXPECT_EQ(avery.name, "Template");
  // Vector equality also checks order, so attributes must come back in document order, with &amp;
  // already decoded to a plain ampersand.
  EXPECT_EQ(avery.attributes,
            (std::vector<std::pair<std::string, std::string>>{
                {"brand", "Avery"}, {"part", "5160"}, {"_description", "Address & shipping"}}));
  EXPECT_EQ(avery.attribute("part"), "5160");
  // A missing attribute is nullopt, which a caller can tell apart from one that is present but
  // empty.
  EXPECT_EQ(avery.attribute("equiv"), std::nullopt);
  // The element's text is joined across its child and the CDATA section, blanks kept: newline and
  // four spaces before Meta, then "Text", then " & more", then the newline and two spaces before
  // the end tag.
  EXPECT_EQ(avery.text, "\n    Text & more\n  ");
  ASSERT_EQ(avery.children.size(), 1u);
  EXPECT_EQ(avery.children[0].attribute("category"), "label");
  EXPECT_EQ(root.children[1].attribute("id"), "A4");
}

TEST(XmlReader, AMalformedDocumentSaysWhatAndWhere) {
  const XmlFile file = parseXml("<Glabels-templates>\n<Template brand=\"x\"\n", "broken.xml");
  EXPECT_FALSE(file.root);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(file.problem.rfind("not well-formed XML: ", 0), 0u) << file.problem;
  EXPECT_TRUE(file.problem.ends_with(" (line 3)")) << file.problem;
  EXPECT_EQ(file.problem.find('\n'), std::string::npos) << file.problem;
}

// A template file is data: what it names outside itself is not read, and entities it defines
// are not expanded, so a few lines cannot grow into gigabytes.
TEST(XmlReader, ReadsNothingOutsideTheDocumentAndExpandsNoEntityOfIt) {
  // mkdtemp writes the generated name over the X's, so the pattern must be a writable array and
  // not a pointer to a literal.
  char pattern[] = "/tmp/vellotagger-xml.XXXXXX";
  const std::string directory = ::mkdtemp(pattern);
  const std::string secret = directory + "/secret";
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before any case is parsed.
  std::ofstream(secret) << "SECRET";
  const struct {
    const char* name;
    // A std::string, as the first two cases are built at run time from the path of the secret
    // file.
    std::string text;
  } cases[] = {
      {"an external entity",
       "<!DOCTYPE t [<!ENTITY e SYSTEM \"file://" + secret + "\">]><t a=\"x\">&e;</t>"},
      {"an external DTD", "<!DOCTYPE t SYSTEM \"file://" + secret + "\"><t a=\"x\">&e;</t>"},
      {"nested entities",
       "<!DOCTYPE t [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
       "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;"
       "&c;\"><!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">]><t a=\"&e;\">&e;</t>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const XmlFile file = parseXml(c.text, "hostile.xml");
    if (!file.root) continue;  // refused whole: nothing read, nothing grown
    EXPECT_EQ(file.root->text.find("SECRET"), std::string::npos);
    // Full expansion of the nested case would give 100,000 characters: a is 10, and b, c, d and e
    // each repeat the one before ten times. The limit of 100 is crossed long before that.
    EXPECT_LT(file.root->text.size(), 100u);
    ASSERT_EQ(file.root->attributes.size(), 1u);
    // Attribute values are checked apart from the text because the nested case uses its entity in
    // both places.
    EXPECT_LT(file.root->attributes[0].second.size(), 100u);
  }
  std::filesystem::remove_all(directory);
}

// An entity the document declares could grow to any size wherever it is used, so the
// declaration itself refuses the file, before anything refers to it.
TEST(XmlReader, ADocumentThatDeclaresAnEntityIsRefusedAtTheDeclaration) {
  const struct {
    const char* name;
    std::string text;
    // The whole message is compared, with the entity's name and the line of its declaration. The
    // parameter entity case must name p, not the e inside its value, which shows that the refusal
    // comes before %p; is expanded. Declaring amp again is refused too, although XML permits it.
    const char* problem;
  } cases[] = {
      {"an internal entity",
       "<?xml version=\"1.0\"?>\n<!DOCTYPE t [\n<!ENTITY big \"xxxx\">]>\n<t a=\"&big;\">&big;</t>",
       "it declares an entity of its own, 'big' (line 3); only XML's own, as &amp;, are read"},
      {"a parameter entity", "<!DOCTYPE t [<!ENTITY % p \"<!ENTITY e 'x'>\"> %p;]><t>&e;</t>",
       "it declares an entity of its own, 'p' (line 1); only XML's own, as &amp;, are read"},
      {"an external entity", "<!DOCTYPE t [<!ENTITY e SYSTEM \"/etc/passwd\">]><t>&e;</t>",
       "it declares an entity of its own, 'e' (line 1); only XML's own, as &amp;, are read"},
      {"a predefined one declared again", "<!DOCTYPE t [<!ENTITY amp \"&#38;#38;\">]><t>&amp;</t>",
       "it declares an entity of its own, 'amp' (line 1); only XML's own, as &amp;, are read"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const XmlFile file = parseXml(c.text, "declares.xml");
    EXPECT_FALSE(file.root);
    EXPECT_EQ(file.problem, c.problem);
  }
  // A document type of its own without declarations is no fault.
  const XmlFile plain = parseXml("<!DOCTYPE t><t>a &amp; b</t>", "plain.xml");
  ASSERT_TRUE(plain.root) << plain.problem;
  // The predefined &amp; is decoded even though the document type declares nothing.
  EXPECT_EQ(plain.root->text, "a & b");
}

TEST(XmlReader, AFileThatCannotBeReadGivesTheSystemsReason) {
  char pattern[] = "/tmp/vellotagger-xml.XXXXXX";
  const std::string directory = ::mkdtemp(pattern);
  // A FIFO without a writer would wait for ever.
  const std::string fifo = directory + "/paper-sizes.xml";
  // Without the FIFO its case would report a missing file instead, so a failure here ends the
  // test.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const struct {
    std::string path;
    const char* problem;
  } cases[] = {
      {directory + "/missing.xml", "cannot be read: No such file or directory"},
      {directory, "cannot be read: not a regular file"},
      {fifo, "cannot be read: not a regular file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const XmlFile file = readXmlFile(c.path);
    EXPECT_FALSE(file.root);
    EXPECT_EQ(file.problem, c.problem);
  }
  const std::string good = directory + "/good.xml";
  std::ofstream(good) << "<Glabels-paper-sizes/>\n";
  // A readable file in the same directory must succeed, so the refusals above come from the paths
  // themselves and not from the directory.
  ASSERT_TRUE(readXmlFile(good).root);
  EXPECT_EQ(readXmlFile(good).root->name, "Glabels-paper-sizes");
  std::filesystem::remove_all(directory);
}

}  // namespace
}  // namespace vt::test
