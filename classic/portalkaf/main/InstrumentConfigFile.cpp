/*
 * Turns an instrument set-up into a fixed run of 104 text lines and back, and builds the default
 * set-up. VisitLines alone knows the line order: writing walks it with a visitor that gathers the
 * lines and saves them at the end, reading walks it with one that fills the caller's structure as
 * it goes. A refused line ends either walk at once, so a refused text never reaches the disk,
 * while a broken file still yields the lines before the break.
 */
#include "classic/portalkaf/main/InstrumentConfigFile.h"

#include <optional>

#include "classic/portalk/common/Conversions.h"
#include "classic/portalk/common/SequentialFile.h"
#include "platform/os/Handles.h"
#include "platform/os/SystemError.h"

namespace portalkaf {

namespace {

// The file's lines in order, each a reference into the configuration, so
// that one table serves the writer and the reader.
class CLineVisitor {
 public:
  virtual ~CLineVisitor() = default;
  // False from one of these calls ends the walk. The reference is the source for the writer and
  // the target for the reader.
  virtual bool Text(std::string& value) = 0;
  virtual bool Boolean(bool& value) = 0;
  virtual bool Number(bool& checked) = 0;  // a check box as 1 or 0
};

// Visits lines 1 to 104; false at the first line the visitor refuses.
bool VisitLines(SInstrumentConfiguration& c, CLineVisitor& v) {
  if (!v.Text(c.instrumentType) || !v.Text(c.autoFireType) || !v.Text(c.baud) || !v.Text(c.uploadBaud) ||
      !v.Text(c.comPort))
    return false;
  for (bool& option : c.uploadMethods)
    if (!v.Boolean(option)) return false;
  for (bool* option : {&c.versionLess, &c.versionGreat, &c.parityEven, &c.parityOdd, &c.parityNone, &c.dataBits7,
                       &c.dataBits8})
    if (!v.Boolean(*option)) return false;
  for (bool& option : c.headerOptions)
    if (!v.Boolean(option)) return false;
  for (std::string& prompt : c.headerPrompts)
    if (!v.Text(prompt)) return false;
  if (!v.Number(c.bottomBottle)) return false;
  for (std::string* text : {&c.enablePressure, &c.bottomTime, &c.bottomWindow, &c.pressureChange, &c.realTimeBaud})
    if (!v.Text(*text)) return false;
  for (bool& option : c.closureModes)
    if (!v.Boolean(option)) return false;
  for (std::string* text :
       {&c.stationaryWindowTime, &c.stationaryWindowSize, &c.stationaryStopGo, &c.stationaryMinimum, &c.bottlesToClose})
    if (!v.Text(*text)) return false;
  // Each row takes two neighbouring lines: row 0 has 52 and 53, row 23 has 98 and 99.
  for (std::size_t row = 0; row < c.positions.size(); ++row)
    if (!v.Text(c.positions[row]) || !v.Text(c.closureParameters[row])) return false;
  if (!v.Text(c.temperatureSerial) || !v.Text(c.conductivitySerial)) return false;
  return v.Boolean(c.alkaline) && v.Boolean(c.niCad) && v.Boolean(c.niMH);
}

// Gathers the lines in `writer`; the caller saves them once the whole walk has succeeded.
class CWriterVisitor : public CLineVisitor {
 public:
  bool Text(std::string& value) override {
    if (!StorableText(value)) return false;
    writer.Text(value);
    return true;
  }
  bool Boolean(bool& value) override {
    writer.Boolean(value);
    return true;
  }
  bool Number(bool& checked) override {
    writer.Number(checked ? 1 : 0);
    return true;
  }
  classic::CSequentialWriter writer;
  std::string refusedText;
};

// Holds the reader by reference, so the reader must outlive the visitor.
class CReaderVisitor : public CLineVisitor {
 public:
  explicit CReaderVisitor(classic::CSequentialReader& reader) : reader_(reader) {}
  bool Text(std::string& value) override { return reader_.Text(&value); }
  bool Boolean(bool& value) override { return reader_.Boolean(&value); }
  bool Number(bool& checked) override {
    double number = 0;
    if (!reader_.Number(&number)) return false;
    // Exactly 1 counts as checked; 0, 2 or -1 gives an unchecked box, not a refused line.
    checked = number == 1;
    return true;
  }

