// The reply tree's lookups and exact write-back, and the oxygen coefficients
// read from a calibration element.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/config/SensorKinds.h"
#include "platform/testing/Sandbox.h"
#include "terminal/link/PortalkArchive.h"
#include "terminal/link/TerminalUtilities.h"
#include "terminal/link/XMLNode.h"

namespace {

using namespace TWTerminal;

// Appends one character at a time, so zero bytes are kept. The caller owns the node until it is
// added to an element.
CXMLTextNode* Text(const std::string& text) {
  auto* node = new CXMLTextNode;
  for (char c : text) node->Append(c);
  return node;
}

// <name>text</name> under `parent`.
CXMLElement* AddLeaf(CXMLElement& parent, const char* name, const std::string& text) {
  // The constructor only tells the leaf who its parent is; AddChild puts it among the parent's
  // children. Both are needed for lookups downwards and GetParentElement upwards.
  auto* leaf = new CXMLElement(&parent, name);
  leaf->AddChild(Text(text));
  parent.AddChild(leaf);
  return leaf;
}

// What a node writes, as the archive's file holds it.
std::string Written(CXMLNode& node, int* result = nullptr) {
  // The same file is used at each call, and CreateInitial starts it anew, so a result holds only
  // the latest node.
  const std::string path = (tw::testing::SandboxDir() / "tree.xml").string();
  CPortalkArchive archive;
  archive.SetFullPath(path.c_str(), static_cast<int>(path.size() + 1));
  DWORD error = 0;
  EXPECT_TRUE(archive.CreateInitial(&error));
  const int r = node.WriteXML(archive);
  // Taken before the flush, so it is the answer of WriteXML alone.
  if (result) *result = r;
  archive.FlushBuffer();
  archive.Close();
  return tw::testing::ReadFile(path);
}

TEST(ReplyTree, ElementsAreFoundByNameAndPath) {
  CXMLElement root(nullptr, "HardwareData");
  CXMLElement* first = AddLeaf(root, "a", "1");
  root.AddChild(Text("\r\n"));
  AddLeaf(root, "a", "2");
  auto* inner = new CXMLElement(first, "b");
  first->AddChild(inner);
  AddLeaf(*inner, "c", "deep");
  // On an element, "" and "/" mean the element itself, but a slash before a name finds nothing.
  EXPECT_EQ(root.GetChildByXmlPath(""), &root);
  EXPECT_EQ(root.GetChildByXmlPath("/"), &root);
  EXPECT_EQ(root.GetChildByXmlPath("a/"), first);
  EXPECT_EQ(root.GetChildByXmlPath("a"), first) << "the first of two, the text between not counting";
  EXPECT_EQ(root.GetChildByXmlPath("/a"), nullptr);
  // The path goes through the first "a", the one that holds "b"; the second has only text.
  EXPECT_EQ(root.GetChildByXmlPath("a/b/c")->GetName(), "c");
  EXPECT_EQ(root.GetChildByXmlPath("a/x"), nullptr);
  EXPECT_EQ(root.GetChildByName("A"), nullptr) << "names are compared with their case";
  EXPECT_EQ(inner->GetParentElement(), first);
  EXPECT_EQ(root.GetChild(1)->GetType(), XML_NODE_TEXT);
}

TEST(ReplyTree, NodesAreWrittenBackExactlyAsTheyCame) {
  // An element without children is written in the short form with "/>"; a single text node, even a
  // bare line end, brings the closing tag.
  CXMLElement empty(nullptr, "Executed");
  empty.AddAttribute(new CXMLAttribute("x", "1", '"'));
  empty.AddAttribute(new CXMLAttribute("y", "2", '\''));
  EXPECT_EQ(Written(empty), "<Executed x=\"1\" y='2'/>");
  CXMLElement lines(nullptr, "Data");
  lines.AddChild(Text("\r\n"));
  EXPECT_EQ(Written(lines), "<Data>\r\n</Data>");
  CXMLCDataNode cdata;
  EXPECT_EQ(Written(cdata), "<![CDATA[]]>");
  CXMLElement nested(nullptr, "Headers");
  auto* header = new CXMLElement(&nested, "CastHeader");
  auto* content = new CXMLCDataNode;
  for (char c : std::string("a&<b>")) content->Append(c);
  header->AddChild(content);
  nested.AddChild(header);
  // A control byte, 0xFF and '<' go out as they are. Nothing is escaped, in text as in CDATA.
  AddLeaf(nested, "T", "\x01\xFF<");
  int result = 0;
  EXPECT_EQ(Written(nested, &result), "<Headers><CastHeader><![CDATA[a&<b>]]></CastHeader><T>\x01\xFF<</T></Headers>");
  EXPECT_NE(result, 0);
}

TEST(ReplyTree, AFailedWriteStopsTheWriteWithZero) {
  CXMLElement element(nullptr, "Data");
  // FlushBuffer is not called, so the failure can show only if the text is long enough for the
  // archive to write during WriteXML.
  AddLeaf(element, "T", std::string(5000, 'x'));
  CPortalkArchive archive;
  // The device can be opened, but every write to it fails for lack of space. The size 10 is nine
  // characters and the closing zero.
  archive.SetFullPath("/dev/full", 10);
  DWORD error = 0;
  ASSERT_TRUE(archive.CreateInitial(&error));
  EXPECT_EQ(element.WriteXML(archive), 0);
}

TEST(ReplyTree, TextNodesGiveTheirCharactersWhole) {
  // The length is given because the string would otherwise end at the zero byte, after "ab".
  std::unique_ptr<CXMLTextNode> text(Text(std::string("ab\0c", 4)));
  EXPECT_EQ(text->GetLength(), 4);
  EXPECT_EQ(text->GetAt(3), 'c');
  EXPECT_EQ(text->ToCString(2), "ab");
  // A count beyond the end gives the whole text, its zero byte included.
  EXPECT_EQ(text->ToCString(10).GetLength(), 4);
}

TEST(OxygenCoefficients, AreReadByNameAndCompleteOnlyWithEveryRequiredOne) {
  CXMLElement calibration(nullptr, "Calibration");
  AddLeaf(calibration, "SerialNum", "431234");
  AddLeaf(calibration, "CalDate", "05-Mar-24");
  const char* names[] = {"FOffset", "SOC", "Tau20", "A", "B", "C", "E", "D1", "D2", "H1", "H2"};
  // Each value tells its place in the list: FOffset, the first, gets 1.5e-1 = 0.15, and H2, the
  // eleventh, gets 11.5e-1 = 1.15.
  for (int i = 0; i < 11; ++i) AddLeaf(calibration, names[i], std::to_string(i + 1) + ".5e-1");
  AddLeaf(calibration, "Unknown", "9");
  // A coefficient needs a single text node. With two, H3 is not read and stays 0.0, which makes
  // the set incomplete.
  auto* twoTexts = new CXMLElement(&calibration, "H3");
  twoTexts->AddChild(Text("1"));
  twoTexts->AddChild(Text("2"));
  calibration.AddChild(twoTexts);
  COxTWL_F_Sensor sensor;
  EXPECT_EQ(ParseOxygenCoefficients(nullptr, &calibration), 0);
  // 0 means incomplete, not untouched: the coefficients that could be read are already in the
  // sensor, as the checks below show.
  EXPECT_EQ(ParseOxygenCoefficients(&sensor, &calibration), 0) << "an H3 with two texts is not one";
  EXPECT_EQ(sensor.m_bUse2007Equation, 1);
  EXPECT_STREQ(sensor.GetSerialNum(), "431234");
  EXPECT_STREQ(sensor.GetCalDate(), "05-Mar-24");
  EXPECT_DOUBLE_EQ(sensor.FOffset, 0.15);
  EXPECT_DOUBLE_EQ(sensor.Soc, 0.25);
  EXPECT_DOUBLE_EQ(sensor.Tau20, 0.35);
  EXPECT_DOUBLE_EQ(sensor.H2, 1.15);
  EXPECT_DOUBLE_EQ(sensor.H3, 0.0);
  // The broken H3 is still in front of this one, and reading goes on past it to the good value.
  AddLeaf(calibration, "H3", "-0.33");
  EXPECT_EQ(ParseOxygenCoefficients(&sensor, &calibration), 1);
  EXPECT_DOUBLE_EQ(sensor.H3, -0.33);
  CXMLElement withoutOptional(nullptr, "Calibration");
  // The eleven names are the required ones; the unknown element in the set above did no harm
  // either.
  for (const char* name : {"FOffset", "SOC", "A", "B", "C", "E", "D1", "D2", "H1", "H2", "H3"})
    AddLeaf(withoutOptional, name, "1");
  COxTWL_F_Sensor other;
  EXPECT_EQ(ParseOxygenCoefficients(&other, &withoutOptional), 1) << "Tau20, SerialNum and CalDate may be missing";
}

}  // namespace
