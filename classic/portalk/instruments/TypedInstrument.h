#pragma once
// The part of every instrument class that its type's row of the type table
// gives: its number and name, its default record (SetDefaultConfig writes it
// into the record in force) and its toolbar and menu tables. A type whose
// class is not built yet is this alone, with the neutral answers for the rest.
#include "classic/portalk/instruments/AllInstruments.h"
#include "classic/portalk/instruments/InstrumentTypes.h"

namespace portalk {

class CTypedInstrument : public AllInstruments {
 public:
  CTypedInstrument(int number, IPortalkHost& host);

  void SetDefaultConfig() override;
  int16_t InstNumber() const override { return type_.number; }
  std::string InstrType() const override { return type_.typeName; }
  // An index outside 1 to 12 (13) is a subscript out of range, as for any list.
  bool ButtonSettings(int16_t index) const override;
  bool MenuSettings(int16_t index) const override;
  std::string Version() const override { return version_; }
  void Version(const std::string& version) override { version_ = version; }
  std::string Mode() const override { return mode_; }
  void Mode(const std::string& mode) override { mode_ = mode; }

 protected:
  const SInstrumentType& Type() const { return type_; }
  IPortalkHost& Host() const { return host_; }

 private:
  const SInstrumentType& type_;
  IPortalkHost& host_;
  std::string version_ = "?";
  std::string mode_;
};

}  // namespace portalk
