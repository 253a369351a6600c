// The TWL 69plus and the TWL 91 behind the auto-fire unit: classes that ask
// the CTD themselves, for the short status "*ds" and the short header
// "*dh<n>,<n>", whose replies are comma fields; the headers are the reply's
// lines. The TWL 69plus plans scan blocks and casts, addressed with "#NN"
// when an identifier is set; the TWL 91 plans none.
#include <algorithm>

#include "classic/portalk/common/Conversions.h"
#include "classic/portalkaf/instruments/CtdClasses.h"

namespace portalkaf {

namespace {

using classic::CRuntimeError;

// The reply collected for a request of the class, switched off however the
// call ends: a reply left collecting would grow into the next command's.
class CCollecting {
 public:
  // The flag goes on and the old reply is dropped before the caller sends, so the buffer holds
  // what arrives from here on. The destructor leaves the text in place: it can still be read after
  // the object is gone.
  explicit CCollecting(IAutoFireHost& host) : host_(host) {
    host_.CollectReply() = true;
    host_.ReplyBuffer().clear();
  }
  ~CCollecting() { host_.CollectReply() = false; }
  CCollecting(const CCollecting&) = delete;
  CCollecting& operator=(const CCollecting&) = delete;

 private:
  IAutoFireHost& host_;
};

// Takes its text by value because OutputString wants a string it may change, which a literal or a
// joined text is not.
void Send(IAutoFireHost& host, std::string text) { host.OutputString(text); }

bool Contains(const std::string& text, const char* what) { return text.find(what) != std::string::npos; }

}  // namespace

// An identifier outside 1 to 99 is kept as -9, meaning none: 7 gives blocks of 200 scans and 10
// idle ticks, 120 gives -9, 250 scans and 3 ticks.
void CHalfDuplexClass::HalfDuplexID(int16_t value) {
  halfDuplexId_ = value >= 1 && value <= 99 ? value : -9;
  nochars_ = halfDuplexId_ == -9 ? 3 : 10;
  blockSize_ = halfDuplexId_ == -9 ? 250 : 200;
}

void CHalfDuplexClass::ResetCommunication() {
  // The casts counted and the identifier stay.
  const int16_t casts = casts_;
  CAutoFireClass::ResetCommunication();
  casts_ = casts;
  nochars_ = 3;
  blockSize_ = 250;
}

std::string CHalfDuplexClass::Header(int32_t& castNum) const {
  if (castNum < 1 || static_cast<std::size_t>(castNum) > headerLines_.size())
    classic::RaiseRuntimeError(CRuntimeError::kSubscriptOutOfRange);
  return headerLines_[static_cast<std::size_t>(castNum - 1)];
}

int16_t CHalfDuplexClass::ParseStatus(std::string& reply) {
  mode_ = Contains(reply, "moored") ? "MOORED" : "PROFILE";
  return 0;
}

int16_t CHalfDuplexClass::ParseCastHeaders(std::string& reply) {
  return Trapped(
      [&] {
        // A reply of four characters or fewer is split as empty text; substr(4) would throw on one
        // shorter than four.
        headerLines_ = classic::Split(reply.size() > 4 ? reply.substr(4) : std::string(), '\n');
      },
      -1);
}

int16_t CHalfDuplexClass::ParseShortStatus() {
  CCollecting collecting(host_);
  Send(host_, "*ds\r");
  host_.wait(200);
  const std::string reply = host_.ReplyBuffer();
  // Leaves before a field is touched; the destructor of `collecting` still switches the collecting
  // off.
  if (Contains(reply, "command not allowed")) return -9;
  const int16_t result = Trapped([&] {
    const std::vector<std::string> fields = classic::Split(reply, ',');
    if (fields.empty()) classic::RaiseRuntimeError(CRuntimeError::kSubscriptOutOfRange);
    mode_ = " ";
    if (Contains(fields[0], "OBP69")) {
      mode_ = "PROFILE";
    } else if (Contains(fields[0], "OBP66")) {
      mode_ = "MOORED";
    }
    // A reply of one to six fields still counts as read: the mode is set, the other values stay
    // and the result is 0.
    if (fields.size() < 7) return;
    serialNumber_ = fields[1];
    version_ = fields[2];
    // The values are stored one by one, so a scan count that fails to convert leaves the new
    // serial number and version beside the old casts and logging state.
    scans_ = classic::CLng(fields[3]);
    casts_ = classic::CInt(fields[4]);
    const bool logging = !Contains(fields[6], "N");
    host_.Logging() = logging;
    host_.ShowLogging(logging);
  });
  if (result != 0) host_.Message("Error intrepreting status message");
  return result;
}

// The inner block ends the collecting before the reply is parsed. A reply "a,1,x,100,2499" keeps
// "1" as the cast field, 100 as the first scan and 2499 as the last.
int16_t CHalfDuplexClass::ParseShortHeader(int32_t& castNum) {
  {
    CCollecting collecting(host_);
    // Cleared before the request goes out, so that a prompt from an earlier command is not taken
    // for this one's.
    host_.PromptSeen() = false;
    Send(host_, "*dh" + std::to_string(castNum) + "," + std::to_string(castNum) + "\r\n");
    host_.AwaitResponse(2);
  }
  return Trapped([&] {
    const std::vector<std::string> fields = classic::Split(host_.ReplyBuffer(), ',');
    if (fields.size() < 5) classic::RaiseRuntimeError(CRuntimeError::kSubscriptOutOfRange);
    castField_ = fields[1];
    castFirstScan_ = classic::CLng(fields[3]);
    castLastScan_ = classic::CLng(fields[4]);
  });
}

// ---- TWL69p

TWL69p::TWL69p(IAutoFireHost& host)
    : CHalfDuplexClass(host, EAutoFireClass::kTWL69p,
                       {"TWL69plus", 1000, 9600, 2501, "initlogging", "dcal", "*ds", "ds", true, true, 1},
                       {9600, "N", 8, -9, 250}, kFullBauds) {
  configSet_.front() = Caption(true);
  nochars_ = 3;
}

std::string TWL69p::Caption(bool afm) const { return PairCaption(afm, "TWL69plus"); }

int32_t TWL69p::UpLoadInit(int16_t code, int32_t startScan, int32_t endScan) {
  Send(host_, "outputformat=0\r\n");
  return CAutoFireClass::UpLoadInit(code, startScan, endScan);
}

bool TWL69p::CastOutside(int32_t cast) const { return cast < 1 || cast > casts_ || cast > kLastCast; }

// The planned range changes only after the short header was read in full; on a failure firstScan_,
// lastScan_ and blockEnd_ keep their values.
bool TWL69p::TakeCastRange(int32_t cast) {
  if (ParseShortHeader(cast) != 0) return false;
  firstScan_ = blockEnd_ = castFirstScan_;
  lastScan_ = castLastScan_;
  return true;
}

// A retry repeats lastCommand_ without taking a new block or counting one down, and the flag is
// cleared, so one Retry repeats one command. With identifier 7 and a block from 1 to 200 the
// command is "#07dd1,200" and the result 200. A blockEnd_ of 0 leaves the end open, as in "dd1,".
int32_t TWL69p::UpLoadCommand(int16_t, std::string& command) {
  if (!retry_) {
    if (NextBlock() != EBlockStep::kAtEnd) scansToSkip_ = 0;
    --blocksRemaining_;
    lastCommand_.clear();
    if (halfDuplexId_ >= 1 && halfDuplexId_ <= 99) lastCommand_ = "#" + classic::FormatDigits(halfDuplexId_, 2);
    lastCommand_ += "dd" + std::to_string(blockStart_) + ",";
    if (blockEnd_ != 0) lastCommand_ += std::to_string(blockEnd_);
  }
  retry_ = false;
  command = lastCommand_;
  return blockEnd_ - blockStart_ + 1;
}

// ---- TWL91

TWL91::TWL91(IAutoFireHost& host)
    : CHalfDuplexClass(host, EAutoFireClass::kTWL91,
                       {"TWL91", 1000, 9600, 3001, "initlogging", "dcal", "*ds", "ds", true, true, 1},
                       {9600, "N", 8, -9, 250}, kFullBauds) {
  configSet_.front() = Caption(true);
  nochars_ = 3;
}

std::string TWL91::Caption(bool afm) const { return PairCaption(afm, "TWL91"); }

}  // namespace portalkaf
