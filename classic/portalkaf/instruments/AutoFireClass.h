#pragma once
// What the seven instrument classes of PortalkAF share: their four lists
// (the toolbar's and the menus' enabled states, the configuration dialog's
// 53 defaults, the baud rates the instrument takes), the caption that
// follows the auto-fire type, the class constants, the values the status
// and header parsers store, the error trap of the parsers, and the planning
// of an upload in blocks. A class gives its own tables, constants and
// initial values, and its own texts (the caption, the block request).
//
// The lists count from 1; an index outside a list (and a cast number
// outside 0 to 150) is an error that reaches the caller, as a CRuntimeError.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "classic/portalkaf/instruments/AllInstruments.h"
#include "classic/portalkaf/instruments/AutoFireHost.h"

namespace portalkaf {

// The classes in the columns of the defaults table.
enum class EAutoFireClass { kTWL69, kTWL72, kTWL69p, kTWL91, kTWL67AF, kAFM, kAFMonly };

// The constants of a class (members that answer the same on every call).
struct SClassConstants {
  const char* instrType;
  int32_t connectWait;
  int32_t oldBaud;
  int16_t helpFileBaseContext;  // of the auto-fire module for "AFM" (3501 for others)
  const char* initString = "";
  const char* coeffString = "";
  const char* shortStatus = "";
  const char* statusString = "";
  bool hasHeaders = true;
  bool hasCoeff = false;
  int16_t castStart = 0;
};

// The communication values creation gives and Reset puts back.
struct SCommunicationDefaults {
  int32_t baud;
  const char* parity;
  int16_t dataBits;
  int16_t halfDuplexId;
  int16_t blockSize;
};

// The 53 defaults of a class's configuration dialog (its column of the
// table), with `caption` as item 1.
std::vector<ConfigValue> DefaultConfigSet(EAutoFireClass column, const std::string& caption);
// Its toolbar and menu tables.
std::vector<bool> DefaultButtonSettings(EAutoFireClass column);
std::vector<bool> DefaultMenuSettings(EAutoFireClass column);

class CAutoFireClass : public AllInstruments {
 public:
  static constexpr int kLastCast = 150;

  CAutoFireClass(IAutoFireHost& host, EAutoFireClass column, const SClassConstants& constants,
                 const SCommunicationDefaults& defaults, std::vector<int32_t> validBauds);

  // The caption of the configuration dialog for an auto-fire type: `afm` when
  // it is exactly "AFM".
  virtual std::string Caption(bool afm) const = 0;

  void AutoFireType(const std::string& value) override;
  std::string AutoFireType() const override { return autoFireType_; }
  void BlockSize(int16_t value) override;
  int16_t BlockSize() const override { return blockSize_; }

  int32_t BlocksRemaining() const override { return blocksRemaining_; }
  bool ButtonSettings(int16_t index) const override;
  int16_t Casts() const override { return casts_; }
  ConfigValue ConfigSet(int16_t index) const override;
  int32_t ConnectWait() const override { return constants_.connectWait; }
  std::string CoeffString() const override { return constants_.coeffString; }
  void Reset() override;
  std::string InitString() const override { return constants_.initString; }
  std::string Header(int32_t& castNum) const override;
  std::string InstrType() const override { return constants_.instrType; }
  int16_t nochars() const override { return nochars_; }
  std::string ShortStatus() const override { return constants_.shortStatus; }
  int32_t UpLoadCommand(int16_t code, std::string& command) override;
  int32_t UpLoadInit(int16_t code, int32_t startScan, int32_t endScan) override;
  std::string Log() const override { return log_; }
  bool MenuSettings(int16_t index) const override;
  int16_t CastStart() const override { return constants_.castStart; }
  int16_t CastEnd() const override { return 0; }
  int32_t Scans() const override { return scans_; }
  std::string SerialNum() const override { return serialNumber_; }
  bool SwitchBaud() const override { return switchBaud_; }
  int16_t CharWait() const override { return 20; }
  bool HasCoeff() const override { return constants_.hasCoeff; }
  bool HasHeaders() const override { return constants_.hasHeaders; }
  int32_t OldBaud() const override { return constants_.oldBaud; }
  int16_t HelpFileBaseContext() const override { return constants_.helpFileBaseContext; }
  std::vector<int32_t>* ValidBauds() override { return &validBauds_; }
  std::string StatusString() const override { return constants_.statusString; }

