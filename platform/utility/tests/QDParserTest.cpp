// The quick XML parser, fed one character at a time.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "platform/os/DebugOutput.h"
#include "platform/testing/Sandbox.h"
#include "platform/utility/QDParser.h"
#include "platform/utility/QDParserThread.h"
#include "platform/utility/XMLTagLookupMap.h"

using namespace TWUtility;
using namespace std::string_literals;

namespace {

// Writes every event into one line: D start of document, /D its end,
// S(name a=v) start tags, T(text), E(name), R a dropped document.
class Transcript : public CQDParserEventHandler {
 public:
  void startDocument() override { Add("D"); }
  void endDocument() override { Add("/D"); }
  void startElement(const std::string& name, CXMLAttributeList& attributes) override {
    std::string s = "S(" + name;
    for (int i = 0; i < attributes.Size(); ++i)
      s += " " + attributes.GetAt(i)->GetName() + "=" + attributes.GetAt(i)->GetValue();
    // An index equal to the size must give null rather than fail.
    EXPECT_EQ(attributes.GetAt(attributes.Size()), nullptr);
    Add(s + ")");
  }
  void endElement(const std::string& name) override { Add("E(" + name + ")"); }
  void text(const std::string& t) override { Add("T(" + t + ")"); }
  void resetDocument() override { Add("R"); }

  // Returns a copy made under the lock, since a parser thread may be adding to the log at the same
  // time.
  std::string Get() {
    std::lock_guard<std::mutex> lock(mutex_);
    return log_;
  }
  // Waits until the transcript ends with `tail` (the parser thread writes it).
  void WaitFor(const std::string& tail) {
    // The condition is tested before the first wait, so a tail already written returns at once. It
    // must be the very end of the log: choose an event after which the parser has to wait for
    // input, because a tail that has been written past no longer matches.
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return log_.size() >= tail.size() && log_.compare(log_.size() - tail.size(), tail.size(), tail) == 0; });
  }

 protected:
  void Add(const std::string& s) {
    std::lock_guard<std::mutex> lock(mutex_);
    log_ += (log_.empty() ? "" : " ") + s;
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::string log_;
};

// The characters of a text, one per Read; counts how many were read.
class StringSource : public CQDParserDataSource {
 public:
  explicit StringSource(std::string text) : text_(std::move(text)) {}
  // The cast keeps byte 0xFF at 255; as a signed char it would become -1 and look like the end of
  // the data.
  int Read() override { return pos_ < text_.size() ? static_cast<unsigned char>(text_[pos_++]) : -1; }
  // Public so that tests can check how far the parser has read.
  std::size_t pos_ = 0;

 private:
  std::string text_;
};

// Gives the transcript, and after a failure also " !" and the message, so one string shows which
// events came before the error. The message is copied before Delete, which destroys the exception
// holding it.
std::string Parse(const std::string& text, const CQDParserLimits& limits = CQDParserLimits()) {
  Transcript t;
  StringSource s(text);
  try {
    CQDParser::Parse(&t, &s, limits);
  } catch (CQDParserException* e) {
    std::string m = e->GetMessage();
    e->Delete();
    return t.Get() + " !" + m;
  }
  return t.Get();
}

// A source that waits for characters another thread puts in; -1 ends a document.
class QueueSource : public CQDParserDataSource {
 public:
  void Put(const std::string& s) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (char c : s) queue_.push_back(static_cast<unsigned char>(c));
    ready_.notify_all();
  }
  void PutEnd() {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(-1);
    ready_.notify_all();
  }
  // Blocks while the queue is empty, which holds the parser thread still between two Puts. Each -1
  // is taken out once, so characters queued behind it belong to the next document.
  int Read() override {
    std::unique_lock<std::mutex> lock(mutex_);
    ready_.wait(lock, [&] { return !queue_.empty(); });
    int c = queue_.front();
    queue_.pop_front();
    return c;
  }

 private:
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<int> queue_;
};

}  // namespace

