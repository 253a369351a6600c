#pragma once
// The deck units of the ship CTD systems, which the classic terminal treats
// as plain terminals: the TWL 64 in its four connection modes, the TWL 79
// and the TWL 77. They send no command of their own, keep no memory, casts,
// coefficients or log; only the firmware version is read from a status
// reply. One body; the classes differ in their constants.
#include <cstdint>
#include <string>
#include <vector>

#include "classic/portalk/instruments/TypedInstrument.h"

namespace portalk {

class CDeckUnit : public CTypedInstrument {
 public:
  int16_t ScansToSkip() const override { return scansToSkip_; }
  void ScansToSkip(int16_t value) override { scansToSkip_ = value; }
  int16_t HalfDuplexID() const override { return halfDuplexId_; }
  void HalfDuplexID(int16_t value) override { halfDuplexId_ = value; }
  std::string Mode() const override { return {}; }
  void Mode(const std::string&) override {}

  int32_t ConnectWait() const override { return 500; }
  void Reset() override { Version("?"); }
  int32_t UpLoadCommand(int16_t, std::string&) override { return 0; }
  int32_t UpLoadInit(int16_t, int32_t, int32_t) override { return 0; }
  int16_t ParseCastHeaders(std::string&) override { return 0; }
  int16_t ParseShortHeader(int32_t) override { return 0; }
  // The version from after the first "V " (or "V", else the first
  // character) to the next blank; -9 and the version kept where none follows.
  int16_t ParseStatus(std::string& text) override;
  int16_t ParseShortStatus() override { return -9; }
  int16_t CharWait() const override { return 20; }
  int32_t OldBaud() const override { return oldBaud_; }
  int16_t HelpFileBaseContext() const override { return helpBase_; }
  std::vector<int32_t> ValidBauds() const override { return bauds_; }
  std::string StatusString() const override { return status_; }

 protected:
  CDeckUnit(int number, IPortalkHost& host, std::string status, int32_t oldBaud, int16_t helpBase,
            std::vector<int32_t> bauds)
      : CTypedInstrument(number, host), status_(std::move(status)), oldBaud_(oldBaud), helpBase_(helpBase),
        bauds_(std::move(bauds)) {}

 private:
  const std::string status_;
  const int32_t oldBaud_;
  const int16_t helpBase_;
  const std::vector<int32_t> bauds_;
  int16_t halfDuplexId_ = 0;
  int16_t scansToSkip_ = 0;
};

class TWL64Interface : public CDeckUnit {
 public:
  explicit TWL64Interface(IPortalkHost& host) : CDeckUnit(0, host, "ds", 19200, 501, {9600, 19200, 38400}) {}
};

class TWL64Modem : public CDeckUnit {
 public:
  explicit TWL64Modem(IPortalkHost& host) : CDeckUnit(1, host, "", 0, 501, {300}) {}
};

class TWL64Remote : public CDeckUnit {
 public:
  explicit TWL64Remote(IPortalkHost& host)
      : CDeckUnit(2, host, "ds", 0, 501, {300, 600, 1200, 2400, 4800, 9600, 19200}) {}
};

class TWL64Uplink : public CDeckUnit {
 public:
  explicit TWL64Uplink(IPortalkHost& host) : CDeckUnit(3, host, "", 0, 501, {19200}) {}
};

class TWL79 : public CDeckUnit {
 public:
  explicit TWL79(IPortalkHost& host) : CDeckUnit(13, host, "ds", 9600, 9001, {9600, 19200}) {}
};

class TWL77 : public CDeckUnit {
 public:
  explicit TWL77(IPortalkHost& host) : CDeckUnit(11, host, "ds", 9600, 8501, {300, 4800, 9600, 19200}) {}
};

}  // namespace portalk
