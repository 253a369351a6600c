#pragma once
// The instrument classes of the CTDs an auto-fire unit carries, and of the
// TWL 67plus V2 with its own auto-fire logic: their tables, constants and
// initial values, the settings only some of them keep (the upload rate and
// its code, the half-duplex identifier's block sizes), their parsers of the
// status and header replies and their block requests. Each class's texts
// live in a file of its own (TWL69.cpp, TWL72.cpp, HalfDuplexClasses.cpp for
// the TWL 69plus and the TWL 91, TWL67AF.cpp).
#include <string>
#include <vector>

#include "classic/portalkaf/instruments/AutoFireClass.h"

namespace portalkaf {

// The baud rates of most of the classes.
extern const std::vector<int32_t> kFullBauds;
// "AFM with <ctd> Configuration Options", or "TWL96 with ...".
std::string PairCaption(bool afm, const char* ctd);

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
  int16_t ParseStatus(std::string& reply) override;
  int16_t ParseCastHeaders(std::string& reply) override;
  // The code of the upload rate in the upload command ("1" to "5").
  const std::string& BaudCode() const { return baudCode_; }

 protected:
  std::string BlockRequest(int32_t first, int32_t last) const override;

 private:
  std::string baudCode_;
};

// A TWL 72: its status and "smpls" headers, and a cast asked for in one
// command at the upload rate ("da", "de", "db", "dc" and the cast's number),
// then character 17 for what follows.
class TWL72 : public CAutoFireClass {
 public:
  explicit TWL72(IAutoFireHost& host);
  std::string Caption(bool afm) const override;
  int32_t UploadBaud() const override { return uploadBaud_; }
  void UploadBaud(int32_t value) override;
  using AllInstruments::ScansToSkip;
  int16_t ScansToSkip() const override { return 0; }
  // A cast cannot be asked for again: Retry stays off after a cast upload.
  void Retry(bool value) override;
  bool Retry() const override { return retry_; }
  void Reset() override;
  int16_t ParseStatus(std::string& reply) override;
  int16_t ParseCastHeaders(std::string& reply) override;
  int32_t UpLoadInit(int16_t code, int32_t startScan, int32_t endScan) override;
  int32_t UpLoadCommand(int16_t code, std::string& command) override;
  // The command word of the upload rate ("da", "de", "db", "dc").
  const std::string& UploadWord() const { return uploadWord_; }

 private:
  std::string uploadWord_;
  int16_t lastKind_ = 0;
  std::string lastCommand_;
};

// The TWL 69plus and the TWL 91: the half-duplex identifier chooses the
// block size and the idle ticks of a block; the status comes from the
// short status "*ds" the class asks for itself, the headers are the reply's
// lines, and a cast's range comes from the short header "*dh<n>,<n>".
class CHalfDuplexClass : public CAutoFireClass {
 public:
  using CAutoFireClass::CAutoFireClass;
  int32_t UploadBaud() const override { return 0; }
  void UploadBaud(int32_t) override {}
  int16_t HalfDuplexID() const override { return halfDuplexId_; }
  void HalfDuplexID(int16_t value) override;
  // Line `castNum` - 1 of the header reply; outside the lines an error for the caller.
  std::string Header(int32_t& castNum) const override;
  // The mode alone: "MOORED" when the reply says "moored", else "PROFILE".
  int16_t ParseStatus(std::string& reply) override;
  // The header reply's lines after its first four characters, each with the
  // CR before its LF; -1 on a run-time error.
  int16_t ParseCastHeaders(std::string& reply) override;
  // Sends "*ds" and reads its comma fields: the model word (OBP69 profiling,
  // OBP66 moored), with seven fields or more the serial number, firmware,
  // scans, casts and the logging state of field 6 (an N: not logging),
  // shown at once. "command not allowed" gives -9 and changes nothing; a
  // reply it cannot read tells "Error intrepreting status message" and
  // gives -9. Collecting the reply ends with the call, whichever way.
  int16_t ParseShortStatus() override;
  // Sends "*dh<n>,<n>" and keeps fields 1, 3 and 4 of the reply (the cast's
  // first and last scan in 3 and 4); -9 for a reply of fewer fields or
  // without those numbers (no answer, a cast the CTD does not know).
  int16_t ParseShortHeader(int32_t& castNum) override;

  int32_t ShortHeaderFirstScan() const { return castFirstScan_; }
  int32_t ShortHeaderLastScan() const { return castLastScan_; }
  const std::vector<std::string>& HeaderLines() const { return headerLines_; }

 protected:
  void ResetCommunication() override;

  std::vector<std::string> headerLines_;
  std::string castField_;
  int32_t castFirstScan_ = 0, castLastScan_ = 0;
};

class TWL69p : public CHalfDuplexClass {
 public:
  explicit TWL69p(IAutoFireHost& host);
  std::string Caption(bool afm) const override;
  // Sends "outputformat=0" first, whatever follows; casts 1 to Casts (and
  // to 150), their range from the short header.
  int32_t UpLoadInit(int16_t code, int32_t startScan, int32_t endScan) override;
  // "dd<start>,<end>", behind "#NN" when the identifier is 1 to 99.
  int32_t UpLoadCommand(int16_t code, std::string& command) override;

 protected:
  bool CastOutside(int32_t cast) const override;
  bool TakeCastRange(int32_t cast) override;

 private:
  std::string lastCommand_;
};

// The TWL 91 plans no uploads.
class TWL91 : public CHalfDuplexClass {
 public:
  explicit TWL91(IAutoFireHost& host);
  std::string Caption(bool afm) const override;
  int32_t UpLoadInit(int16_t, int32_t, int32_t) override { return -9; }
  int32_t UpLoadCommand(int16_t, std::string&) override { return -1; }
};

// The TWL 67plus V2: its caption is its own whatever the auto-fire type; its
// status has "ncasts = ", its headers "smpls", its block request "dd s,e".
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
  int16_t ParseStatus(std::string& reply) override;
  int16_t ParseCastHeaders(std::string& reply) override;
  int32_t UpLoadCommand(int16_t code, std::string& command) override;

 protected:
  void ResetCommunication() override;
};

}  // namespace portalkaf
