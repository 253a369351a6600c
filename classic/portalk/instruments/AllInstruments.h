#pragma once
// The one interface through which the classic terminal talks about the
// instrument it serves: commands, timings, prompts, limits and parsed state.
// The members stand in the interface's slot order; the first seven are
// properties (a read and a write). This class itself is the neutral
// instrument: every member answers 0, false or the empty text and ignores
// what it is given, except that the operations that talk to an instrument
// answer -9, so a command given before a type exists fails visibly.
//
// Upload style codes (`code`): 0 all memory as one file, 1 by scan range,
// 2 one cast, 3 all casts separated by cast, 4 by cast range.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace portalk {

class IPortalkHost;

class AllInstruments {
 public:
  AllInstruments() = default;
  virtual ~AllInstruments() = default;
  AllInstruments(const AllInstruments&) = delete;
  AllInstruments& operator=(const AllInstruments&) = delete;

  // 1 to 7
  virtual int32_t UploadBaud() const { return 0; }
  virtual void UploadBaud(int32_t) {}
  virtual std::string Version() const { return {}; }
  virtual void Version(const std::string&) {}
  virtual std::string Mode() const { return {}; }
  virtual void Mode(const std::string&) {}
  virtual int16_t ScansToSkip() const { return 0; }
  virtual void ScansToSkip(int16_t) {}
  virtual int16_t HalfDuplexID() const { return 0; }
  virtual void HalfDuplexID(int16_t) {}
  virtual int16_t BlockSize() const { return 0; }
  virtual void BlockSize(int16_t) {}
  virtual bool Retry() const { return false; }
  virtual void Retry(bool) {}
  // 8 to 21
  virtual void SetDefaultConfig() {}
  virtual bool HasTestBaud() const { return false; }
  virtual int16_t InstNumber() const { return 0; }
  virtual int32_t BlocksRemaining() const { return 0; }
  virtual bool ButtonSettings(int16_t /*index*/) const { return false; }
  virtual int16_t Casts() const { return 0; }
  virtual int32_t ConnectWait() const { return 0; }
  virtual std::string CoeffString() const { return {}; }
  virtual void Reset() {}
  virtual std::string InitString() const { return {}; }
  virtual std::string Header(int32_t /*castnum*/) const { return {}; }
  virtual std::string InstrType() const { return {}; }
  virtual int16_t nochars() const { return 0; }
  virtual std::string ShortStatus() const { return {}; }
  // 22 to 30
  virtual int32_t ParseCoeff(std::vector<double>& /*coeffs*/, std::string& /*text*/) { return 0; }
  virtual int32_t UpLoadCommand(int16_t /*code*/, std::string& command) {
    command.clear();
    return 0;
  }
  virtual int32_t UpLoadInit(int16_t /*code*/, int32_t /*first*/, int32_t /*last*/) { return 0; }
  virtual std::string Log() const { return {}; }
  virtual bool MenuSettings(int16_t /*index*/) const { return false; }
  virtual int16_t ParseCastHeaders(std::string& /*text*/) { return -9; }
  virtual int16_t ParseShortHeader(int32_t /*castnum*/) { return -9; }
  virtual int16_t ParseStatus(std::string& /*text*/) { return -9; }
  virtual int16_t ParseShortStatus() { return -9; }
  // 31 to 48
  virtual int16_t CastStart() const { return 0; }
  virtual int16_t CastEnd() const { return 0; }
  virtual int32_t Scans() const { return 0; }
  virtual std::string SerialNum() const { return {}; }
  virtual bool SwitchBaud() const { return false; }
  virtual int16_t CharWait() const { return 0; }
  virtual bool HasCoeff() const { return false; }
  virtual bool HasHeaders() const { return false; }
  virtual int32_t OldBaud() const { return 0; }
  virtual int16_t HelpFileBaseContext() const { return 0; }
  virtual std::vector<int32_t> ValidBauds() const { return {}; }
  virtual bool IModem() const { return false; }
  virtual void DumpBinary(bool) {}
  virtual bool DumpBinary() const { return false; }
  virtual void IModem(bool) {}
  virtual bool RS485() const { return false; }
  virtual void RS485(bool) {}
  virtual std::string StatusString() const { return {}; }

  // Beyond the interface's slots, for the upload's own checks and messages:
  // the first and last scan of the range the last UpLoadInit set up; false
  // for an instrument that plans none.
  virtual bool UploadRange(int32_t& /*first*/, int32_t& /*last*/) const { return false; }
  // The numbers the instrument gives the first and the last scan of its
  // memory (the first 0 or 1; most types read the last into Scans()).
  virtual int32_t FirstScan() const { return 0; }
  virtual int32_t LastScan() const { return Scans(); }
  // For the configuration dialog: the rates the upload list offers, and why
  // an upload of style `code` cannot go at `baud` (the rate has no code in
  // the instrument's commands), empty when it can.
  virtual std::vector<int32_t> UploadBauds() const { return ValidBauds(); }
  virtual std::string RefuseUploadRate(int16_t /*code*/, int32_t /*baud*/) const { return {}; }
};

// The current instrument: never empty for its users. Reading it when no
// type was made current, or after it was released, makes a neutral instrument.
class CurrentInstrument {
 public:
  AllInstruments* operator->() { return &Get(); }
  AllInstruments& operator*() { return Get(); }
  AllInstruments& Get();
  // Takes the object away (the next read makes a neutral one).
  void Release() { object_.reset(); }
  // Makes `object` current; the previous object is given back.
  std::unique_ptr<AllInstruments> Replace(std::unique_ptr<AllInstruments> object);

 private:
  std::unique_ptr<AllInstruments> object_;
};

}  // namespace portalk
