// The writer's output, byte for byte.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "libs/xml/TWLXML.h"
#include "libs/xml/tests/TestRecord.h"
#include "platform/os/DebugOutput.h"
#include "platform/testing/Sandbox.h"

using namespace TWLXML;
using xmltest::kDeclaration;
using xmltest::Record;
using xmltest::Writing;

namespace {

// The expected files, byte for byte, beside the tests.
std::string Golden(const std::string& name) {
  // TW_TEST_SOURCE_DIR is a string macro that must be defined for the build of this test.
  return tw::testing::ReadFile(std::string(TW_TEST_SOURCE_DIR) + "/golden/" + name);
}

// Both values are attributes, so a Point makes a single self-closed element. `y` is tried only
// when `x` was written.
struct Point : IDocObj {
  int x = 0;
  double y = 0;
  LONG WriteXML(COutputNode* node) override {
    LONG r = node->PutIntAttribute("x", x);
    return r ? r : node->PutDoubleAttribute("y", y);
  }
  LONG ReadXML(CInputNode* node) override {
    LONG r = node->GetIntAttribute("x", &x);
    return r ? r : node->GetDoubleAttribute("y", &y);
  }
};

}  // namespace

TEST(XmlWriter, EmptyRootIsDeclarationAndSelfClosedRoot) {
  // Starting at 1 proves that the zeros checked below came from the calls.
  LONG append = 1, close = 1;
  EXPECT_EQ(xmltest::WriteFile("a.xml", "Root", Record{}, &append, &close), kDeclaration + "<Root />\r\n");
  EXPECT_EQ(append, 0);
  EXPECT_EQ(close, 0);
}

TEST(XmlWriter, NestedDocumentGolden) {
  Point p1, p2;
  p1.x = 1, p1.y = 0.5;
  p2.x = -2, p2.y = 12.5;
  Record settings = Writing([&](COutputNode* root) {
    // The three attributes have to come before Title, which finishes the root's start tag. The
    // value holds all five characters that have an entity.
    root->PutStringAttribute("name", "Cast <1> & \"two\" 'three'");
    root->PutIntAttribute("count", 42);
    root->PutDoubleAttribute("scale", 1.25);
    root->PutElementWithText("Title", "Deck & sensor");
    // 7 is the element's number and 2 the value of its index attribute.
    root->PutElementWithInt("Count", 7, 2, "index");
    root->PutElementWithDouble("Value", 12.5, nullptr, -1, "index");
    // By printf's rules %8.3f makes 3.142 of the value, padded with spaces to eight characters. A
    // null format, as in the line above, picks the writer's own exponent form.
    root->PutElementWithDouble("Fixed", 3.14159, "%8.3f", -1, "index");
    root->PutComment("a comment");
    root->WriteChildObject("Point", &p1, 0, "index");
    root->WriteChildObject("Point", &p2, 1, "index");
    root->OpenChild("Group", -1, "index");
    // From here until the matching CloseChild, calls on `root` write into Group.
    root->PutStringAttribute("kind", "outer");
    root->PutChildWithIntAttribute("Port", 3, "value");
    root->PutChildWithDoubleAttribute("Lat", -45.5, "value");
    root->PutChildWithStringAttribute("Label", "a\nb", "value");
    root->OpenChild("Inner", -1, "index");
    root->PutElementWithText("Deep", "x");
    // Ends Inner; the second call ends Group. Elements close innermost first.
    root->CloseChild();
    root->CloseChild();
    return LONG{0};
  });
  EXPECT_EQ(xmltest::WriteFile("s.xml", "Settings", settings), Golden("settings.xml"));
}

TEST(XmlWriter, ElementTextKeepsLineFeedAsCrLfAndZeroDoubleHasThreeDigitExponent) {
  Record r = Writing([](COutputNode* root) {
    root->PutElementWithText("Text", "a\nb");
    return root->PutElementWithDouble("Zero", 0.0, nullptr, -1, "index");
  });
  // The line feed becomes CR LF inside the text, while the default double format gives three
  // exponent digits where C's printf commonly gives two.
  EXPECT_EQ(xmltest::WriteFile("t.xml", "R", r),
            kDeclaration + "<R >\r\n  <Text>a\r\nb</Text>\r\n  <Zero>0.00000e+000</Zero>\r\n</R>\r\n");
}

