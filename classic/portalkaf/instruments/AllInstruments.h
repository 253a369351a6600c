#pragma once
// The one interface through which PortalkAF talks about an instrument: its
// serial settings, the commands it understands, the parsing of its status
// and header replies, the helpers of a memory upload, the tables that enable
// the toolbar buttons and menus, and the configuration dialog's defaults.
// The members stand in the interface's slot order: twelve properties (a read
// and a write each), then the 37 members.
//
// This class itself is the neutral instrument, the program's "no
// instrument": each property is a stored field (0, false or the empty text
// at first), every other member gives its base result (0, false, empty, no
// list) and the operations do nothing, so a button or menu that depends on
// the instrument is disabled and a parse succeeds without storing anything.
//
// Upload methods (`code`): 0 all as a single file, 1 by scan number range,
// 2 from a single cast, 3 all separated by cast, 4 by cast number range.
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace portalkaf {

// An item of the configuration dialog's defaults: empty, a 16-bit or 32-bit
// number, a truth value or a text.
using ConfigValue = std::variant<std::monostate, int16_t, int32_t, bool, std::string>;

class AllInstruments {
 public:
  AllInstruments() = default;
  virtual ~AllInstruments() = default;
  AllInstruments(const AllInstruments&) = delete;
  AllInstruments& operator=(const AllInstruments&) = delete;

  // 1 to 12: the properties.
  virtual int32_t UploadBaud() const { return uploadBaud_; }
  virtual void UploadBaud(int32_t value) { uploadBaud_ = value; }
  virtual int32_t Baud() const { return baud_; }
  virtual void Baud(int32_t value) { baud_ = value; }
  virtual std::string Parity() const { return parity_; }
  virtual void Parity(const std::string& value) { parity_ = value; }
  virtual int16_t DataBits() const { return dataBits_; }
  virtual void DataBits(int16_t value) { dataBits_ = value; }
  virtual uint8_t port() const { return port_; }
  virtual void port(uint8_t value) { port_ = value; }
  virtual std::string Version() const { return version_; }
  virtual void Version(const std::string& value) { version_ = value; }
  virtual std::string Mode() const { return mode_; }
  virtual void Mode(const std::string& value) { mode_ = value; }
  virtual int16_t ScansToSkip() const { return scansToSkip_; }
  virtual void ScansToSkip(int16_t value) { scansToSkip_ = value; }
  virtual int16_t HalfDuplexID() const { return halfDuplexId_; }
  virtual void HalfDuplexID(int16_t value) { halfDuplexId_ = value; }
  virtual int16_t BlockSize() const { return blockSize_; }
  virtual void BlockSize(int16_t value) { blockSize_ = value; }
  virtual bool Retry() const { return retry_; }
  virtual void Retry(bool value) { retry_ = value; }
  virtual std::string AutoFireType() const { return autoFireType_; }
  virtual void AutoFireType(const std::string& value) { autoFireType_ = value; }

  // 13 to 49: the members.
  virtual int32_t BlocksRemaining() const { return 0; }
  virtual bool ButtonSettings(int16_t /*index 1 to 13*/) const { return false; }
  virtual int16_t Casts() const { return 0; }
  virtual ConfigValue ConfigSet(int16_t /*index 1 to 53*/) const { return {}; }
  virtual int32_t ConnectWait() const { return 0; }
  virtual std::string CoeffString() const { return {}; }
  virtual void Reset() {}
  virtual std::string InitString() const { return {}; }
  virtual std::string Header(int32_t& /*castNum*/) const { return {}; }
  virtual std::string InstrType() const { return {}; }
  virtual int16_t nochars() const { return 0; }
  virtual std::string ShortStatus() const { return {}; }
  virtual int32_t UpLoadCommand(int16_t /*code*/, std::string& command) {
    command.clear();
    return 0;
  }
  virtual int32_t UpLoadInit(int16_t /*code*/, int32_t /*startScan*/, int32_t /*endScan*/) { return 0; }
  virtual std::string Log() const { return {}; }
  virtual bool MenuSettings(int16_t /*index 1 to 10*/) const { return false; }
  virtual int16_t ParseCastHeaders(std::string& /*reply*/) { return 0; }
  virtual int16_t ParseShortHeader(int32_t& /*castNum*/) { return 0; }
  virtual int16_t ParseStatus(std::string& /*reply*/) { return 0; }
  virtual int16_t ParseShortStatus() { return 0; }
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
  // The list itself (a caller that changes it changes the object's); null: no list.
  virtual std::vector<int32_t>* ValidBauds() { return nullptr; }
  virtual bool IModem() const { return false; }
  virtual void DumpBinary(bool) {}
  virtual void IModem(bool) {}
  virtual bool RS485() const { return false; }
  virtual void RS485(bool) {}
  virtual std::string StatusString() const { return {}; }

 protected:
  int32_t uploadBaud_ = 0;
  int32_t baud_ = 0;
  std::string parity_;
  int16_t dataBits_ = 0;
  uint8_t port_ = 0;
  std::string version_;
  std::string mode_;
  int16_t scansToSkip_ = 0;
  int16_t halfDuplexId_ = 0;
  int16_t blockSize_ = 0;
  bool retry_ = false;
  std::string autoFireType_;
};

// One of the program's three instrument objects (the current instrument, the
// saved CTD, the auto-fire unit). Slots share objects, as object variables
// do: the auto-fire unit's object is the current instrument's while it is
// current. An empty slot is never a failure: the first call through it puts
// a neutral instrument there.
class CInstrumentSlot {
 public:
  AllInstruments* operator->() { return &Get(); }
  AllInstruments& operator*() { return Get(); }
  AllInstruments& Get();
  const std::shared_ptr<AllInstruments>& Object() const { return object_; }
  void Set(std::shared_ptr<AllInstruments> object) { object_ = std::move(object); }
  // Empties the slot (the next call makes a neutral instrument).
  void Release() { object_.reset(); }
  bool Empty() const { return !object_; }
  // Whether two slots hold the same object.
  bool SameAs(const CInstrumentSlot& other) const { return object_ && object_ == other.object_; }

 private:
  std::shared_ptr<AllInstruments> object_;
};

// Text of an item for the dialog: a text as it is, a number in decimal, a
// truth value as "True"/"False", empty as "".
std::string ConfigText(const ConfigValue& value);
// Truth of an item (an empty or a zero number false; a text never true).
bool ConfigTruth(const ConfigValue& value);

}  // namespace portalkaf