TEST(QDParser, RootlessElementStreamTranscript) {
  const std::string stream =
      "<FireBottle>7</FireBottle>\r\n<FireNextBottle/>\r\n"
      "<SendStatus  a='1' b = \"x &amp; &lt;y&gt; &#65;&#x42;\"\t/>"
      "free text<FireBottle></FireBottle>";
  // Line breaks between the elements leave no T, and neither does an empty element. A self-closing
  // tag gives both S and E. In attribute values the named entities and both number forms are
  // resolved: &#65; is A and &#x42; is B.
  EXPECT_EQ(Parse(stream),
            "D S(FireBottle) T(7) E(FireBottle) S(FireNextBottle) E(FireNextBottle) "
            "S(SendStatus a=1 b=x & <y> AB) E(SendStatus) T(free text) S(FireBottle) E(FireBottle) /D");
}

TEST(QDParser, DocumentConstructsTranscript) {
  const std::string doc =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
      "<!DOCTYPE Upload SYSTEM \"http://example.invalid/x.dtd\" [<!ENTITY e \"x\">]>\r\n"
      "<!-- a comment with <tags> and - hyphens -->\r\n"
      "<Upload version=\"2\">\r\n"
      "  <Name>Deck\r\nunit</Name>\r\n"
      "  <Data><![CDATA[<raw> ]] ]]]></Data>\r\n"
      "  <Mixed>a<!-- c -->b<?pi x?>c<Sub/>d</Mixed>\r\n"
      "  <Entities>&e; &bogus &#0; &#x110000; &#300; 5 &lt 6</Entities>\r\n"
      "  <a-b.c:d_e/>\r\n"
      "</Upload>\r\n";
  // The XML declaration, DOCTYPE, comments and processing instructions give no events, and text on
  // both sides of them is joined: a, b and c arrive as T(abc). References the parser can't resolve
  // stay as written, even &e; which the DOCTYPE declares, while &#300;, too large for one byte,
  // becomes a question mark. In the CDATA section the first of the three closing brackets is still
  // content.
  EXPECT_EQ(Parse(doc),
            "D S(Upload version=2) S(Name) T(Deck\r\nunit) E(Name) S(Data) T(<raw> ]] ]) E(Data) "
            "S(Mixed) T(abc) S(Sub) E(Sub) T(d) E(Mixed) "
            "S(Entities) T(&e; &bogus &#0; &#x110000; ? 5 &lt 6) E(Entities) "
            "S(a-b.c:d_e) E(a-b.c:d_e) E(Upload) /D");
}

TEST(QDParser, EndTagsAreReportedAsWrittenWhetherTheyMatchOrNot) {
  // End tags are not matched with the open elements, so a handler has to cope with strays and
  // wrong order itself.
  EXPECT_EQ(Parse("</Stray><A><B></A></B >"), "D E(Stray) S(A) S(B) E(A) E(B) /D");
  // The s suffix keeps the zero bytes, which a plain C string would end at. The parser skips them
  // before, inside and after the element.
  EXPECT_EQ(Parse("\0<A>\0x</A>\0"s), "D S(A) T(x) E(A) /D");
  EXPECT_EQ(Parse(""), "D /D");
  EXPECT_EQ(Parse("  \r\n "), "D /D");
}

TEST(QDParser, MalformedInputRaisesParseErrorWithPlace) {
  struct Case {
    std::string text, want;
  };
  const Case cases[] = {
      {"<A>\n  < B>", "D S(A) !XML parse error at line 2, column 4: '<' must be followed by a name, '/', '!' or '?'"},
      {"<A b>", "D !XML parse error at line 1, column 5: expecting '=' after an attribute name"},
      {"<A b=c>", "D !XML parse error at line 1, column 6: expecting a quote after '='"},
      {"<A b='x<'>", "D !XML parse error at line 1, column 8: '<' in an attribute value"},
      {"<A b='1'c='2'>", "D !XML parse error at line 1, column 9: white space is required before an attribute"},
      {"<A/ >", "D !XML parse error at line 1, column 4: expecting '>' after '/' in a start tag"},
      {"<A", "D !XML parse error at line 1, column 2: the data ends inside a start tag"},
      {"</>", "D !XML parse error at line 1, column 3: '</' must be followed by a name"},
      {"</A x>", "D !XML parse error at line 1, column 5: expecting '>' at the end of an end tag"},
      {"<!-x->", "D !XML parse error at line 1, column 4: '<!-' must be followed by '-'"},
      {"<!-- open", "D !XML parse error at line 1, column 9: the data ends inside a comment"},
      {"<![CDATX[", "D !XML parse error at line 1, column 8: expecting a CDATA section after '<!['"},
      {"<", "D !XML parse error at line 1, column 1: the data ends inside a tag"},
  };
  for (const Case& c : cases) EXPECT_EQ(Parse(c.text), c.want) << c.text;
}