 private:
  classic::CSequentialReader& reader_;
};

}  // namespace

SInstrumentConfiguration DefaultConfiguration(const AllInstruments& instrument) {
  SInstrumentConfiguration c;
  const auto truth = [&instrument](int16_t item) { return ConfigTruth(instrument.ConfigSet(item)); };
  c.instrumentType = instrument.InstrType();
  c.autoFireType = instrument.AutoFireType();
  c.baud = ConfigText(instrument.ConfigSet(10));
  c.uploadBaud = ConfigText(instrument.ConfigSet(22));
  // Ports count from 0 in the program and from 1 in the text: port 0 becomes "1", and
  // ComPortOfText goes the other way.
  c.comPort = std::to_string(instrument.port() + 1);
  // Option buttons as the table sets them in its order: a true one clears the
  // others of its group, a false one clears itself.
  const auto choose = [](std::initializer_list<bool*> group, bool* option, bool value) {
    if (value)
      for (bool* other : group) *other = false;
    *option = value;
  };
  const auto versions = {&c.versionLess, &c.versionGreat};
  // The order of the calls decides when several items of a group are true: with items 4 and 7 both
  // true, versionGreat stays set and versionLess is cleared.
  choose(versions, &c.versionLess, truth(4));
  choose(versions, &c.versionGreat, truth(7));
  const auto bits = {&c.dataBits7, &c.dataBits8};
  choose(bits, &c.dataBits7, truth(12));
  choose(bits, &c.dataBits8, truth(14));
  const auto parities = {&c.parityEven, &c.parityOdd, &c.parityNone};
  choose(parities, &c.parityEven, truth(16));
  choose(parities, &c.parityOdd, truth(18));
  choose(parities, &c.parityNone, truth(20));
  // Items 24, 26, 28, 30, 32: OptByScanRange, Opt1File, Opt1Cast, OptByCast, OptByCastRange.
  bool* const methods[] = {&c.uploadMethods[3], &c.uploadMethods[1], &c.uploadMethods[0], &c.uploadMethods[2],
                           &c.uploadMethods[4]};
  const std::initializer_list<bool*> methodGroup = {&c.uploadMethods[0], &c.uploadMethods[1], &c.uploadMethods[2],
                                                    &c.uploadMethods[3], &c.uploadMethods[4]};
  // For example, i = 3 asks for item 30 and sets methods[3], which is uploadMethods[2].
  for (int i = 0; i < 5; ++i) choose(methodGroup, methods[i], truth(static_cast<int16_t>(24 + 2 * i)));
  // Items 35, 37, 39: the header options of set 0 (prompt, default, none).
  const auto headers = {&c.headerOptions[0], &c.headerOptions[1], &c.headerOptions[2]};
  choose(headers, &c.headerOptions[2], truth(35));
  choose(headers, &c.headerOptions[0], truth(37));
  choose(headers, &c.headerOptions[1], truth(39));
  // Fills the first five of the twelve prompts; the other seven become empty.
  c.headerPrompts = {"Ship:", "Cruise:", "Station:", "Latitude:", "Longitude:"};
  c.enablePressure = "500";
  c.bottomTime = "5";
  c.bottomWindow = "10";
  c.pressureChange = "10";
  c.realTimeBaud = "9600";
  c.closureModes[instrument.InstrType() == "AFM" ? 2 : 1] = true;
  c.stationaryWindowTime = "10";
  c.stationaryWindowSize = "10";
  c.stationaryStopGo = "10";
  c.stationaryMinimum = "500";
  c.bottlesToClose = "24";
  for (std::size_t row = 0; row < c.positions.size(); ++row) {
    c.positions[row] = std::to_string(row + 1);
    c.closureParameters[row] = "0";
  }
  return c;
}

bool StorableText(const std::string& text) { return text.find('"') == std::string::npos; }

bool WriteConfigurationFile(const SInstrumentConfiguration& configuration, const std::string& path,
                            std::string* error) {
  // VisitLines needs a modifiable object, so the walk goes over a copy.
  SInstrumentConfiguration copy = configuration;
  CWriterVisitor visitor;
  if (!VisitLines(copy, visitor)) {
    *error = "A text of the configuration holds a double quote (\"), which the configuration file cannot keep";
    return false;
  }
  if (!visitor.writer.Save(path)) {
    *error = "Can't open the configuration file!";
    const std::string reason = tw::os::SystemErrorText(GetLastError());
    if (!reason.empty()) *error += "\r\n" + path + ": " + reason;
    return false;
  }
  return true;
}

EConfigurationRead ReadConfigurationFile(const std::string& path, SInstrumentConfiguration* configuration,
                                         int* badLine) {
  std::optional<classic::CSequentialReader> reader = classic::CSequentialReader::Open(path);
  if (!reader) return EConfigurationRead::kUnreadable;
  // Tested before the walk, which would otherwise report an empty file as short.
  if (reader->LineCount() == 0) return EConfigurationRead::kEmpty;
  CReaderVisitor visitor(*reader);
  // Lines after the 104th are not looked at, and badLine is set only when the walk stops early.
  if (VisitLines(*configuration, visitor)) return EConfigurationRead::kRead;
  *badLine = static_cast<int>(reader->LinesRead()) + 1;
  return EConfigurationRead::kShort;
}

bool ComPortOfText(const std::string& text, uint8_t* port) {
  // Refuses an empty text before its first character is used, and also leading blanks, signs and
  // zeros, so "05" fails although its value is 5.
  if (text.empty() || text[0] < '1' || text[0] > '9') return false;
  const double number = classic::Val(text);
  // The range is tested before the cast, since converting a double that an int cannot hold is
  // undefined; the negated form also turns NaN away. A value of 2.5 fails because the cast gives
  // 2.
  if (!(number >= 1 && number <= 255 && number == static_cast<int>(number))) return false;
  *port = static_cast<uint8_t>(static_cast<int>(number) - 1);
  return true;
}

}  // namespace portalkaf