TEST(XmlWriter, OpenChildWithIndexThenCloseGivesOneLine) {
  Record r = Writing([](COutputNode* root) {
    EXPECT_EQ(root->OpenChild("A", 3, "index"), 0);
    EXPECT_TRUE(root->IsChildOpen());
    EXPECT_EQ(root->CloseChild(), 0);
    EXPECT_FALSE(root->IsChildOpen());
    return LONG{0};
  });
  // Nothing was put inside A, so its start tag is still unfinished when it is closed and can end
  // as a self-closed one.
  EXPECT_EQ(xmltest::WriteFile("o.xml", "R", r), kDeclaration + "<R >\r\n  <A index=\"3\" />\r\n</R>\r\n");
}

TEST(XmlWriter, AttributeAfterCommentFailsWithErrorCommentAndClosesFile) {
  LONG attribute = 0, close = 0;
  Record r = Writing([&](COutputNode* root) {
    root->PutComment("note");
    // The comment has already finished the start tag of R, so there is no place left for an
    // attribute.
    attribute = root->PutStringAttribute("late", "1");
    EXPECT_NE(root->HasError(), 0);
    // Everything after the error is lost.
    root->PutElementWithText("After", "x");
    return attribute;
  });
  std::string file = xmltest::WriteFile("e.xml", "R", r, nullptr, &close);
  EXPECT_EQ(attribute, XML_E_FAIL);
  EXPECT_EQ(close, XML_E_FAIL);
  // The error closes the file at once: "After" is missing, and so is the end tag of R. A document
  // that failed is therefore not well-formed, and loading it would fail too.
  EXPECT_EQ(file, kDeclaration + "<R >\r\n  <!-- note -->\r\n<!-- ERROR: CRawOutputNode::PutStringAttribute - late-->\r\n");
}

TEST(XmlWriter, FirstErrorIsToldToTheDebuggerOutputCutTo255Characters) {
  const std::string longName = "1" + std::string(299, 'n');
  // Has to exist before the writers run, as it collects the texts they send.
  tw::os::DebugOutputCapture capture;
  xmltest::WriteFile("d1.xml", "R", Writing([](COutputNode* root) {
                       root->PutComment("note");
                       root->PutStringAttribute("late", "1");
                       root->PutStringAttribute("later", "2");  // in error already: told once
                       return LONG{0};
                     }));
  xmltest::WriteFile("d2.xml", "R", Writing([&](COutputNode* root) {
                       return root->OpenChild(longName.c_str(), -1, "index");
                     }));
  const std::vector<std::string> texts = capture.Texts();
  // One text for each document in error, although the first document had two failing calls.
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0], "Error: CRawOutputNode::PutStringAttribute - late\n");
  // The name alone has 300 characters, so the cut falls inside it and the line feed that ends the
  // shorter message is gone.
  EXPECT_EQ(texts[1], ("Error: CRawOutputNode::CRawOutputNode - bad name - " + longName).substr(0, 255));
}

TEST(XmlWriter, ErrorCommentsOfEachKind) {
  struct Case {
    const char* what;
    std::function<void(COutputNode*)> act;
    std::string tail;
  };
  // The tail shows how far the output had come. A call that makes an element finishes the start
  // tag first, leaving "<R >" and a new line before the error comment; a failed attribute leaves
  // the comment inside the unfinished tag.
  const Case cases[] = {
      {"bad child name", [](COutputNode* n) { n->OpenChild("1st", -1, "index"); },
       "<R >\r\n<!-- ERROR: CRawOutputNode::CRawOutputNode - bad name - 1st-->\r\n"},
      {"bad text element name", [](COutputNode* n) { n->PutElementWithText("a.b", "x", -1, "index"); },
       "<R >\r\n<!-- ERROR: CRawOutputNode::PutElementWithText - bad name - a.b-->\r\n"},
      {"bad attribute name", [](COutputNode* n) { n->PutStringAttribute("a-b", "x"); },
       "<R <!-- ERROR: CRawOutputNode::PutStringAttribute - a-b-->\r\n"},
      {"value over 255", [](COutputNode* n) { n->PutStringAttribute("v", std::string(256, 'x').c_str()); },
       "<R <!-- ERROR: CRawOutputNode::PutStringAttribute - v-->\r\n"},
      {"same attribute twice",
       [](COutputNode* n) {
         n->PutIntAttribute("v", 1);
         // The first v="1" stays in the file and the repeat is refused. The message names
         // PutStringAttribute, although the caller used PutIntAttribute.
         n->PutIntAttribute("v", 2);
       },
       "<R v=\"1\" <!-- ERROR: CRawOutputNode::PutStringAttribute - v-->\r\n"},
      {"index attribute that is no name",
       [](COutputNode* n) { n->PutElementWithInt("N", 1, 0, "my index"); },
       "<R >\r\n<!-- ERROR: CRawOutputNode::PutElementWithText - bad name - my index-->\r\n"},
      // The detail may not make the comment ill-formed.
      {"hyphens in the detail", [](COutputNode* n) { n->OpenChild("x--y-", -1, "index"); },
       "<R >\r\n<!-- ERROR: CRawOutputNode::CRawOutputNode - bad name - x- -y- -->\r\n"},
  };
  for (const Case& c : cases) {
    LONG close = 0;
    // The record returns 0 whatever happened, so the failure has to show in Close's result.
    std::string file = xmltest::WriteFile("err.xml", "R", Writing([&](COutputNode* n) {
                                            c.act(n);
                                            return LONG{0};
                                          }),
                                          nullptr, &close);
    EXPECT_EQ(file, kDeclaration + c.tail) << c.what;
    EXPECT_EQ(close, XML_E_FAIL) << c.what;
  }
}