TEST(QDParser, BoundsEndEndlessInputWithParseError) {
  // Small bounds let each limit be met exactly and then passed by one.
  CQDParserLimits small;
  small.m_nMaxNameLength = 8;
  small.m_nMaxTagLength = 32;
  small.m_nMaxTextLength = 16;
  small.m_nMaxDepth = 3;
  struct Case {
    std::string text;
    std::string error;
  };
  // The bounds are inclusive: a name of 8 passes and one of 9 fails. For a tag, 1 for A, 1 for b
  // and 30 for the value make 32, which passes; 31 make 33, which fails. Blanks outside elements
  // count as text although they are not reported. Closing elements gives their depth back, so two
  // trees of depth 3 in a row pass.
  const Case cases[] = {
      {"<ABCDEFGH/>", ""},
      {"<ABCDEFGHI/>", "a name is too long"},
      {"<A b='" + std::string(30, 'v') + "'/>", ""},  // name, attribute name and value count
      {"<A b='" + std::string(31, 'v') + "'/>", "a start tag is too long"},
      {"<A" + std::string(30, ' ') + "b=''" + "/>", ""},
      {[] {  // endless empty attributes
         // With empty values the names alone add up to 1 + 40 = 41, over the 32 allowed. The tag
         // is left open, so without the bound the error would be that the data ends inside it.
         std::string tag = "<A";
         for (int i = 0; i < 40; ++i) tag += " b=''";
         return tag;
       }(),
       "a start tag is too long"},
      {"<A>" + std::string(16, 't') + "</A>", ""},
      {"<A>" + std::string(17, 't') + "</A>", "the text is too long"},
      {std::string(17, ' '), "the text is too long"},
      {"<A><![CDATA[" + std::string(17, ']') + "]]></A>", "the text is too long"},
      {"<A><B><C></C></B></A><A><B><C/></B></A>", ""},
      {"<A><B><C><D>", "elements are nested too deeply"},
  };
  for (const Case& c : cases) {
    std::string got = Parse(c.text, small);
    // Parse puts an exclamation mark before an error message, and none of the texts expected to
    // pass contains one, so its absence means success.
    if (c.error.empty()) EXPECT_EQ(got.find('!'), std::string::npos) << c.text << " -> " << got;
    else EXPECT_NE(got.find(c.error), std::string::npos) << c.text << " -> " << got;
  }
  // The default depth bound.
  std::string deep;
  for (int i = 0; i < 1025; ++i) deep += "<a>";
  EXPECT_NE(Parse(deep).find("elements are nested too deeply"), std::string::npos);
}

