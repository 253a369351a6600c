#pragma once
// The faults a simulated instrument can show, each switched on by a test or
// an option. Byte offsets count the bytes the instrument means to send, from
// 0 when it starts (before any fault changes them).
#include <cstdint>
#include <random>
#include <string>

namespace tw::instruments {

enum class EFault {
  kFlipBits,    // `count` bytes from `offset` each get one bit flipped
  kDropBytes,   // `count` bytes from `offset` are lost
  kInsertBytes, // `count` seeded bytes are put in before the byte at `offset`
  kGarbleRate,  // from `offset` on, each byte is flipped, dropped or doubled with probability `rate`
  kPause,       // `milliseconds` of quiet before the byte at `offset`
  kSilence,     // from `offset` on nothing more goes either way: a cable cut at the far end
  kHangUp,      // at `offset` the pseudo-terminal closes: an adapter pulled; with
                // `milliseconds` above 0 it comes back under the same name that much later
  kWrongCrc,    // the next `count` upload blocks report a wrong DataCRC
  kShortBlock,  // the next `count` upload blocks hold fewer bytes than their Bytes
  kRefusedBlock,     // the next `count` upload requests are answered with an Error element
  kUnansweredBlock,  // the next `count` upload requests get no reply at all
  kWrongEndTag, // the next `count` upload blocks end with a wrong end tag (one bit of its last letter flipped)
  kFewerBytes,  // the next `count` upload blocks of memory bring a quarter fewer bytes than asked, their Bytes and CRC telling so
  kChatter,     // from `offset` on, endless characters and never a prompt
  kSlow,        // every byte takes `milliseconds` longer than the line needs
};

struct SFault {
  EFault kind = EFault::kFlipBits;
  uint64_t offset = 0;
  uint64_t count = 1;
  double rate = 0.0;
  uint32_t milliseconds = 0;
};

// The text form of the option --fault:
//   flip@OFFSET[:COUNT]  drop@OFFSET[:COUNT]  insert@OFFSET[:COUNT]  garble@OFFSET:RATE
//   pause@OFFSET:MS  silence@OFFSET  hangup@OFFSET[:RETURN_MS]  wrongcrc[:COUNT]
//   shortblock[:COUNT]  refusedblock[:COUNT]  unansweredblock[:COUNT]  wrongendtag[:COUNT]
//   fewerbytes[:COUNT]  chatter@OFFSET  slow:MS
// False for a text of no such form.
bool ParseFault(const std::string& text, SFault* fault);

// The faults of upload blocks, which the instrument itself shows (the others
// are the line's).
bool IsBlockFault(EFault kind);

// A byte as an instrument hears one sent at another rate or framing, and as
// colliding senders give: seeded, and never one of a prompt ("<", ">", "S",
// CR, LF), so garbage never looks like a reply's end.
char GarbageByte(std::mt19937& random);

// What a fault of the bytes themselves (flip, drop, insert, garble) makes of
// the byte at `offset`: its bits, whether it is kept, and garbage (or the
// byte doubled) put before it. True when the fault is spent.
bool ApplyByteFault(const SFault& fault, uint64_t offset, std::mt19937& random, char* byte, bool* keep,
                    std::string* before);

}  // namespace tw::instruments