TEST(XmlWriter, ChildWithBadNameIsHandedOutInError) {
  Record r = Writing([](COutputNode* root) {
    COutputNode* child = nullptr;
    // PutChild returns 0 even for a bad name and still hands out a node. The caller learns of the
    // error from the child's HasError or from the child's next call.
    EXPECT_EQ(root->PutChild("9", &child, -1, "index"), 0);
    EXPECT_NE(child, nullptr);
    EXPECT_NE(child->HasError(), 0);
    EXPECT_EQ(child->PutIntAttribute("a", 1), XML_E_FAIL);
    // The error is held by the child; the root's own flag stays 0.
    EXPECT_EQ(root->HasError(), 0);
    return LONG{0};
  });
  xmltest::WriteFile("c.xml", "R", r);
}

TEST(XmlWriter, TwoChildObjectsInARowAreSiblings) {
  Point a, b;
  Record r = Writing([&](COutputNode* root) {
    // WriteChildObject ends its element before it returns, so the second P cannot land inside the
    // first. Index -1 leaves the index attribute out.
    root->WriteChildObject("P", &a, -1, "index");
    return root->WriteChildObject("P", &b, -1, "index");
  });
  EXPECT_EQ(xmltest::WriteFile("p.xml", "R", r),
            kDeclaration + "<R >\r\n  <P x=\"0\" y=\"0.000000\" />\r\n  <P x=\"0\" y=\"0.000000\" />\r\n</R>\r\n");
}

TEST(XmlWriter, CloseResults) {
  CWriteDoc* never = CDocFactory::CreateWriteDoc(0);
  // Closing a document that was never opened is reported as a failure, and deleting it afterwards
  // is still allowed.
  EXPECT_EQ(never->Close(), XML_E_FAIL);
  delete never;

  CWriteDoc* doc = CDocFactory::CreateWriteDoc(0);
  ASSERT_EQ(doc->Open("c.xml"), 0);
  // One file at a time: the second Open is refused and the first file goes on unharmed, as its
  // bytes below show.
  EXPECT_EQ(doc->Open("d.xml"), XML_E_FAIL);
  Record r;
  EXPECT_EQ(doc->AppendRootNode("R", &r), 0);
  // A document has a single root, even though R is complete by now.
  EXPECT_EQ(doc->AppendRootNode("S", &r), XML_E_FAIL);
  EXPECT_EQ(doc->Close(), 0);
  // The first Close used up the open file, so the second has nothing to end.
  EXPECT_EQ(doc->Close(), XML_E_FAIL);
  delete doc;
  EXPECT_EQ(tw::testing::ReadFile("c.xml"), kDeclaration + "<R />\r\n");
  EXPECT_EQ(CDocFactory::CreateWriteDoc(1), nullptr);
}

