#pragma once
// What the tests of the algorithm libraries share: .cnv files written from
// columns and scans, read back through the calculation library's scan
// reader, a window that takes the libraries' progress messages (and can set
// the stop flag), and a fixed local time for the date lines.
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/calc/Calc.h"
#include "platform/calc/CnvLines.h"
#include "platform/calc/VariableTable.h"
#include "platform/os/Clock.h"
#include "platform/os/MessageBox.h"
#include "platform/os/Messages.h"
#include "platform/testing/Sandbox.h"
#include "processing/algorithms/frame/ProgressGate.h"
#include "processing/algorithms/frame/StepdeckData.h"
#include "processing/algorithms/frame/StepdeckMessages.h"

namespace cnvtest {

inline constexpr double kBad = CalcCTD::kBadFlag;

// The variable table's short name of a variable, as a .cnv names its column.
inline std::string Name(int calcID, int unitID = -1, int ordinal = 0) {
  VARIABLE v{};
  v.calcID = calcID;
  v.unitID = unitID;
  v.ordinal = ordinal;
  GetVariableNameFromID(&v);
  return v.name;
}

// A .cnv file as a test writes it: the columns' short names (the table's,
// so that the libraries find their variables), scans, interval and format.
struct SCnvFile {
  std::vector<std::string> names;
  std::vector<std::vector<double>> scans;
  double interval = 0.5;
  std::string intervalUnit = "seconds";
  bool binary = false;
  std::vector<std::string> earlierModuleLines;  // between bad_flag and file_type
  long headerCount = -1;                        // "# nvalues" when not the scan count

  std::vector<VARIABLE> Variables() const {
    std::vector<VARIABLE> variables;
    for (const auto& name : names) {
      VARIABLE v{};
      std::snprintf(v.name, sizeof v.name, "%s", name.c_str());
      v.calcID = -1;
      v.unitID = -1;
      if (!GetVariableIDFromName(&v, 0)) v.calcID = CalcCTD::kCalcFlag;
      variables.push_back(v);
    }
    return variables;
  }

  std::string Header() const {
    std::string h = "* Tarnwell TWL simulated cast\r\n* FileName = cast.hex\r\n** Ship: test\r\n";
    h += "# nquan = " + std::to_string(names.size()) + "\r\n";
    h += "# nvalues = " + std::to_string(headerCount >= 0 ? headerCount : static_cast<long>(scans.size())) +
         "                                    \r\n";
    h += "# units = specified\r\n";
    for (std::size_t i = 0; i < names.size(); ++i)
      h += "# name " + std::to_string(i) + " = " + names[i] + ": column " + std::to_string(i) + "\r\n";
    for (std::size_t i = 0; i < names.size(); ++i)
      h += "# span " + std::to_string(i) + " =          0,          0                 \r\n";
    char interval[64];
    std::snprintf(interval, sizeof interval, "%g", this->interval);
    h += "# interval = " + intervalUnit + ": " + interval + "\r\n";
    h += "# start_time = Mar 05 2026 14:07:09 [Instrument's time stamp, header]\r\n";
    h += "# bad_flag = -9.990e-29\r\n";
    for (const auto& line : earlierModuleLines) h += line + "\r\n";
    h += std::string("# file_type = ") + (binary ? "binary" : "ascii") + "\r\n*END*\r\n";
    return h;
  }

  // The whole file.
  std::string Bytes() const {
    const std::string path = (tw::testing::SandboxDir() / "fixture-scans.tmp").string();
    FILE* f = std::fopen(path.c_str(), "wb");
    const auto variables = Variables();
    for (const auto& scan : scans)
      StoreValues(scan.data(), variables.data(), static_cast<int>(variables.size()), binary ? 0 : 3, f);
    std::fclose(f);
    std::string data = tw::testing::ReadFile(path);
    std::remove(path.c_str());
    return Header() + data;
  }

  std::string Write(const std::string& name) const {
    return tw::testing::WriteFile(tw::testing::SandboxDir() / name, Bytes()).string();
  }
};

// A .cnv file read back: its header lines (line ends cut) and its scans,
// read with the calculation library's GetValues.
struct SCnvRead {
  std::vector<std::string> header;
  std::vector<VARIABLE> variables;  // from the name lines
  std::vector<std::vector<double>> scans;
  bool binary = false;
  bool ok = false;

