#include "platform/utility/QDParser.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace TWUtility {

CQDParserEventHandler::~CQDParserEventHandler() = default;
void CQDParserEventHandler::startElement(const std::string&, CXMLAttributeList&) {}
void CQDParserEventHandler::endElement(const std::string&) {}
void CQDParserEventHandler::startDocument() {}
void CQDParserEventHandler::endDocument() {}
void CQDParserEventHandler::text(const std::string&) {}
void CQDParserEventHandler::resetDocument() {}

namespace {

constexpr int kEnd = -1;
constexpr int kNone = -2;

bool IsSpace(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsLetter(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsNameStart(int c) { return IsLetter(c) || c == '_' || c == ':' || c >= 0x80; }
bool IsNameChar(int c) { return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }

class Parser {
 public:
  Parser(CQDParserEventHandler* handler, CQDParserDataSource* source, const CQDParserLimits& limits)
      : handler_(handler), source_(source), limits_(limits) {}

  // Returns the number of characters read.
  std::size_t Run() {
    handler_->startDocument();
    for (;;) {
      int c = Get();
      if (c == kEnd) break;
      if (c == '<') Markup();
      else if (c == '&') AddText(Reference(), true);
      else AddText(static_cast<char>(c));
    }
    FlushText();
    handler_->endDocument();
    return count_;
  }

 private:
  // The next character. A character a reference looked at and did not use
  // comes first; the source is never read ahead.
  int Get() {
    if (pending_ != kNone) {
      int c = pending_;
      pending_ = kNone;
      return c;
    }
    for (;;) {
      int c = source_->Read();
      if (c < 0) return kEnd;
      c &= 0xFF;
      if (c == 0) continue;
      ++count_;
      if (c == '\n') {
        ++line_;
        column_ = 0;
      } else {
        ++column_;
      }
      return c;
    }
  }

  [[noreturn]] void Fail(const char* what) {
    char message[256];
    std::snprintf(message, sizeof message, "XML parse error at line %d, column %d: %s", line_, column_, what);
    throw new CQDParserException(message);
  }

  void AddText(char c, bool content = false) {
    if (text_.size() >= limits_.m_nMaxTextLength) Fail("the text is too long");
    text_ += c;
    if (content || !IsSpace(static_cast<unsigned char>(c))) textHasContent_ = true;
  }
  void AddText(const std::string& s, bool content) {
    for (char c : s) AddText(c, content);
  }

  void FlushText() {
    std::string t;
    t.swap(text_);
    bool report = textHasContent_;
    textHasContent_ = false;
    if (report) handler_->text(t);
  }

  void Markup() {
    int c = Get();
    if (c == '/') {
      FlushText();
      EndTag();
    } else if (c == '?') {
      SkipUntil('?', '>', "the data ends inside a processing instruction");
    } else if (c == '!') {
      c = Get();
      if (c == '-') {
        if (Get() != '-') Fail("'<!-' must be followed by '-'");
        Comment();
      } else if (c == '[') {
        for (const char* p = "CDATA["; *p; ++p)
          if (Get() != *p) Fail("expecting a CDATA section after '<!['");
        CData();
      } else if (IsLetter(c)) {
        Declaration();
      } else {
        Fail("unexpected character after '<!'");
      }
    } else if (c != kEnd && IsNameStart(c)) {
      FlushText();
      StartTag(c);
    } else if (c == kEnd) {
      Fail("the data ends inside a tag");
    } else {
      Fail("'<' must be followed by a name, '/', '!' or '?'");
    }
  }

  // Reads the rest of a name whose first character is `first`; returns the
  // character after it.
  int Name(int first, std::string* name) {
    name->assign(1, static_cast<char>(first));
    int c;
    while ((c = Get()) != kEnd && IsNameChar(c)) {
      if (name->size() >= limits_.m_nMaxNameLength) Fail("a name is too long");
      *name += static_cast<char>(c);
    }
    return c;
  }

  void StartTag(int first) {
    std::string name;
    int c = Name(first, &name);
    attributes_.RemoveAll();
    std::size_t tagLength = name.size();
    bool empty = false;
    for (;;) {
      bool space = false;
      while (IsSpace(c)) {
        space = true;
        c = Get();
      }
      if (c == '>') break;
      if (c == '/') {
        if (Get() != '>') Fail("expecting '>' after '/' in a start tag");
        empty = true;
        break;
      }
      if (c == kEnd) Fail("the data ends inside a start tag");
      if (!IsNameStart(c)) Fail("unexpected character in a start tag");
      if (!space) Fail("white space is required before an attribute");
      std::string attribute;
      c = Name(c, &attribute);
      while (IsSpace(c)) c = Get();
      if (c != '=') Fail("expecting '=' after an attribute name");
      do c = Get();
      while (IsSpace(c));
      if (c != '"' && c != '\'') Fail("expecting a quote after '='");
      const int quote = c;
      std::string value;
      // Counted here too: attributes with empty values would otherwise pile
      // up without the bound ever being checked.
      tagLength += attribute.size();
      if (tagLength > limits_.m_nMaxTagLength) Fail("a start tag is too long");
      for (;;) {
        c = Get();
        if (c == quote) break;
        if (c == kEnd) Fail("the data ends inside an attribute value");
        if (c == '<') Fail("'<' in an attribute value");
        if (c == '&') value += Reference();
        else value += static_cast<char>(c);
        if (tagLength + value.size() > limits_.m_nMaxTagLength) Fail("a start tag is too long");
      }
      tagLength += value.size();
      attributes_.Add(std::move(attribute), std::move(value));
      c = Get();
    }
    if (depth_ >= limits_.m_nMaxDepth) Fail("elements are nested too deeply");
    ++depth_;
    handler_->startElement(name, attributes_);
    if (empty) {
      --depth_;
      handler_->endElement(name);
    }
  }

  void EndTag() {
    int c = Get();
    if (c == kEnd || !IsNameStart(c)) Fail("'</' must be followed by a name");
    std::string name;
    c = Name(c, &name);
    while (IsSpace(c)) c = Get();
    if (c != '>') Fail("expecting '>' at the end of an end tag");
    if (depth_ > 0) --depth_;
    handler_->endElement(name);
  }

  // After "<!--": up to and including "-->".
  void Comment() {
    int a = kNone, b = kNone;
    for (;;) {
      int c = Get();
      if (c == kEnd) Fail("the data ends inside a comment");
      if (c == '>' && a == '-' && b == '-') return;
      a = b;
      b = c;
    }
  }

  // After "<![CDATA[": the content is text as it stands, up to "]]>".
  void CData() {
    std::size_t brackets = 0;
    for (;;) {
      int c = Get();
      if (c == kEnd) Fail("the data ends inside a CDATA section");
      if (c == ']') {
        if (++brackets > limits_.m_nMaxTextLength) Fail("the text is too long");
        continue;
      }
      if (c == '>' && brackets >= 2) {
        for (brackets -= 2; brackets > 0; --brackets) AddText(']', true);
        return;
      }
      for (; brackets > 0; --brackets) AddText(']', true);
      AddText(static_cast<char>(c), true);
    }
  }

  // After "<!" and a letter (a document type declaration): skipped, its
  // internal subset included; nothing it names is ever read.
  void Declaration() {
    int depth = 0, quote = 0;
    for (;;) {
      int c = Get();
      if (c == kEnd) Fail("the data ends inside a declaration");
      if (quote) {
        if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == '[') {
        ++depth;
      } else if (c == ']') {
        --depth;
      } else if (c == '>' && depth <= 0) {
        return;
      }
    }
  }

  void SkipUntil(int first, int second, const char* what) {
    int previous = kNone;
    for (;;) {
      int c = Get();
      if (c == kEnd) Fail(what);
      if (c == second && previous == first) return;
      previous = c;
    }
  }

  // After "&": the character a reference stands for. What is no reference
  // stays as written; the character that showed it is seen again.
  std::string Reference() {
    std::string name;
    for (;;) {
      int c = Get();
      if (c == ';') break;
      if (c == kEnd || c == '<' || c == '&' || c == '"' || c == '\'' || IsSpace(c) || name.size() >= 10) {
        pending_ = c;
        return "&" + name;
      }
      name += static_cast<char>(c);
    }
    if (name == "lt") return "<";
    if (name == "gt") return ">";
    if (name == "amp") return "&";
    if (name == "quot") return "\"";
    if (name == "apos") return "'";
    if (name.size() >= 2 && name[0] == '#') {
      bool hex = name[1] == 'x' || name[1] == 'X';
      const char* digits = name.c_str() + (hex ? 2 : 1);
      char* end = nullptr;
      long code = *digits ? std::strtol(digits, &end, hex ? 16 : 10) : -1;
      if (end && *end == 0 && code > 0 && code <= 0x10FFFF && *digits != '-' && *digits != '+')
        // Text here is 8-bit: what it cannot hold becomes "?".
        return std::string(1, code <= 0xFF ? static_cast<char>(code) : '?');
    }
    return "&" + name + ";";
  }

  CQDParserEventHandler* handler_;
  CQDParserDataSource* source_;
  const CQDParserLimits limits_;
  int pending_ = kNone;
  int line_ = 1;
  int column_ = 0;
  std::size_t count_ = 0;
  int depth_ = 0;
  std::string text_;
  bool textHasContent_ = false;
  CXMLAttributeList attributes_;
};

}  // namespace

void CQDParser::Parse(CQDParserEventHandler* handler, CQDParserDataSource* source) {
  Parse(handler, source, CQDParserLimits());
}

void CQDParser::Parse(CQDParserEventHandler* handler, CQDParserDataSource* source, const CQDParserLimits& limits) {
  if (!handler || !source) throw new CQDParserException("The XML parser was given no handler or no source.");
  Parser(handler, source, limits).Run();
}

}  // namespace TWUtility
