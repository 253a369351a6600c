/*
 * Reads fault descriptions from text and applies the byte-level ones to a stream. ParseFault takes
 * a name, an "@offset" for the kinds that have a place in the stream, and a ":argument" whose
 * meaning depends on the kind. ApplyByteFault then works on one byte at a time and handles
 * flipping, dropping, inserting and garbling; for other kinds it changes nothing and returns
 * false. Random choices come from the caller's generator, so an equal starting state and equal
 * calls repeat them.
 */
#include "platform/instruments/InstrumentFaults.h"

#include <cstdlib>
#include <map>

namespace tw::instruments {

namespace {

bool ParseUnsigned(const std::string& text, uint64_t* value) {
  // Checked first because strtoull would also take spaces and a sign. A number too large for 64
  // bits comes out as the largest value.
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
  *value = std::strtoull(text.c_str(), nullptr, 10);
  return true;
}

}  // namespace

// ParseFault refuses an offset for these kinds: "wrongcrc:3" is read, "wrongcrc@3" is not.
bool IsBlockFault(EFault kind) {
  return kind == EFault::kWrongCrc || kind == EFault::kShortBlock || kind == EFault::kRefusedBlock ||
         kind == EFault::kUnansweredBlock || kind == EFault::kWrongEndTag || kind == EFault::kFewerBytes;
}

bool ParseFault(const std::string& text, SFault* fault) {
  static const std::map<std::string, EFault> kKinds = {
      {"flip", EFault::kFlipBits},       {"drop", EFault::kDropBytes},
      {"insert", EFault::kInsertBytes},  {"garble", EFault::kGarbleRate},
      {"pause", EFault::kPause},         {"silence", EFault::kSilence},
      {"hangup", EFault::kHangUp},       {"wrongcrc", EFault::kWrongCrc},
      {"shortblock", EFault::kShortBlock}, {"chatter", EFault::kChatter},
      {"slow", EFault::kSlow},           {"refusedblock", EFault::kRefusedBlock},
      {"unansweredblock", EFault::kUnansweredBlock}, {"wrongendtag", EFault::kWrongEndTag},
      {"fewerbytes", EFault::kFewerBytes}};
  const std::size_t nameEnd = text.find_first_of("@:");
  auto kind = kKinds.find(text.substr(0, nameEnd));
  if (kind == kKinds.end()) return false;
  // Built apart from the result, so `fault` is unchanged when parsing fails.
  SFault parsed;
  parsed.kind = kind->second;
  std::string rest = nameEnd == std::string::npos ? "" : text.substr(nameEnd);
  const bool takesOffset = !IsBlockFault(parsed.kind) && parsed.kind != EFault::kSlow;
  if (takesOffset) {
    if (rest.empty() || rest[0] != '@') return false;
    const std::size_t colon = rest.find(':');
    // For "pause@100:500" the rest is "@100:500" with the colon at 4, so three characters give the
    // offset 100 and ":500" is left for the argument.
    if (!ParseUnsigned(rest.substr(1, colon == std::string::npos ? std::string::npos : colon - 1),
                       &parsed.offset))
      return false;
    rest = colon == std::string::npos ? "" : rest.substr(colon);
  } else if (!rest.empty() && rest[0] == '@') {
    return false;
  }
  const bool needsArgument = parsed.kind == EFault::kGarbleRate || parsed.kind == EFault::kPause ||
                             parsed.kind == EFault::kSlow;
  if (rest.empty()) {
    if (needsArgument) return false;
  } else {
    // Skips the colon. A colon with nothing after it leaves an empty argument, which the numeric
    // kinds refuse.
    const std::string argument = rest.substr(1);
    uint64_t number = 0;
    switch (parsed.kind) {
      case EFault::kGarbleRate: {
        char* end = nullptr;
        parsed.rate = std::strtod(argument.c_str(), &end);
        if (argument.empty() || *end || parsed.rate < 0 || parsed.rate > 1) return false;
        break;
      }
      case EFault::kPause:
      case EFault::kHangUp:
      case EFault::kSlow:
        // The range test comes before the cast, which would otherwise wrap a larger number to a
        // short time.
        if (!ParseUnsigned(argument, &number) || number > UINT32_MAX) return false;
        parsed.milliseconds = static_cast<uint32_t>(number);
        break;
      case EFault::kSilence:
      // These take an offset but no argument, so "silence@40:5" is refused.
      case EFault::kChatter: return false;
      default:
        // For the remaining kinds the argument is a count of at least 1.
        if (!ParseUnsigned(argument, &parsed.count) || parsed.count == 0) return false;
        break;
    }
  }
  *fault = parsed;
  return true;
}

// Draws again until the byte is none of these, so garbage cannot open or close a tag, begin "S>"
// or end a line.
char GarbageByte(std::mt19937& random) {
  for (;;) {
    const char c = static_cast<char>(random() & 0xFF);
    if (c != '<' && c != '>' && c != 'S' && c != '\r' && c != '\n') return c;
  }
}

// True means the fault is spent. `keep` is only ever cleared, so the caller must set it
// beforehand, and `before` is added to, not replaced.
bool ApplyByteFault(const SFault& fault, uint64_t offset, std::mt19937& random, char* byte, bool* keep,
                    std::string* before) {
  // With offset 10 and count 3 this holds for bytes 10, 11 and 12; a flip or drop reports itself
  // spent at 12.
  const bool here = offset >= fault.offset && offset < fault.offset + fault.count;
  switch (fault.kind) {
    case EFault::kFlipBits:
      // Exactly one bit is inverted, so the byte always changes.
      if (here) *byte = static_cast<char>(*byte ^ (1 << (random() % 8)));
      return offset + 1 >= fault.offset + fault.count;
    case EFault::kDropBytes:
      if (here) *keep = false;
      return offset + 1 >= fault.offset + fault.count;
    case EFault::kInsertBytes:
      // Inserts only at the exact offset; if that byte is never passed in, nothing is inserted and
      // the fault stays unspent.
      if (offset != fault.offset) return false;
      for (uint64_t n = 0; n < fault.count; ++n) before->push_back(GarbageByte(random));
      return true;
    case EFault::kGarbleRate:
      // The count plays no part: from the offset on, each byte may be hit, and a hit flips a bit,
      // drops the byte or doubles it. This kind is never spent.
      if (offset >= fault.offset && std::uniform_real_distribution<double>(0.0, 1.0)(random) < fault.rate) {
        switch (random() % 3) {
          case 0: *byte = static_cast<char>(*byte ^ (1 << (random() % 8))); break;
          case 1: *keep = false; break;
          default: before->push_back(*byte); break;
        }
      }
      return false;
    default: return false;
  }
}

}  // namespace tw::instruments
