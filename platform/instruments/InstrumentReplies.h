#pragma once
// What an RS-232 logging instrument answers to the state and upload commands:
// the XML texts of its replies, made from its configuration (types, sensors,
// calibrations of the simulated cast) and its memory image. Only the body of
// each reply is made here; echo, the executed tag and the prompt are the
// command interpreter's (Rs232Instrument.h).
#include <cstdint>
#include <ctime>
#include <string>

#include "platform/config/CTD.h"
#include "platform/instruments/MemoryImage.h"

namespace tw::instruments {

struct SInstrumentIdentity {
  std::string deviceType = "TWL69plus";
  std::string serialNumber = "01694711";
  std::string version;  // the HardwareData attribute Version; none when empty
  std::string firmwareVersion = "2.3.1";
};

struct SOutputSettings {
  bool echo = false;
  bool executedTag = false;
  // "S>" after CR LF ends every reply and answers the wake-up. Without it a
  // reply ends with its <Executed/> (with the executed tag on), and so does
  // the answer to the wake-up.
  bool prompt = true;
};

// `t` as strftime's `format` writes it in UTC.
std::string FormatTime(const char* format, std::time_t t);

// The configuration type a device type's instrument carries (the dispatcher's
// device types; TWL 69plus V2 for any other text).
int ConfigurationTypeOfDevice(const std::string& deviceType);
// The TWL 95 tsunami recorder: its memory is pages, its calibration is in
// its configuration data.
bool IsTwl95Device(const std::string& deviceType);

// The CRC of an upload block as the instrument reports it in DataCRC: the
// CRC-32 register (IEEE 802.3, reflected, starting at all ones) without its
// final inversion, over the hexadecimal digit characters of a text block or
// over the bytes of a binary one.
uint32_t UploadBlockCrc(const std::string& bytes);

class CInstrumentReplies {
 public:
  CInstrumentReplies(const SInstrumentIdentity& identity, const CCTD& configuration,
                     const CMemoryImage& memory);

  std::string HardwareData() const;
  // `instrumentTime`: the instrument's own clock, in seconds since 1970.
  std::string StatusData(std::time_t instrumentTime) const;
  std::string ConfigurationData(const SOutputSettings& output) const;
  std::string CalibrationCoefficients() const;
  std::string EventCounters() const;
  // Profiles first to last (from 1); all of them when first is 0.
  std::string WrappedHeaders(int first, int last, std::time_t castStart) const;
  std::string TextHeaders(int first, int last, std::time_t castStart) const;
  // The text headers of a moored instrument behind an inductive modem
  // (before its firmware wrapped them): each line begins "hdr" instead of "cast".
  std::string MooredTextHeaders(int first, int last, std::time_t castStart) const;
  // Empty when the profile does not exist.
  std::string ProfileAddress(int profile) const;

  // An upload block; empty when the range lies outside memory. `binary`
  // gives the raw bytes in Data, else hexadecimal text, 32 digits a line.
  // `dataShortBy` leaves that many bytes out of Data; `crcFlip` is XORed into
  // the reported CRC (both for the faults of a test).
  std::string UploadBlock(uint32_t address, uint32_t count, bool binary, uint32_t dataShortBy = 0,
                          uint32_t crcFlip = 0) const;

  // "<Error type='INVALID COMMAND' msg='...'/>"
  // A TWL 72plus file block: `count` bytes of the memory from `address`
  // between <envelope><bytereq>count</bytereq><![CDATA[ and ]]>, then the
  // bytes sent and their CRC (decimal); empty outside memory.
  std::string FileBlock(uint32_t address, uint32_t count) const;
  static std::string Error(const std::string& type, const std::string& message);

  const SInstrumentIdentity& Identity() const { return m_identity; }
  const CMemoryImage& Memory() const { return m_memory; }

 private:
  std::string Attributes() const;
  // When a logger's battery went in (seconds since 1970).
  std::time_t BatteryInstalled() const;
  std::string CastHeaderLine(int profile, std::time_t castStart) const;

  SInstrumentIdentity m_identity;
  const CCTD& m_configuration;
  const CMemoryImage& m_memory;
};

}  // namespace tw::instruments