  // A cast's record of the header table.
  struct SCastHeader {
    int32_t firstSample = 0;
    int32_t lastSample = 0;
    std::string date;
    std::string line;
  };
  const SCastHeader& CastHeader(int32_t cast) const;

 protected:
  // What creation and Reset set: the communication values of the class.
  virtual void ResetCommunication();
  // The request for scans `first` to `last` of a block ("" for a class that
  // asks for none).
  virtual std::string BlockRequest(int32_t /*first*/, int32_t /*last*/) const { return {}; }
  // A parse under the error trap: a run-time error ends it at once, keeps
  // what was stored before and gives `failure`.
  static int16_t Trapped(const std::function<void()>& parse, int16_t failure = -9);

  // The readers of reply texts, positions from 1. The firmware version:
  // after the first "V " (else the first "V", else from the start) up to the
  // next blank.
  static std::string VersionIn(const std::string& reply);
  // The text from `start` to the next blank at or after it; with no blank
  // after it the length comes out negative, a run-time error.
  static std::string UpToBlank(const std::string& reply, std::size_t start);
  // The position just past the first `keyword` at or after `from`. A missing
  // keyword is a run-time error: a number read from a fixed place of the
  // reply instead would be a wrong one.
  static std::size_t After(const std::string& reply, const std::string& keyword, std::size_t from = 1);
  // The serial number after "SN " (else "SN. ") up to the next blank; kept
  // when the reply has neither.
  void TakeSerialNumber(const std::string& reply);
  // The cast header table from the reply to "dh": entries "cast <n> ...
  // <date with a "/"> ... <sampleWord> <first> to <last> ...", numbered from
  // 0, each ended by CR LF. An entry past cast 150 is a run-time error. The
  // records the reply does not reach are emptied, so that no plan takes the
  // range of a cast an earlier reply told.
  void ParseHeaderTable(const std::string& reply, const std::string& sampleWord);
  // BlocksRemaining for the range first to last scan: every scan in a
  // block, the last one included.
  void PlanBlocks();
  // The block of the plan that comes next: the one scan of a one-scan range
  // (BlocksRemaining then 0), a block that advances (the first begins at the
  // first scan, each further one after the last, none past the last scan),
  // or, once the last scan is reached, the last block again. BlocksRemaining
  // is the caller's to count.
  enum class EBlockStep { kOneScan, kAdvanced, kAtEnd };
  EBlockStep NextBlock();
  // A cast an upload cannot ask for: the model numbers them from 0, and only
  // those the last status counted and the header table holds.
  virtual bool CastOutside(int32_t cast) const { return cast < 0 || cast > casts_ - 1 || cast > kLastCast; }
  // The first and last scan of a cast upload (the block end at the first),
  // from the cast header table; false when they cannot be had.
  virtual bool TakeCastRange(int32_t cast);
  // Sets the host's idle-tick count (creation and Reset of some classes).
  void PresetUploadIdleTicks(int32_t ticks) { host_.UploadIdleTicks() = ticks; }
  SCastHeader& CastHeader(int32_t cast);

  IAutoFireHost& host_;
  const SClassConstants constants_;
  const SCommunicationDefaults defaults_;
  std::vector<bool> buttons_;
  std::vector<bool> menus_;
  std::vector<ConfigValue> configSet_;
  std::vector<int32_t> validBauds_;

  std::string serialNumber_;
  int16_t casts_ = 0;
  int32_t scans_ = 0;
  std::string log_;
  bool switchBaud_ = false;
  int16_t nochars_ = 5;
  std::array<SCastHeader, kLastCast + 1> headers_{};
  // The upload plan: the range and the block being asked for.
  int32_t firstScan_ = 0, lastScan_ = 0, blockStart_ = 0, blockEnd_ = 0;
  int32_t blocksRemaining_ = 0;
};

}  // namespace portalkaf