// Once an error has closed the file nothing more is kept, and no element
// of the document may report a write as done.
TEST(XmlWriter, EveryCallFailsOnceTheDocumentIsInError) {
  Record inner;
  Record r = Writing([&](COutputNode* root) {
    // The result is 0 although the name is bad, and HasError on the root says nothing either. The
    // list below shows that later calls do fail, because the document as a whole is in error.
    EXPECT_EQ(root->OpenChild("1st", -1, "index"), 0);  // the child is in error, not the root
    EXPECT_EQ(root->HasError(), 0);
    // The elements of a braced list are evaluated from left to right, so these calls run in the
    // order written. CloseChild comes first and the others are aimed at the root itself.
    const LONG results[] = {
        root->CloseChild(),
        root->PutComment("c"),
        root->PutElementWithText("T", "x", -1, "index"),
        root->PutElementWithInt("N", 1, -1, "index"),
        root->PutChildWithIntAttribute("P", 1, "value"),
        root->OpenChild("Ok", -1, "index"),
        root->WriteChildObject("Ok", &inner, -1, "index"),
    };
    for (LONG result : results) EXPECT_EQ(result, XML_E_FAIL);
    return LONG{0};
  });
  // The file ends with the error comment; none of the seven calls added a byte.
  EXPECT_EQ(xmltest::WriteFile("dead.xml", "R", r),
            kDeclaration + "<R >\r\n<!-- ERROR: CRawOutputNode::CRawOutputNode - bad name - 1st-->\r\n");
}

TEST(XmlWriter, RootNeedsAnOpenFile) {
  // Set if the record is asked to write itself, which must not happen without a root to write on.
  bool written = false;
  Record r = Writing([&](COutputNode*) {
    written = true;
    return LONG{0};
  });
  std::unique_ptr<CWriteDoc> never(CDocFactory::CreateWriteDoc(0));
  EXPECT_EQ(never->AppendRootNode("R", &r), XML_E_FAIL);
  std::unique_ptr<CWriteDoc> full(CDocFactory::CreateWriteDoc(0));
  // On Linux /dev/full can be opened but refuses every write for lack of space. Open must
  // therefore notice a failed write, not just a failed creation.
  EXPECT_EQ(full->Open("/dev/full"), XML_E_FAIL);  // the declaration cannot be written
  EXPECT_EQ(full->AppendRootNode("R", &r), XML_E_FAIL);
  EXPECT_FALSE(written);
}

TEST(XmlWriter, DocumentWrittenAgainAfterAnErrorGetsNothingOfTheFirstWrite) {
  std::unique_ptr<CWriteDoc> doc(CDocFactory::CreateWriteDoc(0));
  ASSERT_EQ(doc->Open("first.xml"), 0);
  Record broken = Writing([](COutputNode* root) {
    root->PutComment("x");
    return root->PutStringAttribute("late", "1");
  });
  // The record passes on the attribute's failure, and AppendRootNode returns it.
  EXPECT_EQ(doc->AppendRootNode("R", &broken), XML_E_FAIL);
  // No Close is needed in between, since the error has already closed the first file.
  ASSERT_EQ(doc->Open("second.xml"), 0);
  Record empty;
  // A new Open also clears the old root and the error; otherwise this call would fail as a second
  // root does.
  EXPECT_EQ(doc->AppendRootNode("S", &empty), 0);
  EXPECT_EQ(doc->Close(), 0);
  EXPECT_EQ(tw::testing::ReadFile("second.xml"), kDeclaration + "<S />\r\n");
}

TEST(XmlWriter, OpenFailsForAPathThatCannotBeCreated) {
  CWriteDoc* doc = CDocFactory::CreateWriteDoc(0);
  // Open creates the file but not the folders on the way to it.
  EXPECT_EQ(doc->Open("no/such/folder/x.xml"), XML_E_FAIL);
  EXPECT_EQ(doc->Open(nullptr), XML_E_FAIL);
  delete doc;
}

TEST(XmlWriter, DeletingTheDocumentEndsEveryOpenElement) {
  CWriteDoc* doc = CDocFactory::CreateWriteDoc(0);
  ASSERT_EQ(doc->Open("open.xml"), 0);
  Record r = Writing([](COutputNode* root) {
    // A and B are left open on purpose, and the record still returns 0. N goes into B, the
    // innermost.
    root->OpenChild("A", -1, "index");
    root->OpenChild("B", -1, "index");
    return root->PutElementWithInt("N", 5, -1, "index");
  });
  EXPECT_EQ(doc->AppendRootNode("R", &r), 0);
  // The destructor writes the end tags still due, B, A and then R, and closes the file, so the
  // file may be read only after this line.
  delete doc;
  EXPECT_EQ(tw::testing::ReadFile("open.xml"),
            kDeclaration + "<R >\r\n  <A >\r\n    <B >\r\n      <N>5</N>\r\n    </B>\r\n  </A>\r\n</R>\r\n");
}