  std::string Line(const std::string& prefix) const {
    for (const auto& line : header)
      if (line.compare(0, prefix.size(), prefix) == 0) return line;
    return "";
  }
  int IndexOf(const std::string& prefix) const {
    for (std::size_t i = 0; i < header.size(); ++i)
      if (header[i].compare(0, prefix.size(), prefix) == 0) return static_cast<int>(i);
    return -1;
  }
  std::vector<double> Column(std::size_t c) const {
    std::vector<double> values;
    for (const auto& scan : scans) values.push_back(scan[c]);
    return values;
  }
};

inline SCnvRead ReadCnv(const std::string& path) {
  SCnvRead read;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return read;
  char line[4096];
  std::vector<VARIABLE> variables;
  while (std::fgets(line, sizeof line, f) != nullptr) {
    std::string text = line;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    read.header.push_back(text);
    char word[64];
    if (std::sscanf(text.c_str(), "# name %*d = %63s", word) == 1) {
      VARIABLE v{};
      std::string name = word;
      name.pop_back();
      std::snprintf(v.name, sizeof v.name, "%s", name.c_str());
      if (!GetVariableIDFromName(&v, 0)) v.calcID = CalcCTD::kCalcFlag;
      variables.push_back(v);
    }
    if (text == "# file_type = binary") read.binary = true;
    if (text.compare(0, 5, "*END*") == 0) {
      read.ok = true;
      break;
    }
  }
  read.variables = variables;
  std::vector<double> values(variables.size());
  while (!variables.empty() &&
         GetValues(values.data(), variables.data(), static_cast<int>(variables.size()), read.binary ? 0 : 3, f))
    read.scans.push_back(values);
  std::fclose(f);
  return read;
}

// Where an ASCII .cnv fails its readers, or an empty text: every row after
// "*END*" and every span line splits on blanks into its values (nquan of a
// row, two of a span), and a row is its fields of 11 characters, each
// beginning with a blank, that read as those values.
inline std::string RowSplitFault(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return "cannot open " + path;
  std::string text;
  char piece[65536];
  for (std::size_t n; (n = std::fread(piece, 1, sizeof piece, f)) > 0;) text.append(piece, n);
  std::fclose(f);
  auto words = [](const std::string& line) {
    std::vector<std::string> list;
    std::size_t at = 0;
    while ((at = line.find_first_not_of(' ', at)) != std::string::npos) {
      const std::size_t end = std::min(line.find(' ', at), line.size());
      list.push_back(line.substr(at, end - at));
      at = end;
    }
    return list;
  };
  int nquan = -1;
  bool data = false;
  long rows = 0;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) return "the last line has no line end";
    std::string line = text.substr(at, end - at);
    at = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!data) {
      if (line.rfind("# nquan = ", 0) == 0) nquan = std::atoi(line.c_str() + 10);
      if (line.rfind("# span ", 0) == 0) {
        const std::size_t equals = line.find('=');
        std::string values = line.substr(equals + 1);
        const std::size_t comma = values.find(',');
        if (comma == std::string::npos || values[0] != ' ' || values[comma + 1] != ' ' ||
            words(values.substr(0, comma)).size() != 1 || words(values.substr(comma + 1)).size() != 1)
          return "span line '" + line + "'";
      }
      if (line.rfind("*END*", 0) == 0) data = true;
      continue;
    }
    ++rows;
    if (nquan < 1 || line.size() != 11 * static_cast<std::size_t>(nquan))
      return "row " + std::to_string(rows) + " is not nquan fields: '" + line + "'";
    const std::vector<std::string> split = words(line);
    if (split.size() != static_cast<std::size_t>(nquan))
      return "row " + std::to_string(rows) + " splits into " + std::to_string(split.size()) + ": '" + line + "'";
    for (int k = 0; k < nquan; ++k) {
      const std::string field = line.substr(11 * static_cast<std::size_t>(k), 11);
      if (field[0] != ' ' || std::strtod(field.c_str(), nullptr) != std::strtod(split[static_cast<std::size_t>(k)].c_str(), nullptr))
        return "row " + std::to_string(rows) + " field " + std::to_string(k) + ": '" + line + "'";
    }
  }
  if (!data || rows == 0) return "no data rows";
  return "";
}

