#include "classic/portalkaf/instruments/AutoFireClass.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "classic/portalk/common/Conversions.h"

namespace portalkaf {

namespace {

using classic::CRuntimeError;

// The defaults table of the configuration dialog: one row an item, one
// letter a class in the order of EAutoFireClass (TWL69, TWL72, TWL69p,
// TWL91, TWL67AF, AFM, AFMonly), Y or N.
struct STruthRow {
  int16_t item;
  const char* classes;
};
constexpr STruthRow kTruthRows[] = {
    {3, "YYNNYNN"},  {4, "NNNNNNN"},  {6, "YYNNYNN"},  {7, "YYNNYNN"},  {9, "YYYYYNN"},  {11, "YYNNNYY"},
    {12, "YYNNNYY"}, {13, "YYYYYNN"}, {14, "NNYYYNN"}, {15, "YYNNNYY"}, {16, "YYNNNYY"}, {17, "YYNNNNN"},
    {18, "NNNNNNN"}, {19, "YYYYYNN"}, {20, "NNYYYNN"}, {21, "YYNNNNN"}, {23, "YYYNYNN"}, {24, "NNNNNNN"},
    {25, "YYYNYNN"}, {26, "NNNNNNN"}, {27, "YYYNYNN"}, {28, "YYYNYNN"}, {29, "YYYNYNN"}, {30, "NNNNNNN"},
    {31, "YYYNYNN"}, {32, "NNNNNNN"}, {33, "NYNNYNN"}, {34, "YYYNYYY"}, {35, "YYYNYYY"}, {36, "YYYNYYY"},
    {37, "NNNNNNN"}, {38, "YYYNYYY"}, {39, "NNNNNNN"}, {40, "YYYYYYN"}, {41, "NNNNYNN"}, {42, "YYYYNYN"},
    {43, "YYYYYYY"}, {44, "YYYYNYY"}, {45, "YYNNYYN"}, {46, "YYNNYYN"}, {47, "YYNNYYN"}, {48, "YYNNYYN"},
    {49, "YYNNYYN"}, {50, "YYNNYYN"}, {51, "YYNNYYN"}, {52, "YYNNYYN"}, {53, "YYNNYYN"},
};

// The items that are not truth values, by class: the page in front (2), the
// captions of the two version options (5, 8) and the two baud texts (10, 22).
struct SOtherItems {
  int16_t page;
  const char* versionLess;
  const char* versionGreat;
  const char* baud;
  const char* uploadBaud;
};
constexpr SOtherItems kOtherItems[] = {
    {0, "Version less than 3.0", "Version 3.0 or greater", "600", "19200"},   // TWL69
    {0, "Version less than 3.0", "Version 3.0 or greater", "600", "19200"},   // TWL72
    {0, "", "", "9600", "9600"},                                              // TWL69p
    {0, "", "", "9600", "9600"},                                              // TWL91
    {0, "Version less than 1.6", "Version 1.6 or greater", "9600", "9600"},   // TWL67AF
    {0, "", "", "4800", "4800"},                                              // AFM
    {4, "", "", "4800", "4800"},                                              // AFMonly
};

// The toolbar (Connect CTD, Connect AFM, Status, Headers, AFM, Init Log,
// Capture, Upload, Program, ARM, Diag, Stop, Discon) and the menus (Baud
// Rate, Parity, Data Bits, Prepare Diagnostics, Closure Parameters, Program
// Auto Fire, Arm Auto Fire, Initialize Data Log, Log data, Data Headers...).
constexpr const char* kButtons[] = {"YYYYNYYYNNYYY", "YYYYNYYYNNYYY", "YYYYNYYYNNYYY", "YYYNNNYNNNNYY",
                                    "YNYYYYYYYYYYY", "YYYNYNYYYYNYY", "NYYNYNYYYYNYY"};
constexpr const char* kMenus[] = {"YYYYNNNYYY", "YYYYNNNYYY", "YYYYNNNYNY", "YYYNNNNNNN",
                                  "YNNYYYYYNY", "NNNNYYYNNN", "NNNNYYYNNN"};

std::vector<bool> Truths(const char* letters) {
  std::vector<bool> values;
  for (const char* c = letters; *c; ++c) values.push_back(*c == 'Y');
  return values;
}

std::size_t Column(EAutoFireClass column) { return static_cast<std::size_t>(column); }

}  // namespace

std::vector<ConfigValue> DefaultConfigSet(EAutoFireClass column, const std::string& caption) {
  const std::size_t c = Column(column);
  std::vector<ConfigValue> items(53);
  items[0] = caption;
  const SOtherItems& other = kOtherItems[c];
  items[1] = other.page;
  items[4] = std::string(other.versionLess);
  items[7] = std::string(other.versionGreat);
  items[9] = std::string(other.baud);
  items[21] = std::string(other.uploadBaud);
  for (const STruthRow& row : kTruthRows) items[static_cast<std::size_t>(row.item - 1)] = row.classes[c] == 'Y';
  return items;
}

std::vector<bool> DefaultButtonSettings(EAutoFireClass column) { return Truths(kButtons[Column(column)]); }
std::vector<bool> DefaultMenuSettings(EAutoFireClass column) { return Truths(kMenus[Column(column)]); }

CAutoFireClass::CAutoFireClass(IAutoFireHost& host, EAutoFireClass column, const SClassConstants& constants,
                               const SCommunicationDefaults& defaults, std::vector<int32_t> validBauds)
    : host_(host),
      constants_(constants),
      defaults_(defaults),
      buttons_(DefaultButtonSettings(column)),
      menus_(DefaultMenuSettings(column)),
      configSet_(DefaultConfigSet(column, "")),
      validBauds_(std::move(validBauds)) {
  autoFireType_ = "AFM";
  version_ = "?";
  baud_ = defaults.baud;
  parity_ = defaults.parity;
  dataBits_ = defaults.dataBits;
  halfDuplexId_ = defaults.halfDuplexId;
  blockSize_ = defaults.blockSize;
}

void CAutoFireClass::AutoFireType(const std::string& value) {
  autoFireType_ = value;
  // Item 1 goes, the caption for the new type takes its place.
  configSet_.erase(configSet_.begin());
  configSet_.insert(configSet_.begin(), Caption(value == "AFM"));
}

void CAutoFireClass::BlockSize(int16_t value) {
  if (value >= 200 && value <= 499) blockSize_ = value;
}

bool CAutoFireClass::ButtonSettings(int16_t index) const {
  if (index < 1 || index > static_cast<int16_t>(buttons_.size())) classic::RaiseRuntimeError(CRuntimeError::kSubscriptOutOfRange);
  return buttons_[static_cast<std::size_t>(index - 1)];
}

bool CAutoFireClass::MenuSettings(int16_t index) const {
  if (index < 1 || index > static_cast<int16_t>(menus_.size())) classic::RaiseRuntimeError(CRuntimeError::kSubscriptOutOfRange);
  return menus_[static_cast<std::size_t>(index - 1)];
}

ConfigValue CAutoFireClass::ConfigSet(int16_t index) const {
  if (index < 1 || index > static_cast<int16_t>(configSet_.size()))
    classic::RaiseRuntimeError(CRuntimeError::kSubscriptOutOfRange);
  return configSet_[static_cast<std::size_t>(index - 1)];
}

const CAutoFireClass::SCastHeader& CAutoFireClass::CastHeader(int32_t cast) const {
  if (cast < 0 || cast > kLastCast) classic::RaiseRuntimeError(CRuntimeError::kSubscriptOutOfRange);
  return headers_[static_cast<std::size_t>(cast)];
}

CAutoFireClass::SCastHeader& CAutoFireClass::CastHeader(int32_t cast) {
  if (cast < 0 || cast > kLastCast) classic::RaiseRuntimeError(CRuntimeError::kSubscriptOutOfRange);
  return headers_[static_cast<std::size_t>(cast)];
}

std::string CAutoFireClass::Header(int32_t& castNum) const { return CastHeader(castNum).line; }

void CAutoFireClass::ResetCommunication() {
  version_ = "?";
  casts_ = 0;
  port_ = 0;
  baud_ = defaults_.baud;
  parity_ = defaults_.parity;
  dataBits_ = defaults_.dataBits;
  blockSize_ = defaults_.blockSize;
  switchBaud_ = false;
}

void CAutoFireClass::Reset() { ResetCommunication(); }

int16_t CAutoFireClass::Trapped(const std::function<void()>& parse, int16_t failure) {
  try {
    parse();
    return 0;
  } catch (const CRuntimeError&) {
    return failure;
  }
}

std::string CAutoFireClass::VersionIn(const std::string& reply) {
  std::size_t start = classic::InStr(reply, "V ") + 2;
  if (start == 2) start = classic::InStr(reply, "V") + 1;
  return UpToBlank(reply, start);
}

std::string CAutoFireClass::UpToBlank(const std::string& reply, std::size_t start) {
  const std::size_t blank = classic::InStr(start, reply, " ");
  return classic::Mid(reply, static_cast<long long>(start),
                      static_cast<long long>(blank) - static_cast<long long>(start));
}

std::size_t CAutoFireClass::After(const std::string& reply, const std::string& keyword, std::size_t from) {
  const std::size_t at = classic::InStr(from, reply, keyword);
  if (at == 0) classic::RaiseRuntimeError(CRuntimeError::kInvalidCall);
  return at + keyword.size();
}

void CAutoFireClass::TakeSerialNumber(const std::string& reply) {
  if (const std::size_t at = classic::InStr(reply, "SN "); at != 0) {
    serialNumber_ = UpToBlank(reply, at + 3);
  } else if (const std::size_t dotted = classic::InStr(reply, "SN. "); dotted != 0) {
    serialNumber_ = UpToBlank(reply, dotted + 4);
  }
}

void CAutoFireClass::ParseHeaderTable(const std::string& reply, const std::string& sampleWord) {
  int32_t k = 0;
  // Whatever ends the parse, the records past the last one it reached are emptied.
  struct SClearRest {
    CAutoFireClass& self;
    int32_t& reached;
    ~SClearRest() {
      for (int32_t cast = std::max(reached, 0); cast <= kLastCast; ++cast) self.headers_[static_cast<std::size_t>(cast)] = {};
    }
  } clearRest{*this, k};
  std::size_t p = classic::InStr(reply, "cast");
  while (p != 0) {
    const std::size_t numberStart = p + 5;
    const std::size_t blank = classic::InStr(numberStart, reply, " ");
    const int32_t number = blank == 0 || blank == numberStart
                               ? 999
                               : classic::CLng(classic::Mid(reply, static_cast<long long>(numberStart),
                                                            static_cast<long long>(blank - numberStart)));
    if (number != k) break;
    SCastHeader& record = CastHeader(k);  // past cast 150: the error that ends the parse
    const std::size_t lineEnd = classic::InStr(p, reply, "\r\n");
    record.line = classic::Mid(reply, static_cast<long long>(p),
                               static_cast<long long>(lineEnd) - 1 - static_cast<long long>(p));
    const std::size_t slash = classic::InStr(p, reply, "/");
    if (slash == 0) classic::RaiseRuntimeError(CRuntimeError::kInvalidCall);
    const long long dateStart = static_cast<long long>(slash) - 2;
    record.date = classic::Mid(reply, dateStart, 5);
    const std::size_t firstAt = After(reply, sampleWord, static_cast<std::size_t>(dateStart + 6)) + 1;
    const std::size_t firstBlank = firstAt + UpToBlank(reply, firstAt).size();
    record.firstSample = classic::CLng(UpToBlank(reply, firstAt));
    const std::size_t lastAt = After(reply, "to", firstBlank + 1) + 1;
    record.lastSample = classic::CLng(UpToBlank(reply, lastAt));
    ++k;
    p = classic::InStr(lastAt, reply, "cast");
  }
}

void CAutoFireClass::PlanBlocks() {
  // The blocks, the quotient rounded with halves to the even neighbour and
  // one more when the blocks end before the last scan. "Before" includes
  // ending on it: a range that is a whole number of blocks long has one scan
  // more than those blocks hold, its last one, which would never be asked for.
  // In 64 bits: the scan numbers come from the instrument or the user and
  // may lie anywhere in 32.
  const double quotient = static_cast<double>(static_cast<int64_t>(lastScan_) - firstScan_) / blockSize_;
  blocksRemaining_ = static_cast<int32_t>(std::nearbyint(quotient));
  if (static_cast<int64_t>(blockSize_) * blocksRemaining_ + firstScan_ <= lastScan_) ++blocksRemaining_;
}

bool CAutoFireClass::TakeCastRange(int32_t cast) {
  const SCastHeader& header = CastHeader(cast);
  firstScan_ = blockEnd_ = header.firstSample;
  lastScan_ = header.lastSample;
  return true;
}

int32_t CAutoFireClass::UpLoadInit(int16_t code, int32_t startScan, int32_t endScan) {
  // A cast the last status reply did not count (or one the header table
  // cannot hold) cannot be given.
  if (code == 2 && CastOutside(startScan)) return -9;
  if (code == 3 && casts_ == 0) return -9;
  if (code == 4 && (CastOutside(startScan) || CastOutside(endScan))) return -9;
  if (blockSize_ <= 0) return -9;
  if (code == 0 || code == 1) {
    lastScan_ = endScan;
    firstScan_ = blockEnd_ = startScan;
  } else if (!TakeCastRange(startScan)) {
    return -9;
  }
  // An inverted range holds no scan to ask for; a count of more scans than
  // the result can tell is none an instrument holds.
  const int64_t scans = static_cast<int64_t>(lastScan_) - firstScan_ + 1;
  if (scans < 1 || scans > std::numeric_limits<int32_t>::max()) return -9;
  PlanBlocks();
  return static_cast<int32_t>(scans);
}

CAutoFireClass::EBlockStep CAutoFireClass::NextBlock() {
  if (firstScan_ == lastScan_) {
    blockStart_ = blockEnd_ = firstScan_;
    blocksRemaining_ = 0;
    return EBlockStep::kOneScan;
  }
  if (blockEnd_ >= lastScan_) return EBlockStep::kAtEnd;
  blockStart_ = blockEnd_ == firstScan_ ? blockEnd_ : blockEnd_ + 1;
  blockEnd_ = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(blockStart_) + blockSize_ - 1, lastScan_));
  return EBlockStep::kAdvanced;
}

int32_t CAutoFireClass::UpLoadCommand(int16_t /*code*/, std::string& command) {
  if (!retry_ && NextBlock() == EBlockStep::kAdvanced) --blocksRemaining_;
  retry_ = false;
  command = BlockRequest(blockStart_, blockEnd_);
  return blockEnd_ - blockStart_ + 1;
}

}  // namespace portalkaf
