#pragma once
// The instrument classes of the CTDs an auto-fire unit carries, and of the
// TWL 67plus V2 with its own auto-fire logic: their tables, constants,
// initial values and the settings only some of them keep (the upload rate
// and its code, the half-duplex identifier's block sizes). Their parsers of
// the status and header replies and their block requests, other than the
// TWL 69's, are not built yet: until they are, a parse succeeds and stores
// nothing, and a block asks for nothing.
#include <string>

#include "classic/portalkaf/instruments/AutoFireClass.h"

namespace portalkaf {

// A TWL 69 behind the auto-fire module or the TWL 96: the model class.
class TWL69 : public CAutoFireClass {
 public:
  explicit TWL69(IAutoFireHost& host);
  std::string Caption(bool afm) const override;
  int32_t UploadBaud() const override { return uploadBaud_; }
  void UploadBaud(int32_t value) override;
  using AllInstruments::ScansToSkip;
  int16_t ScansToSkip() const override { return 0; }
  void Reset() override;
  // The code of the upload rate in the upload command ("1" to "5").
  const std::string& BaudCode() const { return baudCode_; }

 protected:
  std::string BlockRequest(int32_t first, int32_t last) const override;

 private:
  std::string baudCode_;
};

class TWL72 : public CAutoFireClass {
 public:
  explicit TWL72(IAutoFireHost& host);
  std::string Caption(bool afm) const override;
  int32_t UploadBaud() const override { return uploadBaud_; }
  void UploadBaud(int32_t value) override;
  using AllInstruments::ScansToSkip;
  int16_t ScansToSkip() const override { return 0; }
  void Reset() override;
  // The command word of the upload rate ("da", "de", "db", "dc").
  const std::string& UploadWord() const { return uploadWord_; }

 private:
  std::string uploadWord_;
};

// The TWL 69plus and the TWL 91: the half-duplex identifier chooses the
// block size and the idle ticks of a block.
class CHalfDuplexClass : public CAutoFireClass {
 public:
  using CAutoFireClass::CAutoFireClass;
  int32_t UploadBaud() const override { return 0; }
  void UploadBaud(int32_t) override {}
  int16_t HalfDuplexID() const override { return halfDuplexId_; }
  void HalfDuplexID(int16_t value) override;

 protected:
  void ResetCommunication() override;
};

class TWL69p : public CHalfDuplexClass {
 public:
  explicit TWL69p(IAutoFireHost& host);
  std::string Caption(bool afm) const override;
};

class TWL91 : public CHalfDuplexClass {
 public:
  explicit TWL91(IAutoFireHost& host);
  std::string Caption(bool afm) const override;
};

// The TWL 67plus V2: its caption is its own whatever the auto-fire type.
class TWL67AF : public CAutoFireClass {
 public:
  explicit TWL67AF(IAutoFireHost& host);
  std::string Caption(bool afm) const override;
  void AutoFireType(const std::string& value) override { autoFireType_ = value; }
  std::string AutoFireType() const override { return autoFireType_; }
  int32_t UploadBaud() const override { return uploadBaud_; }
  void UploadBaud(int32_t) override {}
  using AllInstruments::ScansToSkip;
  int16_t ScansToSkip() const override { return 0; }
};

}  // namespace portalkaf
