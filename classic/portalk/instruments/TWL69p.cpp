/*
 * Queries the instrument with short commands, keeps the parsed fields and cuts a scan range into
 * block commands. Ask sends a query and waits a fixed time; the reply is then read from the host's
 * shared ReplyBuffer, and the reading side switches collecting off. The short status supplies the
 * cast count and block size that a later upload depends on. For a cast, RangeOfCasts first asks
 * for its short header, and SetRange then prepares the state that UpLoadCommand advances.
 */
#include "classic/portalk/instruments/TWL69p.h"

#include <cmath>

#include "classic/portalk/common/Conversions.h"
#include "classic/portalk/instruments/PortalkHost.h"

namespace portalk {

using classic::CInt;
using classic::CLng;
using classic::CRuntimeError;

TWL69p::TWL69p(int number, IPortalkHost& host) : CTypedInstrument(number, host) { Mode("PROFILE"); }

void TWL69p::HalfDuplexID(int16_t value) {
  halfDuplexId_ = value >= 1 && value <= 99 ? value : -9;
  if (halfDuplexId_ == -9) {
    nochars_ = 3;
    blockSize_ = 250;
  } else {
    nochars_ = 10;
    blockSize_ = 200;
  }
}

void TWL69p::BlockSize(int16_t value) {
  if (value >= 200 && value <= 499) blockSize_ = value;
}

void TWL69p::Reset() {
  Version("?");
  nochars_ = 3;
  blockSize_ = 250;
}

std::vector<std::string> TWL69p::Fields(const std::string& reply) {
  std::vector<std::string> fields;
  // An empty reply gives no fields, while "a,,b" gives three with an empty middle one and a
  // trailing comma adds an empty last one.
  if (reply.empty()) return fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = reply.find(',', start);
    fields.push_back(reply.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return fields;
}

void TWL69p::Ask(const std::string& command, int32_t milliseconds) {
  ModuleState& state = Host().State();
  // Collecting is still on when this returns, so the caller has to clear CaptureReply once the
  // wait is over.
  state.CaptureReply = true;
  state.ReplyBuffer.clear();
  std::string text = command;
  Host().OutputString(text);
  Host().wait(milliseconds);
}

void TWL69p::TakeLogging(const std::string& field) { Host().SetLogging(field.find('N') == std::string::npos); }

void TWL69p::ReportStatusError() { Host().ShowMessage("Error intrepreting status message"); }

int16_t TWL69p::ParseShortStatus() {
  Ask("*ds\r", 500);
  std::string reply;
  if (!ShortStatusReply(reply)) return -9;
  try {
    const std::vector<std::string> f = Fields(reply);
    // Blanked first, so a reply that names neither model does not keep the old mode.
    Mode(" ");
    if (f.empty()) classic::RaiseRuntimeError(CRuntimeError::kSubscriptOutOfRange);
    if (f[0].find("OBP69") != std::string::npos) {
      Mode("PROFILE");
    } else if (f[0].find("OBP66") != std::string::npos) {
      Mode("MOORED");
    }
    // By now the mode has been updated even though the counts, block size and logging state stay
    // as they were.
    if (f.size() < 7) return 0;
    TakeCounts(f);
    blockSize_ = BlockSizeOf(f[5]);
    TakeLogging(f[6]);
  } catch (const CRuntimeError&) {
    ReportStatusError();
    return -9;
  }
  return 0;
}

int16_t TWL69p::ParseStatus(std::string& text) {
  Mode(text.find("moored") != std::string::npos ? "MOORED" : "PROFILE");
  return 0;
}

int16_t TWL69p::ParseShortHeader(int32_t castnum) { return AskShortHeader(castnum, 1000); }

bool TWL69p::ShortStatusReply(std::string& reply) {
  ModuleState& state = Host().State();
  // Collecting stops with the parse that asked for the reply.
  state.CaptureReply = false;
  reply = state.ReplyBuffer;
  return reply.find("command not allowed") == std::string::npos;
}

int16_t TWL69p::BlockSizeOf(const std::string& field) {
  const int16_t n = CInt(field);
  const int divisor = (n + 2) * 2;
  if (divisor == 0) classic::RaiseRuntimeError(CRuntimeError::kInvalidCall);  // division by zero
  // For n = 30 the divisor is 64 and the block size 256. The limits of the BlockSize setter do not
  // apply here; a very large n can round to 0, which SetRange refuses.
  return CInt(16384.0 / divisor);
}

void TWL69p::TakeCounts(const std::vector<std::string>& f) {
  serialNum_ = f[1];
  Version(f[2]);
  // A field that is no number raises an error here, after the serial number and firmware have
  // already been replaced.
  scans_ = CLng(f[3]);
  casts_ = CInt(f[4]);
}

int32_t TWL69p::RangeOfCasts(int16_t code, int32_t first, int32_t last) {
  // Casts count from 1, so with casts_ at 3 cast 3 is still valid.
  if (code == 2 && first > casts_) return -9;
  if (code == 3 && casts_ == 0) return -9;
  if (code == 4 && (first > casts_ || last > casts_)) return -9;
  if (code <= 1) return SetRange(first, last);
  // This sends a query and blocks for its wait; the call is virtual, and it fills castFirstScan_
  // and castLastScan_ for the next line.
  if (ParseShortHeader(first) == -9) return -9;
  return SetRange(castFirstScan_, castLastScan_);
}

int16_t TWL69p::AskShortHeader(int32_t castnum, int32_t milliseconds) {
  Host().State().PromptSeen = false;
  Ask("*dh" + std::to_string(castnum) + "," + std::to_string(castnum) + "\r\n", milliseconds);
  Host().State().CaptureReply = false;
  try {
    const std::vector<std::string> f = Fields(Host().State().ReplyBuffer);
    if (f.size() < 5) return -9;
    castFirstScan_ = CLng(f[3]);
    castLastScan_ = CLng(f[4]);
  } catch (const CRuntimeError&) {
    return -9;
  }
  return 0;
}

int16_t TWL69p::KeepHeaderLines(const std::string& text, std::size_t echo) {
  headerLines_.clear();
  if (text.size() <= echo) return 0;
  const std::string rest = text.substr(echo);
  std::size_t start = 0;
  for (;;) {
    const std::size_t lf = rest.find('\n', start);
    // Only the line feed is removed, so a carriage return stays at the end of the line, and a
    // final line feed adds an empty last entry.
    headerLines_.push_back(rest.substr(start, lf == std::string::npos ? std::string::npos : lf - start));
    if (lf == std::string::npos) break;
    start = lf + 1;
  }
  return 0;
}

int16_t TWL69p::ParseCastHeaders(std::string& text) { return KeepHeaderLines(text, 4); }

std::string TWL69p::Header(int32_t castnum) const {
  // Casts are numbered from 1 while the vector starts at 0; a number outside the listing raises an
  // error instead of returning an empty line.
  if (castnum < 1 || static_cast<std::size_t>(castnum) > headerLines_.size())
    classic::RaiseRuntimeError(CRuntimeError::kSubscriptOutOfRange);
  return headerLines_[static_cast<std::size_t>(castnum - 1)];
}

int32_t TWL69p::SetRange(int32_t first, int32_t last) {
  // A block size below one scan could never finish a range.
  if (blockSize_ < 1) return -9;
  rangeStart_ = first;
  rangeEnd_ = last;
  blockEnd_ = first;
  firstBlock_ = true;
  // Every scan of the range, the last one included: the count of scans, not
  // their span, divided by the block size and rounded up.
  const int64_t count = static_cast<int64_t>(last) - first + 1;
  // Scans 1 to 1000 in blocks of 250 make 4 blocks, and 1 to 1001 make 5. The 64-bit count keeps
  // the subtraction from overflowing.
  blocksRemaining_ = count > 0 ? static_cast<int32_t>((count + blockSize_ - 1) / blockSize_) : 0;
  return static_cast<int32_t>(count);
}

int32_t TWL69p::UpLoadInit(int16_t code, int32_t first, int32_t last) {
  // Depends on the mode from the last status, so a status has to be read before a cast upload.
  if (Mode() == "MOORED" && code > 1) return -9;
  return RangeOfCasts(code, first, last);
}

int32_t TWL69p::UpLoadCommand(int16_t /*code*/, std::string& command) {
  if (!retry_) {
    if (rangeStart_ == rangeEnd_) {
      blockStart_ = blockEnd_ = rangeStart_;
      blocksRemaining_ = 0;
      scansToSkip_ = 0;
    } else if (blockEnd_ < rangeEnd_) {
      scansToSkip_ = 0;
      // SetRange leaves blockEnd_ at the first scan, so without this flag the first block would
      // start one scan late. Scans 1 to 600 in blocks of 250 go out as 1 to 250, 251 to 500 and
      // 501 to 600, the last one clipped below.
      if (firstBlock_) {
        blockStart_ = rangeStart_;
        blockEnd_ = rangeStart_ + blockSize_ - 1;
      } else {
        blockStart_ = blockEnd_ + 1;
        blockEnd_ = blockEnd_ + blockSize_;
      }
      if (blockEnd_ > rangeEnd_) blockEnd_ = rangeEnd_;
    }
    firstBlock_ = false;
    --blocksRemaining_;
    lastCommand_ = (halfDuplexId_ >= 1 && halfDuplexId_ <= 99 ? "#" + classic::FormatDigits(halfDuplexId_, 2) : "") +
                   "dd" + std::to_string(blockStart_) + "," + (blockEnd_ == 0 ? "" : std::to_string(blockEnd_));
  }
  command = lastCommand_;
  retry_ = false;
  return blockEnd_ - blockStart_ + 1;
}

}  // namespace portalk
