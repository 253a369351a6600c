/*
 * Checks the DOM through its public interface alone: each test goes through CoCreateInstance, and
 * those that need a document write a small file and pass it to Load, which returns the document
 * together with its error details. Covered are tree order, error positions, a missing file,
 * external entities and an unknown class.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/msxml/MsXml.h"
#include "platform/testing/Sandbox.h"

using namespace msxml;

namespace {

// The code is required; the other outputs are filled only when the caller passes a pointer. A
// failed load still returns the document.
CComPtr<IXMLDOMDocument> Load(const std::string& path, LONG* code, LONG* line = nullptr, LONG* pos = nullptr,
                              std::wstring* reason = nullptr) {
  IXMLDOMDocument* raw = nullptr;
  EXPECT_EQ(CoCreateInstance(CLSID_DOMDocument, IID_IXMLDOMDocument, reinterpret_cast<void**>(&raw)), S_OK);
  CComPtr<IXMLDOMDocument> doc(raw);
  // The smart pointer has added a reference of its own, so the one from creation is given up here;
  // otherwise the document would leak.
  raw->Release();
  doc->put_async(VARIANT_FALSE);
  std::wstring wide(path.begin(), path.end());
  BSTR p = SysAllocString(wide.c_str());
  VARIANT_BOOL ok = VARIANT_FALSE;
  doc->load(p, &ok);
  SysFreeString(p);
  CComPtr<IXMLDOMParseError> error;
  doc->get_parseError(&error);
  error->get_errorCode(code);
  if (line) error->get_line(line);
  if (pos) error->get_linepos(pos);
  if (reason) {
    CComBSTR text;
    error->get_reason(&text);
    *reason = text.get() ? text.get() : L"";
  }
  // The success flag and the error code must agree, for good files and bad ones alike.
  EXPECT_EQ(ok == VARIANT_TRUE, *code == 0);
  return doc;
}

std::wstring Name(IXMLDOMNode* node) {
  CComBSTR name;
  node->get_nodeName(&name);
  return name.get();
}

}  // namespace

TEST(MsXml, TreeInDocumentOrderWithTypesValuesAndAttributes) {
  tw::testing::WriteFile("d.xml",
                         "<?xml version=\"1.0\"?>\r\n<Root a=\"1\" b='t&#x0A;&#xE9;'>\r\n  <!--c-->"
                         "text<![CDATA[<raw>]]><Child/>\xC2\xB0\xE9</Root>\r\n");
  LONG code = -1;
  CComPtr<IXMLDOMDocument> doc = Load("d.xml", &code);
  ASSERT_EQ(code, 0);
  CComPtr<IXMLDOMNode> root;
  // The XML declaration is the first child of the document, so the root element is the last.
  doc->get_lastChild(&root);
  EXPECT_EQ(Name(root.get()), L"Root");

  CComPtr<IXMLDOMNamedNodeMap> attributes;
  ASSERT_EQ(root->get_attributes(&attributes), S_OK);
  LONG n = 0;
  attributes->get_length(&n);
  ASSERT_EQ(n, 2);
  CComPtr<IXMLDOMNode> b;
  attributes->get_item(1, &b);
  CComBSTR value;
  b->get_nodeValue(&value);
  EXPECT_EQ(Name(b.get()), L"b");
  // Both character references are resolved: 0x0A to a line feed and 0xE9 to one wide character.
  EXPECT_EQ(std::wstring(value.get()), std::wstring(L"t\n\u00E9"));

  struct Want {
    DOMNodeType type;
    std::wstring name, value;
  };
  // A byte that is not UTF-8 (the last 0xE9) stands for itself.
  const Want want[] = {{NODE_COMMENT, L"#comment", L"c"},
                       {NODE_TEXT, L"#text", L"text"},
                       {NODE_CDATA_SECTION, L"#cdata-section", L"<raw>"},
                       {NODE_ELEMENT, L"Child", L""},
                       {NODE_TEXT, L"#text", L"\u00B0\u00E9"}};
  CComPtr<IXMLDOMNode> node;
  root->get_firstChild(&node);
  for (const Want& w : want) {
    ASSERT_TRUE(node);
    DOMNodeType type = NODE_INVALID;
    node->get_nodeType(&type);
    CComBSTR v;
    node->get_nodeValue(&v);
    EXPECT_EQ(type, w.type);
    EXPECT_EQ(Name(node.get()), w.name);
    EXPECT_EQ(std::wstring(v.get() ? v.get() : L""), w.value);
    CComPtr<IXMLDOMNode> next;
    node->get_nextSibling(&next);
    // Assignment adds a reference to the sibling before next drops its own at the end of the pass.
    node = next;
  }
  EXPECT_FALSE(node);
}

TEST(MsXml, ParseErrorsHaveCodeLineAndPosition) {
  struct Case {
    std::string text;
    LONG line, pos;
  };
  const Case cases[] = {
      {"<A>\n  <B></C>\n</A>", 2, 8},
      {"<A/>\n<B/>", 2, 1},
      {"", 1, 1},
      {"<A x=1/>", 1, 6},
  };
  for (const Case& c : cases) {
    tw::testing::WriteFile("bad.xml", c.text);
    LONG code = 0, line = 0, pos = 0;
    std::wstring reason;
    Load("bad.xml", &code, &line, &pos, &reason);
    EXPECT_NE(code, 0) << c.text;
    EXPECT_EQ(line, c.line) << c.text;
    EXPECT_EQ(pos, c.pos) << c.text;
    EXPECT_FALSE(reason.empty());
  }
}

TEST(MsXml, MissingFileHasLineZero) {
  // The line starts at -1 so that a 0 proves it was written.
  LONG code = 0, line = -1;
  std::wstring reason;
  Load("missing.xml", &code, &line, nullptr, &reason);
  EXPECT_EQ(code, XML_E_FILE_NOT_FOUND);
  EXPECT_EQ(line, 0);
  EXPECT_FALSE(reason.empty());
}

TEST(MsXml, ExternalEntitiesAndDtdsAreNeverRead) {
  tw::testing::WriteFile("secret.txt", "SECRET");
  tw::testing::WriteFile("ext.xml",
                         "<!DOCTYPE A SYSTEM \"secret.txt\" [<!ENTITY e SYSTEM \"secret.txt\">]>"
                         "<A>&e;</A>");
  LONG code = -1;
  CComPtr<IXMLDOMDocument> doc = Load("ext.xml", &code);
  ASSERT_EQ(code, 0);
  CComPtr<IXMLDOMNode> root, text;
  doc->get_lastChild(&root);
  // The undeclared-to-pugixml entity stays in the text as written, so the root still has a text
  // child to look at.
  root->get_firstChild(&text);
  CComBSTR value;
  text->get_nodeValue(&value);
  EXPECT_EQ(std::wstring(value.get()).find(L"SECRET"), std::wstring::npos);
}

TEST(MsXml, UnknownClassIsNotRegistered) {
  void* object = nullptr;
  EXPECT_EQ(CoCreateInstance("{00000000-0000-0000-0000-000000000000}", IID_IXMLDOMDocument, &object),
            REGDB_E_CLASSNOTREG);
  EXPECT_EQ(object, nullptr);
}