TEST(QDParser, DocumentSplitAcrossManyReadsOfAPipe) {
  const std::string doc =
      "<TWLDataUploadFile>\r\n<HardwareData DeviceType='TWL81' SerialNumber=\"0123\">"
      "<Sensor id=\"Main Pressure\"><type>strain-0</type></Sensor></HardwareData>\r\n"
      "<Data>0A1B2C</Data></TWLDataUploadFile>";
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  class PipeSource : public CQDParserDataSource {
   public:
    explicit PipeSource(int fd) : fd_(fd) {}
    // A read of 0 bytes, once the write end is closed, counts as the end of the data, and so does
    // an error. The unsigned char keeps real bytes apart from -1.
    int Read() override {
      unsigned char c;
      return ::read(fd_, &c, 1) == 1 ? c : -1;
    }
    int fd_;
  } source(fds[0]);
  // Writing on a thread of its own lets the parser meet pieces that are still arriving. The step
  // adds the old n to the position before n moves on through 1 to 7, and min cuts the last piece
  // to what is left. The close at the end is what ends the parse; until then Read would go on
  // waiting.
  std::thread writer([&] {
    // Pieces of 1 to 7 bytes, each a write of its own.
    for (std::size_t at = 0, n = 1; at < doc.size(); at += n, n = n % 7 + 1)
      EXPECT_GT(::write(fds[1], doc.data() + at, std::min(n, doc.size() - at)), 0);
    ::close(fds[1]);
  });
  Transcript t;
  CQDParser::Parse(&t, &source);
  // A std::thread has to be joined before it is destroyed, or the program is terminated.
  writer.join();
  ::close(fds[0]);
  // The first check shows that the split makes no difference, the second that the events are the
  // right ones.
  EXPECT_EQ(t.Get(), Parse(doc));
  EXPECT_EQ(t.Get(),
            "D S(TWLDataUploadFile) S(HardwareData DeviceType=TWL81 SerialNumber=0123) S(Sensor id=Main Pressure) "
            "S(type) T(strain-0) E(type) E(Sensor) E(HardwareData) S(Data) T(0A1B2C) E(Data) E(TWLDataUploadFile) /D");
}

TEST(QDParser, HandlerReadsTheCharactersAfterAStartTagItself) {
  // As a converter does: at the start of Data it takes the digits straight
  // from the source; at the start of Header it reads up to "]]>".
  class Reader : public Transcript {
   public:
    // This must be the same source the parser reads from: what the handler takes is gone for the
    // parser, which goes on with the next character.
    explicit Reader(CQDParserDataSource* source) : source_(source) {}
    void startElement(const std::string& name, CXMLAttributeList& attributes) override {
      Transcript::startElement(name, attributes);
      std::string taken;
      if (name == "Data")
        for (int i = 0; i < 6; ++i) taken += static_cast<char>(source_->Read());
      // The size test comes first because with fewer than 3 characters the start position for
      // compare would wrap around. The loop also stops at the end of the data, so a missing "]]>"
      // can't keep it running.
      if (name == "Header")
        while (taken.size() < 3 || taken.compare(taken.size() - 3, 3, "]]>") != 0) {
          int c = source_->Read();
          if (c < 0) break;
          taken += static_cast<char>(c);
        }
      if (!taken.empty()) Add("read[" + taken + "]");
    }

   private:
    CQDParserDataSource* source_;
  };
  // The first Data holds just the six digits taken, so no T follows. The last has ten characters,
  // and the remaining "tail" reaches the parser as text. This works because the parser has read
  // nothing beyond the ">" when it calls startElement.
  StringSource source("<Data>0A1B2C</Data><Header><![CDATA[ x<y ]]></Header><Data>ABCDEFtail</Data>");
  Reader r(&source);
  CQDParser::Parse(&r, &source);
  EXPECT_EQ(r.Get(),
            "D S(Data) read[0A1B2C] E(Data) S(Header) read[<![CDATA[ x<y ]]>] E(Header) "
            "S(Data) read[ABCDEF] T(tail) E(Data) /D");
}

TEST(QDParser, ParseEndsRightAfterTheStartTagWhenTheSourceEndsThere) {
  // A source that closes its gate at a start tag: nothing after ">" is read.
  class Gate : public Transcript {
   public:
    void startElement(const std::string& name, CXMLAttributeList& attributes) override {
      Transcript::startElement(name, attributes);
      // The source looks at this flag before every character, so the read after this tag already
      // gives -1.
      if (name == "TWLDataUpload") closed = true;
    }
    bool closed = false;
  } handler;
  class GatedSource : public StringSource {
   public:
    GatedSource(std::string text, const bool* closed) : StringSource(std::move(text)), closed_(closed) {}
    int Read() override { return *closed_ ? -1 : StringSource::Read(); }
    const bool* closed_;
  } source("<Root><TWLDataUpload startAddr='0'>0A0B", &handler.closed);
  CQDParser::Parse(&handler, &source);
  // Data that ends with elements still open is no error: the document ends normally, and no E
  // events are made up for them.
  EXPECT_EQ(handler.Get(), "D S(Root) S(TWLDataUpload startAddr=0) /D");
  // The position is just behind the ">", so the parser took no character in advance.
  EXPECT_EQ(source.pos_, std::string("<Root><TWLDataUpload startAddr='0'>").size());
}

