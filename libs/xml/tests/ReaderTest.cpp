// The reader's rules on small fixture files, and a record's round trip.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "libs/xml/TWLXML.h"
#include "libs/xml/tests/TestRecord.h"
#include "platform/testing/Sandbox.h"

using namespace TWLXML;
using xmltest::Reading;
using xmltest::Record;
using xmltest::Writing;

namespace {

// The constructor writes the text to disk and then opens it. It keeps Open's result in `open` for
// the test to check, as gtest's ASSERT macros cannot be used in a constructor.
struct Doc {
  std::unique_ptr<CReadDoc> doc{CDocFactory::CreateReadDoc(1)};
  LONG open = -1;
  explicit Doc(const std::string& text, const std::string& path = "f.xml") {
    tw::testing::WriteFile(path, text);
    open = doc->Open(path.c_str());
  }
  // Runs `read` on the root named `root`; returns GetRootNode's result.
  LONG Read(const char* root, std::function<LONG(CInputNode*)> read) {
    // Record's ReadXML calls the lambda, so whatever `read` returns comes back as GetRootNode's
    // result once the root's name has matched.
    Record r = Reading(std::move(read));
    return doc->GetRootNode(root, &r);
  }
};

// An error comes back as its code in angle brackets, so one EXPECT_EQ on a string can check either
// the text or the failure.
std::string Text(CInputNode* n, const char* name, unsigned size = 256, int index = -1) {
  // One byte is kept even for size 0, which gives the call a real pointer while the size it is
  // told stays 0. The '#' filler keeps an untouched buffer from passing as empty text.
  std::vector<char> buffer(size ? size : 1, '#');
  LONG r = n->GetElementText(name, buffer.data(), size, index, "index");
  return r == 0 ? std::string(buffer.data()) : "<" + std::to_string(r) + ">";
}

}  // namespace