TEST(XmlWriter, CallsGoToTheInnermostOpenChild) {
  Record r = Writing([](COutputNode* root) {
    root->OpenChild("A", -1, "index");
    root->OpenChild("B", -1, "index");
    root->PutStringAttribute("b", "1");
    // GetName answers for the root itself even with children open. The reader's GetName differs:
    // it passes on to the innermost child.
    EXPECT_STREQ(root->GetName(), "R");
    root->CloseChild();  // B
    // With B closed, A is the innermost again and takes the comment.
    root->PutComment("in A");
    root->CloseChild();  // A
    EXPECT_EQ(root->CloseChild(), 0);  // nothing open: ends nothing
    return LONG{0};
  });
  EXPECT_EQ(xmltest::WriteFile("i.xml", "R", r),
            kDeclaration + "<R >\r\n  <A >\r\n    <B b=\"1\" />\r\n    <!-- in A -->\r\n  </A>\r\n</R>\r\n");
}

// What a caller hands over may not make the file ill-formed; bytes of
// well-formed ASCII text stay as they are.
TEST(XmlWriter, ControlBytesHighBytesAndDoubleHyphensAreMadeWellFormed) {
  Record r = Writing([](COutputNode* root) {
    // In an attribute both the tab and 0xE9 call for a character reference: UseCharReference holds
    // for bytes below 16 and above 127.
    root->PutStringAttribute("a", "t\txyz\xE9");
    // 0x7F is the last byte that Escape writes as itself; 0xE9 becomes a reference.
    root->PutElementWithText("T", "ab\tc\rd\x7F\xE9");
    // A comment may hold neither a double hyphen nor the byte 0x03, and references mean nothing
    // inside it, so the text has to be altered rather than escaped.
    root->PutComment("x--y---z-\x03\xE9");
    return LONG{0};
  });
  EXPECT_EQ(xmltest::WriteFile("w.xml", "R", r), Golden("sanitised.xml"));
}

TEST(XmlWriter, TextElementAfterAnUnfinishedChildEndsTheChildFirst) {
  Record r = Writing([](COutputNode* root) {
    COutputNode* child = nullptr;
    // A child from PutChild is written through its own pointer. Unlike OpenChild, it does not
    // redirect calls on the root, so T below becomes a sibling of C and not its child.
    root->PutChild("C", &child, -1, "index");
    child->PutIntAttribute("v", 1);
    root->PutElementWithText("T", "x");
    return LONG{0};
  });
  EXPECT_EQ(xmltest::WriteFile("u.xml", "R", r),
            kDeclaration + "<R >\r\n  <C v=\"1\" />\r\n  <T>x</T>\r\n</R>\r\n");
}

TEST(XmlWriter, NumbersTooLongForTheirBuffersAreWrittenWithAnExponent) {
  Record r = Writing([](COutputNode* root) {
    // Written with %f, 1e300 takes 301 digits before the point. The exponent form is used instead,
    // with six decimals in an attribute and five in an element, even where the caller asked for
    // %f.
    root->PutDoubleAttribute("big", 1e300);
    root->PutElementWithDouble("Big", 1e300, "%f", -1, "index");
    return LONG{0};
  });
  EXPECT_EQ(xmltest::WriteFile("n.xml", "R", r),
            kDeclaration + "<R big=\"1.000000e+300\" >\r\n  <Big>1.00000e+300</Big>\r\n</R>\r\n");
}