TEST(QDParser, ExceptionsOfHandlerAndSourceReachTheCaller) {
  class Thrower : public CQDParserEventHandler {
   public:
    void endElement(const std::string& name) override {
      // Thrown at the first end tag. Parse lets it through with text, code and flag unchanged; the
      // caller then owns it and calls Delete.
      throw new CQDParserEventHandlerException(("stop at " + name).c_str(), 3, 1);
    }
  } handler;
  StringSource source("<A></A><B/>");
  try {
    CQDParser::Parse(&handler, &source);
    FAIL() << "no exception";
  } catch (CQDParserEventHandlerException* e) {
    // Room for 5 characters and the closing zero, so "stop at A" is cut to "stop ".
    char message[6];
    EXPECT_TRUE(e->GetErrorMessage(message, sizeof message));
    EXPECT_STREQ(message, "stop ");
    EXPECT_EQ(e->GetCode(), 3);
    EXPECT_EQ(e->GetFlag(), 1);
    e->Delete();
  }
  // "<A></A>" is 7 characters long, so nothing of <B/> was read after the throw.
  EXPECT_EQ(source.pos_, 7u);
}

TEST(QDParserThread, ParsesDocumentAfterDocumentUntilStoppedAtTheNextEnd) {
  Transcript t;
  QueueSource source;
  CQDParserThread thread(&t, &source);
  DWORD code = 0;
  // There is no exit code to give before the first start.
  EXPECT_FALSE(thread.GetExitCode(&code));
  ASSERT_NE(thread.StartThread(), 0);
  EXPECT_EQ(thread.StartThread(), 0);  // already running
  source.Put("<FireBottle>3</FireBottle>");
  t.WaitFor("E(FireBottle)");
  source.PutEnd();  // one document ends, the next begins
  source.Put("<1>");  // malformed at "1": this document is dropped, ">" begins the next
  // The ">" left over from the bad tag is already text of the new document, but text is reported
  // when the next tag comes. Until then the log rests at "R D", and T(>) appears together with
  // SendStatus.
  t.WaitFor("R D");
  source.Put("<SendStatus/>");
  t.WaitFor("E(SendStatus)");
  ASSERT_TRUE(thread.GetExitCode(&code));
  EXPECT_EQ(code, STILL_ACTIVE);
  // The thread is waiting in Read, so the stop takes effect at the end of a document, which PutEnd
  // supplies. With the two calls swapped, the thread could begin another document and wait there
  // for characters that don't come.
  thread.StopThread();
  source.PutEnd();
  // The thread writes this event while still running, so the loop below waits for the exit code to
  // change as well.
  t.WaitFor("/D");
  while (thread.GetExitCode(&code) && code == STILL_ACTIVE) std::this_thread::yield();
  EXPECT_EQ(code, 0u);
  EXPECT_EQ(t.Get(), "D S(FireBottle) T(3) E(FireBottle) /D D R D T(>) S(SendStatus) E(SendStatus) /D");

  // It starts again after it ended.
  ASSERT_NE(thread.StartThread(), 0);
  source.Put("<A/>");
  // The log continues from the first run, which ended in "/D". Waiting for E(A) first makes sure
  // that the last wait sees the end of the second run.
  t.WaitFor("E(A)");
  thread.StopThread();
  source.PutEnd();
  t.WaitFor("/D");
}