TEST(XmlReader, FixtureTable) {
  struct Case {
    const char* what;
    std::string file;
    // Returns void because the ASSERT macros can only stand in a function without a result.
    std::function<void(CInputNode*)> check;
  };
  const Case cases[] = {
      {"indexed siblings",
       "<R><Item index=\"0\" v=\"a\"/><Item index=\"1\" v=\"b\"/></R>",
       [](CInputNode* n) {
         // The node keeps its child in m_pChild, a unique_ptr, so a pointer handed out by GetChild
         // is not the caller's to delete.
         CInputNode* c = nullptr;
         char v[8];
         ASSERT_EQ(n->GetChild("Item", &c, 1, "index"), 0);
         c->GetStringAttribute("v", v, sizeof v);
         EXPECT_STREQ(v, "b");
         CInputNode* same = c;
         // A failed lookup must leave both `c` and the child it points to alone; the read through
         // `same` below depends on that child still being alive.
         EXPECT_EQ(n->GetChild("Item", &c, 2, "index"), XML_E_NO_ELEMENT);
         EXPECT_EQ(c, same);  // the current child stays
         same->GetStringAttribute("v", v, sizeof v);
         EXPECT_STREQ(v, "b");
         // Index -1 means no index is asked for: the first Item is taken whatever its attribute
         // says.
         ASSERT_EQ(n->GetChild("Item", &c, -1, "index"), 0);
         c->GetStringAttribute("v", v, sizeof v);
         EXPECT_STREQ(v, "a");
       }},
      {"invalid names are refused without a look at the file",
       "<R><a-b x=\"1\"/><a.b/><_a/></R>",
       [](CInputNode* n) {
         CInputNode* c = nullptr;
         int v = 7;
         // a-b, a.b and _a are legal XML names and stand in the fixture, so their refusal comes
         // from IsValidElementName: a letter first, then letters, digits or '_'.
         for (const char* bad : {"a-b", "a.b", "1a", "", "_a"}) {
           EXPECT_EQ(n->GetChild(bad, &c, -1, "index"), XML_E_NO_ELEMENT) << bad;
           EXPECT_EQ(n->OpenChild(bad, -1, "index"), XML_E_NO_ELEMENT) << bad;
           EXPECT_EQ(n->ReadChildObject(bad, nullptr, -1, "index"), XML_E_NO_ELEMENT) << bad;
           // Attribute readers answer a bad name with XML_E_FAIL, where the child calls above give
           // XML_E_NO_ELEMENT. `v` has to keep its 7.
           EXPECT_EQ(n->GetIntAttribute(bad, &v), XML_E_FAIL) << bad;
         }
         EXPECT_EQ(v, 7);
       }},
      {"numbers as atoi and atof read them",
       "<R><I>12abc</I><E></E><D> -2.5e1x</D><W>  </W><N>none</N></R>",
       [](CInputNode* n) {
         int i = -1;
         double d = -1;
         EXPECT_EQ(n->GetElementInt("I", &i, -1, "index"), 0);
         EXPECT_EQ(i, 12);
         // An empty element counts as a number, 0, with a good result; a caller cannot tell it
         // from a written 0.
         EXPECT_EQ(n->GetElementInt("E", &i, -1, "index"), 0);
         EXPECT_EQ(i, 0);
         EXPECT_EQ(n->GetElementDouble("D", &d, -1, "index"), 0);
         // The leading space is skipped and reading stops at the x, so -2.5e1 is what counts: -25.
         EXPECT_EQ(d, -25.0);
         EXPECT_EQ(n->GetElementInt("N", &i, -1, "index"), 0);
         EXPECT_EQ(i, 0);
         // A fresh value shows that a missing element leaves the caller's variable as it was.
         i = 5;
         EXPECT_EQ(n->GetElementInt("Missing", &i, -1, "index"), XML_E_FAIL);
         EXPECT_EQ(i, 5);
         // Blank text is expected as a successful empty string; a failure would show as a code in
         // brackets.
         EXPECT_EQ(Text(n, "W"), "");
       }},
      {"text ends at the first node that is not text",
       "<R><M>a<!--c-->b</M><C>x<![CDATA[y]]>z</C><K>p<Sub/>q</K><L>0123456789</L></R>",
       [](CInputNode* n) {
         // The comment splits the text into two nodes and the b after it is not joined on. CDATA
         // and a child element end the text in the same way.
         EXPECT_EQ(Text(n, "M"), "a");
         EXPECT_EQ(Text(n, "C"), "x");
         EXPECT_EQ(Text(n, "K"), "p");
         // Size 5 holds four characters and the terminator. The cut is reported as success, so a
         // caller that must have the whole text needs a large enough buffer.
         EXPECT_EQ(Text(n, "L", 5), "0123");
         EXPECT_EQ(Text(n, "Missing"), "<" + std::to_string(XML_E_FAIL) + ">");
         EXPECT_EQ(Text(n, "L", 0), "<" + std::to_string(XML_E_FAIL) + ">");
       }},
      {"over-long attribute",
       "<R v=\"" + std::string(300, 'x') + "\" n=\"" + std::string(300, '7') + "\"/>",
       [](CInputNode* n) {
         char v[256];
         // 300 characters are cut to 255 plus the terminator, again with result 0.
         EXPECT_EQ(n->GetStringAttribute("v", v, sizeof v), 0);
         EXPECT_EQ(std::string(v), std::string(255, 'x'));
         char small[4];
         EXPECT_EQ(n->GetStringAttribute("v", small, sizeof small), 0);
         EXPECT_STREQ(small, "xxx");
         EXPECT_EQ(n->GetStringAttribute("none", v, sizeof v), XML_E_NO_ATTRIBUTE);
         int i = 0;
         EXPECT_EQ(n->GetIntAttribute("n", &i), 0);  // 255 sevens: atoi's overflow, no error
       }},
      {"children open and close innermost first, calls pass on",
       "<R a=\"1\"><A a=\"2\"><B a=\"3\"><T>t</T></B></A></R>",
       [](CInputNode* n) {
         int a = 0;
         char name[8];
         // Closing with nothing open is an error for the reader; the writer's CloseChild returns 0
         // there.
         EXPECT_EQ(n->CloseChild(), XML_E_FAIL);
         ASSERT_EQ(n->OpenChild("A", -1, "index"), 0);
         // Called on the root, but B is looked for inside A, since A is already open.
         ASSERT_EQ(n->OpenChild("B", -1, "index"), 0);
         EXPECT_TRUE(n->IsChildOpen());
         n->GetIntAttribute("a", &a);
         EXPECT_EQ(a, 3);
         EXPECT_STREQ(n->GetName(name, sizeof name), "B");
         // "B" needs two bytes with its terminator. GetName gives null for a short buffer and does
         // not cut the name.
         EXPECT_EQ(n->GetName(name, 1), nullptr);
         EXPECT_EQ(Text(n, "T"), "t");
         // GetChild looks at the element itself, never through open children.
         CInputNode* c = nullptr;
         EXPECT_EQ(n->GetChild("T", &c, -1, "index"), XML_E_NO_ELEMENT);
         // Closes B alone, so the next read of `a` finds A's 2.
         EXPECT_EQ(n->CloseChild(), 0);
         n->GetIntAttribute("a", &a);
         EXPECT_EQ(a, 2);
         EXPECT_EQ(n->CloseChild(), 0);
         n->GetIntAttribute("a", &a);
         EXPECT_EQ(a, 1);
         EXPECT_FALSE(n->IsChildOpen());
         EXPECT_EQ(n->CloseChild(), XML_E_FAIL);
       }},
      {"child attribute readers take the child's first of its name",
       "<R><Port value=\"3\"/><Port value=\"4\"/><Lat value=\"-45.5\"/><Name value=\"deck\"/></R>",
       [](CInputNode* n) {
         int port = 0;
         double lat = 0;
         char name[3];
         EXPECT_EQ(n->GetChildIntAttribute("Port", &port, "value"), 0);
         EXPECT_EQ(port, 3);
         EXPECT_EQ(n->GetChildDoubleAttribute("Lat", &lat, "value"), 0);
         EXPECT_EQ(lat, -45.5);
         EXPECT_EQ(n->GetChildStringAttribute("Name", name, sizeof name, "value"), 0);
         EXPECT_STREQ(name, "de");
         // The two failures stay apart: no such child gives XML_E_NO_ELEMENT, a child without the
         // attribute XML_E_NO_ATTRIBUTE.
         EXPECT_EQ(n->GetChildIntAttribute("None", &port, "value"), XML_E_NO_ELEMENT);
         EXPECT_EQ(n->GetChildIntAttribute("Port", &port, "other"), XML_E_NO_ATTRIBUTE);
       }},
      {"indexed text elements: the first of each index in document order",
       "<R><V index=\"1\">one</V><V index=\"0\">zero</V><V>none</V><V index=\"1\">again</V>"
       "<W index=\"0\">w</W><V index=\" 2x\">two</V></R>",
       [](CInputNode* n) {
         EXPECT_EQ(Text(n, "V", 256, 0), "zero");
         // Two V elements carry index 1; the earlier one wins and "again" is not reached.
         EXPECT_EQ(Text(n, "V", 256, 1), "one");
         // The index " 2x" is read as atoi would read it, giving 2.
         EXPECT_EQ(Text(n, "V", 256, 2), "two");
         EXPECT_EQ(Text(n, "V", 256, -1), "one");
         EXPECT_EQ(Text(n, "W", 256, 0), "w");
         // Lookups are kept apart by child name: V has an index 1, which must not answer for W.
         EXPECT_EQ(Text(n, "W", 256, 1), "<" + std::to_string(XML_E_FAIL) + ">");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Doc d(c.file);
    ASSERT_EQ(d.open, 0);
    // The check runs inside ReadXML while the document is open. A failed ASSERT leaves just the
    // check, and the 0 returned here lets the result show whether the root was found.
    EXPECT_EQ(d.Read("R", [&](CInputNode* n) {
      c.check(n);
      return LONG{0};
    }), 0);
  }
}

TEST(XmlReader, RootIsTheLastTopLevelNode) {
  Doc d("<?xml version=\"1.0\"?>\n<R/>\n<!-- trailing -->\n");
  ASSERT_EQ(d.open, 0);
  // The comment after <R/> is the last top-level node, so it is compared with "R" and refused.
  EXPECT_EQ(d.Read("R", [](CInputNode*) { return LONG{0}; }), XML_E_WRONG_ROOT);
  char name[260];
  EXPECT_STREQ(d.doc->GetRootName(name, sizeof name), "#comment");
  // "#comment" has eight characters and needs nine bytes; size 8 gives null.
  EXPECT_EQ(d.doc->GetRootName(name, 8), nullptr);
  // GetPath is expected to give the same text as GetRootName, not f.xml.
  EXPECT_STREQ(d.doc->GetPath(name, sizeof name), "#comment");
}

TEST(XmlReader, RootNameAndRecordResult) {
  Doc d("<Setup/>");
  char name[260];
  // The name is unknown until GetRootNode has looked at the root.
  EXPECT_EQ(d.doc->GetRootName(name, sizeof name), nullptr);
  // The comparison heeds case. Even this failed call stores the name found, as the next line
  // shows.
  EXPECT_EQ(d.Read("setup", [](CInputNode*) { return LONG{0}; }), XML_E_WRONG_ROOT);
  EXPECT_STREQ(d.doc->GetRootName(name, sizeof name), "Setup");
  EXPECT_EQ(d.Read("Setup", [](CInputNode*) { return LONG{0x123}; }), 0x123);
  // A null record is accepted: the root's name is checked and nothing is read.
  EXPECT_EQ(d.doc->GetRootNode("Setup", nullptr), 0);
  EXPECT_EQ(d.doc->Close(), 0);
  EXPECT_EQ(d.doc->GetRootNode("Setup", nullptr), XML_E_FAIL);
}

TEST(XmlReader, MissingFile) {
  std::unique_ptr<CReadDoc> doc(CDocFactory::CreateReadDoc(1));
  EXPECT_EQ(doc->Open("no-such-file.xml"), XML_E_FAIL);
  const CReadError* e = doc->GetError();
  EXPECT_NE(e->m_nErrorCode, 0);
  // The file could not be loaded at all, so there is no line to report and it stays 0.
  EXPECT_EQ(e->m_nLine, 0);
  EXPECT_GT(std::strlen(e->m_szReason), 0u);
  EXPECT_EQ(doc->GetRootNode("R", nullptr), XML_E_FAIL);
  // The reader is made for 1 and not for 0; for CreateWriteDoc it is the other way round.
  EXPECT_EQ(CDocFactory::CreateReadDoc(0), nullptr);
}

TEST(XmlReader, LongPathLoadsThatFileNotTheOneItsFirst259CharactersName) {
  const std::string folder(200, 'd');
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  // 200 + 1 + 58 = 259 characters, the length at which AsciiToBSTR cuts. A folder is needed
  // because common file systems limit one name to 255 bytes.
  const std::string shorter = folder + "/" + std::string(58, 'f');
  ASSERT_EQ(shorter.size(), 259u);
  tw::testing::WriteFile(shorter, "<Wrong/>");
  // The real path has 263 characters. Cut to 259 it would name the file with root Wrong, which
  // loads without an error, so the root's name is what tells them apart.
  Doc d("<Right/>", shorter + ".xml");
  ASSERT_EQ(d.open, 0);
  EXPECT_EQ(d.doc->GetRootNode("Right", nullptr), 0);
}

TEST(XmlReader, NotWellFormedFileGivesLineAndPosition) {
  Doc d("<R>\n  <A>\n  </B>\n</R>\n");
  EXPECT_EQ(d.open, XML_E_FAIL);
  const CReadError* e = d.doc->GetError();
  EXPECT_NE(e->m_nErrorCode, 0);
  EXPECT_EQ(e->m_nLine, 3);
  // Positions count from 1: two spaces, '<' and '/' put the B of the wrong end tag at 5.
  EXPECT_EQ(e->m_nLinePosition, 5);
  EXPECT_GT(std::strlen(e->m_szReason), 0u);
}

TEST(XmlReader, EveryWrittenFileReads) {
  // Whatever bytes a record hands the writer, the file it makes loads (the
  // control bytes no XML file can hold are refused, as the writer's tests show).
  std::string all;
  // 224 bytes from 0x20 up and three control characters make 227, so the substr to 255 below, the
  // longest attribute value allowed, takes them all.
  for (int c = 1; c < 256; ++c)
    if (c >= 0x20 || c == '\t' || c == '\n' || c == '\r') all.push_back(static_cast<char>(c));
  Record r = Writing([&](COutputNode* root) {
    root->PutStringAttribute("a", all.substr(0, 255).c_str());
    root->PutElementWithText("T", all.c_str());
    root->PutComment(all.c_str());
    return LONG{0};
  });
  xmltest::WriteFile("all.xml", "R", r);
  Doc d(tw::testing::ReadFile("all.xml"), "all2.xml");
  ASSERT_EQ(d.open, 0) << d.doc->GetError()->m_szReason;
  EXPECT_EQ(d.Read("R", [&](CInputNode* n) {
    char a[256];
    n->GetStringAttribute("a", a, sizeof a);
    // Tab, line feed and carriage return come back because they are written as character
    // references; an XML parser turns the raw characters in an attribute into spaces.
    EXPECT_EQ(std::string(a), all.substr(0, 255));
    return LONG{0};
  }), 0);
}

namespace {

// A nested settings record as the suite's records are built.
struct Channel : IDocObj {
  int id = 0;
  double gain = 0;
  std::string label;
  LONG WriteXML(COutputNode* n) override {
    // Attributes go first, since the start tag is finished by the first child. Each later step
    // runs after a 0 only, so the first error is the one returned.
    LONG r = n->PutIntAttribute("id", id);
    if (!r) r = n->PutChildWithDoubleAttribute("Gain", gain, "value");
    if (!r) r = n->PutElementWithText("Label", label.c_str(), -1, "index");
    return r;
  }
  LONG ReadXML(CInputNode* n) override {
    char text[1024];
    LONG r = n->GetIntAttribute("id", &id);
    if (!r) r = n->GetChildDoubleAttribute("Gain", &gain, "value");
    if (!r) r = n->GetElementText("Label", text, sizeof text, -1, "index");
    // The label is replaced only after a good read, so a failure keeps the old one.
    if (!r) label = text;
    return r;
  }
};

struct CastSetup : IDocObj {
  std::string name;
  double interval = 0;
  std::vector<Channel> channels;
  LONG WriteXML(COutputNode* n) override {
    LONG r = n->PutStringAttribute("name", name.c_str());
    if (!r) r = n->PutElementWithDouble("Interval", interval, nullptr, -1, "index");
    if (!r) r = n->OpenChild("Channels", -1, "index");
    // OpenChild has made Channels the target of calls on `n`, so the count lands there and not on
    // the root. It lets the reader size its vector before it asks for the children.
    if (!r) r = n->PutIntAttribute("count", static_cast<int>(channels.size()));
    for (size_t i = 0; !r && i < channels.size(); ++i)
      r = n->WriteChildObject("Channel", &channels[i], static_cast<int>(i), "index");
    if (!r) r = n->CloseChild();
    return r;
  }
  LONG ReadXML(CInputNode* n) override {
    char text[256];
    int count = 0;
    LONG r = n->GetStringAttribute("name", text, sizeof text);
    if (!r) name = text;
    if (!r) r = n->GetElementDouble("Interval", &interval, -1, "index");
    if (!r) r = n->OpenChild("Channels", -1, "index");
    if (!r) r = n->GetIntAttribute("count", &count);
    channels.assign(static_cast<size_t>(count), Channel{});
    // Element i of the vector is filled from the Channel with index i, whatever the order in the
    // file.
    for (int i = 0; !r && i < count; ++i) r = n->ReadChildObject("Channel", &channels[i], i, "index");
    if (!r) r = n->CloseChild();
    return r;
  }
};

}  // namespace

TEST(XmlReader, NestedRecordRoundTrips) {
  CastSetup out;
  out.name = "Cast \"A\" & <B>\n\xE9";
  // 4.1666e-2 has five significant digits and the default format writes six, so nothing is lost on
  // the way.
  out.interval = 0.041666;
  for (int i = 0; i < 3; ++i) {
    Channel c;
    c.id = 10 + i;
    // Gives -0.25, 1.25 and 2.75, which are exact in binary and in six decimals; that is why
    // EXPECT_EQ can compare the gains.
    c.gain = 1.5 * i - 0.25;
    c.label = "ch'" + std::to_string(i) + "' <" + std::string(1, static_cast<char>(0xB0)) + ">";
    out.channels.push_back(c);
  }
  std::unique_ptr<CWriteDoc> w(CDocFactory::CreateWriteDoc(0));
  ASSERT_EQ(w->Open("setup.xml"), 0);
  ASSERT_EQ(w->AppendRootNode("ProgramSetup", &out), 0);
  // Destroying the writer ends the open elements and closes the file, which must happen before the
  // file is read.
  w.reset();

  CastSetup in;
  std::unique_ptr<CReadDoc> r(CDocFactory::CreateReadDoc(1));
  ASSERT_EQ(r->Open("setup.xml"), 0);
  ASSERT_EQ(r->GetRootNode("ProgramSetup", &in), 0);
  EXPECT_EQ(in.name, out.name);
  EXPECT_DOUBLE_EQ(in.interval, 0.041666);
  ASSERT_EQ(in.channels.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(in.channels[i].id, out.channels[i].id);
    EXPECT_EQ(in.channels[i].gain, out.channels[i].gain);
    EXPECT_EQ(in.channels[i].label, out.channels[i].label);
  }
}