TEST(XmlEscaping, TextAndAttributeTablesAndLimits) {
  struct Case {
    bool attribute;
    std::string source;
    unsigned size;
    std::string want;
  };
  // Text stops once size - 7 is reached: for 1024 that is 1017. After 203 entities 1015 characters
  // are filled, so one more begins and is written whole, giving 204 entities or 1020 characters.
  const std::string amps(300, '&');
  // Attributes stop at size - 6, here 250, which 50 entities of five characters meet exactly.
  std::string fifty;  // 50 references fill 250 of 256 characters
  for (int i = 0; i < 50; ++i) fifty += "&amp;";
  std::string text204;  // 204 references: 1020 characters, then no room
  for (int i = 0; i < 204; ++i) text204 += "&amp;";
  // The small sizes test the margin. Text of size 8 has a limit of 1: one step is taken, be it one
  // letter or a whole entity. An attribute of size 7 also takes one step, and &quot; with its
  // terminator fills all seven bytes.
  const Case cases[] = {
      {false, "<a href=\"x\">'&'</a>", 1024, "&lt;a href=&quot;x&quot;&gt;&apos;&amp;&apos;&lt;/a&gt;"},
      {false, "abc", 7, ""},
      {false, "abc", 8, "a"},
      {false, "&&", 8, "&amp;"},
      {false, "abc", 3, ""},
      {false, amps, 1024, text204},
      {false, std::string(2000, 'x'), 1024, std::string(1017, 'x')},
      {false, "line\nfeed\ttab", 1024, "line\nfeed\ttab"},
      {true, "line\nfeed", 256, "line&#x0A;feed"},
      {true, "\xE9", 256, "&#xE9;"},
      {true, "abc", 6, ""},
      {true, "abc", 7, "a"},
      {true, "\"\"", 7, "&quot;"},
      {true, amps, 256, fifty},
      {true, std::string(255, 'a'), 256, std::string(250, 'a')},
  };
  for (const Case& c : cases) {
    // Eight spare bytes beyond the size passed keep a slight overrun inside the string, where the
    // length check below can find it.
    std::string buffer(c.size + 8, '#');
    if (c.attribute) MakeAttributeString(c.source.c_str(), buffer.data(), c.size);
    else MakeTextString(c.source.c_str(), buffer.data(), c.size);
    EXPECT_EQ(std::string(buffer.c_str()), c.want) << c.source.substr(0, 20) << " " << c.size;
    EXPECT_LT(std::strlen(buffer.c_str()), c.size);
  }
}

TEST(XmlEscaping, NamesAndValues) {
  EXPECT_TRUE(IsValidElementName("Ab_1"));
  // XML itself allows _a, a-b, a.b and a:b; the library's rule is narrower.
  for (const char* bad : {"", "1a", "_a", "a-b", "a.b", "a b", "a:b"}) EXPECT_FALSE(IsValidElementName(bad)) << bad;
  EXPECT_FALSE(IsValidElementName(nullptr));
  EXPECT_TRUE(IsValidAttributeValue(std::string(255, 'x').c_str()));
  EXPECT_FALSE(IsValidAttributeValue(std::string(256, 'x').c_str()));
  EXPECT_TRUE(UseCharReference(0x0A));
  EXPECT_TRUE(UseCharReference(0x0F));
  // 16 is the first byte past the low range. UseCharReference decides only on the form; Escape is
  // what drops control bytes such as 0x10.
  EXPECT_FALSE(UseCharReference(0x10));
  EXPECT_FALSE(UseCharReference('a'));
  EXPECT_TRUE(UseCharReference(0x80));

  // The string is allocated for the caller, who must give it back with FreeBSTR. The cut at 259
  // characters applies here but not in PathToBSTR.
  wchar_t* wide = AsciiToBSTR(std::string(300, 'p').c_str());
  EXPECT_EQ(std::wcslen(wide), 259u);
  FreeBSTR(wide);
}

TEST(XmlWriter, EscapingAtTheSizeLimitsGolden) {
  Record r = Writing([](COutputNode* root) {
    // 255 characters is the longest value IsValidAttributeValue accepts, and the limit counts
    // characters before escaping: 255 ampersands grow to 1275 characters and 255 bytes of 0xE9 to
    // 1530.
    root->PutStringAttribute("amps", std::string(255, '&').c_str());
    root->PutStringAttribute("plain", std::string(255, 'a').c_str());
    root->PutStringAttribute("refs", std::string(255, '\xE9').c_str());
    root->PutElementWithText("Long", std::string(2000, 'x').c_str());
    root->PutElementWithText("Amps", std::string(300, '&').c_str());
    // Whole, however long the escaped text grows.
    return root->PutElementWithText("Last", (std::string(1016, 'x') + "<<<").c_str());
  });
  EXPECT_EQ(xmltest::WriteFile("l.xml", "R", r), Golden("limits.xml"));
}