// The module's progress bar: records the range and the percentages, and
// sets the stop flag when a percentage message arrives (after `stopAfter` of them).
// Under a manual clock each percentage is shown for the progress interval,
// so the library may send the next one that differs.
class ProgressWindow : public tw::os::WindowProcedure {
 public:
  ProgressWindow() { m_hwnd = tw::os::RegisterWindow(this); }
  ~ProgressWindow() override { DestroyWindow(m_hwnd); }
  HWND Handle() const { return m_hwnd; }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_STEPDECK_PROGRESS_RANGE) ranges.push_back({static_cast<int>(wParam), static_cast<int>(lParam)});
    if (message == WM_STEPDECK_PROGRESS_POS) {
      percents.push_back(static_cast<int>(wParam));
      if (tw::os::ManualClock* clock = tw::os::InstalledManualClock()) clock->Advance(kProgressIntervalMs);
      if (stopFlag != nullptr && static_cast<int>(percents.size()) >= stopAfter) *stopFlag = 1;
    }
    return 0;
  }

  std::vector<std::pair<int, int>> ranges;
  std::vector<int> percents;
  int* stopFlag = nullptr;
  int stopAfter = 1;

 private:
  HWND m_hwnd = nullptr;
};

// Fills a record's head as the module does.
template <typename TRecord>
struct SDriver {
  int stop = 0;
  int state = kStepdeckStateProcessing;
  ProgressWindow window;
  TRecord record;

  SDriver(const std::string& input, const std::string& output) {
    record.m_pStopFlag = &stop;
    record.m_pStateWord = &state;
    record.m_hProgressWnd = window.Handle();
    record.m_strInputPath = input;
    record.m_strOutputPath = output;
  }
  // Stops at the n-th progress message.
  void StopAtProgress(int n) {
    window.stopFlag = &stop;
    window.stopAfter = n;
  }
};

// The errors the libraries showed, oldest first, as message and subject together.
inline std::vector<std::string> Errors() {
  std::vector<std::string> texts;
  for (const auto& box : tw::os::ShownMessageBoxes()) texts.push_back(box.text);
  return texts;
}

// Local time of the date lines: 6 March 2026 09:05:03.
struct FixedLocalTime {
  tw::os::ManualClock clock;
  FixedLocalTime() {
    SYSTEMTIME t{};
    t.wYear = 2026;
    t.wMonth = 3;
    t.wDay = 6;
    t.wHour = 9;
    t.wMinute = 5;
    t.wSecond = 3;
    clock.SetLocalTime(t);
  }
};

// One library's run over a file the test wrote ("cast.cnv" in the sandbox,
// the output "out.cnv" or the input itself): what it returned, showed and
// wrote, and the input as it is afterwards.
struct SRun {
  int result = 0;
  SCnvRead read, input;
  std::vector<std::string> errors;
  std::vector<int> percents;
};

template <typename TRecord>
SRun RunLibrary(int (*entry)(TRecord*), const SCnvFile& file, const std::function<void(TRecord&)>& setup,
                bool inPlace = false, int stopAtProgress = 0) {
  FixedLocalTime time;
  const std::string input = file.Write("cast.cnv");
  SDriver<TRecord> driver(input, inPlace ? input : (tw::testing::SandboxDir() / "out.cnv").string());
  setup(driver.record);
  if (stopAtProgress > 0) driver.StopAtProgress(stopAtProgress);
  tw::os::ClearShownMessageBoxes();
  SRun run;
  run.result = entry(&driver.record);
  run.read = ReadCnv(driver.record.m_strOutputPath);
  run.input = ReadCnv(input);
  run.errors = Errors();
  run.percents = driver.window.percents;
  return run;
}

// While it lives, a file cannot grow beyond `bytes`: the file system is full
// for this process.
class CFileSizeLimit {
 public:
  explicit CFileSizeLimit(rlim_t bytes) {
    std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &m_old);
    rlimit small = m_old;
    small.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &small);
  }
  ~CFileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_old); }
  CFileSizeLimit(const CFileSizeLimit&) = delete;
  CFileSizeLimit& operator=(const CFileSizeLimit&) = delete;

 private:
  rlimit m_old{};
};

// A new calculation object of the identifier, unit and ordinal (for a record's lists).
inline CCalc* NewCalc(int calcID, int unitID, int ordinal = 0) {
  CCalc* calc = CreateCalcObject(calcID);
  calc->SetUnitID(unitID);
  calc->SetOrdinal(ordinal);
  return calc;
}

// Scans of `count` rows from a function of the scan index and the column.
inline std::vector<std::vector<double>> MakeScans(int count, int columns, const std::function<double(int, int)>& value) {
  std::vector<std::vector<double>> scans(static_cast<std::size_t>(count), std::vector<double>(static_cast<std::size_t>(columns)));
  for (int s = 0; s < count; ++s)
    for (int c = 0; c < columns; ++c) scans[static_cast<std::size_t>(s)][static_cast<std::size_t>(c)] = value(s, c);
  return scans;
}

}  // namespace cnvtest