TEST(QDParserFileDataSource, ReadsBytesCountsLinesAndEndsWhenForced) {
  tw::testing::WriteFile("f.xml", "ab\ncd\xFF");
  CQDParserFileDataSource source;
  EXPECT_EQ(source.Initialize("missing.xml"), 0);
  // After a failed Initialize the source behaves like an empty one.
  EXPECT_EQ(source.Read(), -1);
  ASSERT_NE(source.Initialize("f.xml"), 0);
  EXPECT_EQ(source.Read(), 'a');
  EXPECT_EQ(source.Read(), 'b');
  // The column counts the characters read on the current line; a line feed raises the line number
  // and sets the column to 0.
  EXPECT_EQ(source.m_nColumn, 2);
  EXPECT_EQ(source.Read(), '\n');
  EXPECT_EQ(source.m_nLine, 2);
  EXPECT_EQ(source.m_nColumn, 0);
  EXPECT_EQ(source.Read(), 'c');
  EXPECT_EQ(source.m_nColumn, 1);
  // One letter and the last byte are still unread, yet Read now gives -1. A new Initialize lifts
  // this and starts again at the first byte.
  source.ForceEndOfFile();
  EXPECT_EQ(source.Read(), -1);
  ASSERT_NE(source.Initialize("f.xml"), 0);
  std::string all;
  // Byte 0xFF has to arrive as 255; as -1 it would end this loop one character early.
  for (int c; (c = source.Read()) != -1;) all += static_cast<char>(c);
  EXPECT_EQ(all, "ab\ncd\xFF");
  source.Cleanup();
  EXPECT_EQ(source.Read(), -1);
}

namespace {

// Ties tag names to member functions through a table and logs which of them get called.
class TagHandler : public CQDParserEventHandler {
 public:
  TagHandler() {
    // The rows hold member pointers, which are the same for every object, so one static table
    // serves them all. A null entry means there is nothing to call for that side of the tag.
    static const CXMLTagLookupMap<TagHandler>::STagEntry rows[] = {
        {"Sensor", &TagHandler::start_Sensor, &TagHandler::end_Sensor},
        {"type", nullptr, &TagHandler::end_type},
    };
    // Initialize returns how many rows it took, here 2.
    added = map.Initialize(rows);
  }
  virtual void start_Sensor(CXMLAttributeList& a) { log += "<Sensor " + a.GetAt(0)->GetValue() + ">"; }
  virtual void end_Sensor() { log += "</Sensor>"; }
  virtual void end_type() { log += "</type>"; }
  CXMLTagLookupMap<TagHandler> map;
  std::string log;
  int added = 0;
};

// Overrides one handler and keeps the base's table. A pointer to a virtual member is resolved when
// called, so the row for type reaches this version although it names TagHandler's.
class DerivedTagHandler : public TagHandler {
 public:
  void end_type() override { log += "</derived type>"; }
};

}  // namespace

TEST(XMLTagLookupMap, DispatchesByExactNameToTheHandlersOverrides) {
  // The capture must exist before the handler, whose constructor fills the map and thereby writes
  // the debug line.
  tw::os::DebugOutputCapture capture;
  DerivedTagHandler h;
  EXPECT_EQ(capture.Joined(), "Initializing the CXMLTagLookupMap.\n");
  EXPECT_EQ(h.added, 2);
  EXPECT_EQ(h.map.GetCount(), 2);
  CXMLAttributeList attributes;
  // start_Sensor reads the first attribute, so the list needs one before the dispatch.
  attributes.Add("id", "Main Pressure");
  // The result is 1 if a handler was called and 0 if not. Names must match in case for both calls,
  // but blanks around them are handled differently: DispatchStart refuses " Sensor", while
  // DispatchEnd accepts "  type\t".
  EXPECT_EQ(h.map.DispatchStart("Sensor", attributes, &h), 1);
  EXPECT_EQ(h.map.DispatchStart(" Sensor", attributes, &h), 0);
  EXPECT_EQ(h.map.DispatchStart("type", attributes, &h), 0);  // no start operation
  EXPECT_EQ(h.map.DispatchStart("TYPE", attributes, &h), 0);
  EXPECT_EQ(h.map.DispatchEnd("  type\t", &h), 1);
  EXPECT_EQ(h.map.DispatchEnd("Sensor", &h), 1);
  EXPECT_EQ(h.map.DispatchEnd("Type", &h), 0);
  EXPECT_EQ(h.log, "<Sensor Main Pressure></derived type></Sensor>");
}
