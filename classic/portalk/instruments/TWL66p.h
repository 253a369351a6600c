#pragma once
// The TWL 66plus moored CTD: the TWL 69plus's commands, always in the moored
// mode, reached over RS-232, RS-485 or an inductive modem; on an addressed
// link its status, short status and log commands carry the address, and
// its block size stays at 200 scans.
#include "classic/portalk/instruments/TWL69p.h"

namespace portalk {

class TWL66p : public TWL69p {
 public:
  explicit TWL66p(IPortalkHost& host);
  void Mode(const std::string&) override {}
  std::string Mode() const override { return "MOORED"; }
  void HalfDuplexID(int16_t value) override;
  int16_t HalfDuplexID() const override { return TWL69p::HalfDuplexID(); }
  int16_t CharWait() const override { return 40; }
  int16_t HelpFileBaseContext() const override { return 7001; }
  std::string ShortStatus() const override { return Addressed("*ds"); }
  std::string StatusString() const override { return Addressed("ds"); }
  std::string InitString() const override;
  int16_t ParseShortStatus() override;
  int16_t ParseStatus(std::string& text) override;
  int16_t ParseCastHeaders(std::string& text) override { return KeepHeaderLines(text, 8); }
  int32_t UpLoadInit(int16_t code, int32_t first, int32_t last) override;
  bool IModem() const override { return iModem_; }
  void IModem(bool value) override;
  bool RS485() const override { return rs485_; }
  void RS485(bool value) override;

 private:
  // "#NN" + command behind a modem, "@@#NN" + command on RS-485.
  std::string Addressed(const std::string& command) const;
  std::string Address() const;
  bool iModem_ = false;
  bool rs485_ = false;
};

}  // namespace portalk