TEST(XmlWriter, ErrorCommentGolden) {
  LONG result = 0;
  Record r = Writing([&](COutputNode* root) {
    root->OpenChild("Step", 0, "index");
    root->PutComment("begin");
    // The bad name is met inside Step, after its comment, and the result is kept for the check
    // after the file is compared.
    result = root->PutElementWithText("2nd", "x", -1, "index");
    // The file is closed by now, so this call adds no end tag for Step.
    root->CloseChild();
    return result;
  });
  EXPECT_EQ(xmltest::WriteFile("err.xml", "Script", r), Golden("error.xml"));
  EXPECT_EQ(result, XML_E_FAIL);
}

// Values whose escaped form is far longer than themselves (accented letters
// in UTF-8, entities, 255 characters) are written whole and read back
// exactly; a byte no XML file can hold is refused with the writer's error,
// never dropped.
TEST(XmlWriter, LongAndMultiByteValuesRoundTripExactly) {
  // 45 letters of two bytes each make 90 bytes. Each byte gets its own reference of six
  // characters, 540 in all, and the reader turns each back into one byte, so the pairs survive.
  std::string accents;
  for (int i = 0; i < 45; ++i) accents += "\xC3\xA9";  // "é" in UTF-8
  // The second value, 250 letters and five special characters, and the third both have exactly 255
  // characters, the most an attribute may hold.
  const std::vector<std::string> values = {
      accents,
      std::string(250, 'a') + "&<\">'",
      std::string(255, '\xE9'),
      "/data/cruise/" + std::string(200, 'd') + "/station \xC3\xA9t\xC3\xA9 & co/header.xml",
  };
  // 3000 + 90 + 400 = 3490 bytes, which escaping stretches to 3000 + 540 + 2000 = 5540 characters.
  const std::string text = std::string(3000, 'x') + accents + std::string(400, '&');
  Record r = Writing([&](COutputNode* root) {
    for (std::size_t i = 0; i < values.size(); ++i)
      if (LONG e = root->PutStringAttribute(("v" + std::to_string(i)).c_str(), values[i].c_str())) return e;
    return root->PutElementWithText("Text", text.c_str());
  });
  LONG appended = 1;
  xmltest::WriteFile("long.xml", "Setup", r, &appended);
  ASSERT_EQ(appended, 0);
  std::vector<std::string> read(values.size());
  std::string readText;
  Record back = xmltest::Reading([&](CInputNode* root) {
    // Larger than the longest value, because the reader cuts to the buffer's size and still
    // returns 0; a short buffer would look like a loss in the writer.
    std::vector<char> buffer(8192);
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (LONG e = root->GetStringAttribute(("v" + std::to_string(i)).c_str(), buffer.data(),
                                            static_cast<unsigned>(buffer.size())))
        return e;
      read[i] = buffer.data();
    }
    LONG e = root->GetElementText("Text", buffer.data(), static_cast<unsigned>(buffer.size()), -1, "index");
    readText = buffer.data();
    return e;
  });
  std::unique_ptr<CReadDoc> doc(CDocFactory::CreateReadDoc(1));
  ASSERT_EQ(doc->Open("long.xml"), 0);
  ASSERT_EQ(doc->GetRootNode("Setup", &back), 0);
  for (std::size_t i = 0; i < values.size(); ++i) EXPECT_EQ(read[i], values[i]) << i;
  EXPECT_EQ(readText, text);

  struct SRefused {
    bool attribute;
    const char* value;
  };
  // The literals are split after the escape because a hex escape takes every hex digit that
  // follows: "\x01b" would be one character.
  for (const SRefused& c : {SRefused{true, "a\x01" "b"}, SRefused{true, "\x1F"}, SRefused{false, "a\x02" "b"}}) {
    LONG result = 0;
    Record refused = Writing([&](COutputNode* root) {
      // The result is caught here because WriteFile returns the file's bytes; the error comment in
      // those bytes must name the call that refused the value.
      result = c.attribute ? root->PutStringAttribute("v", c.value) : root->PutElementWithText("T", c.value);
      return result;
    });
    const std::string file = xmltest::WriteFile("refused.xml", "R", refused);
    EXPECT_EQ(result, XML_E_FAIL) << c.value;
    EXPECT_NE(file.find(c.attribute ? "CRawOutputNode::PutStringAttribute" : "CRawOutputNode::PutElementWithText"),
              std::string::npos)
        << file;
  }
}
