/*
 * Turns a recorder's text export into points in the chart's data groups and rebuilds the chart
 * around them. Both ways of opening a file store its path in the shared settings, report it, load
 * it and repaint. A load clears the chart, builds a display from the settings, then hands the kept
 * lines to the parser, which writes x and y values into groups 0 to 3. The display goes to
 * FinishChart only when at least one line counted. A saved plot holds the base document's part
 * first, then a presence byte, then the display.
 */
#include "tools/plotter/Plot83DevDoc.h"

#include <sys/stat.h>

#include <cstring>
#include <filesystem>

#include "platform/utility/Paths.h"
#include "tools/plotter/Resource.h"

BEGIN_MESSAGE_MAP(CPlot83DevDoc, chartkit::CChartDoc)
  ON_COMMAND(ID_FILE_OPEN, &CPlot83DevDoc::OnFileOpen)
  ON_COMMAND(ID_SETUP_CONFIGUREPLOT, &CPlot83DevDoc::OnConfigurePlot)
END_MESSAGE_MAP()

BOOL CPlot83DevDoc::OnNewDocument() {
  chartkit::Chart& chart = *GetChart();
  chart.RemoveAllComponents();
  chart.RemoveAllData();
  chart.AddComponent(NewEmptyCompoundDisplay(&run_));
  return TRUE;
}

void CPlot83DevDoc::Serialize(CArchive& archive) {
  CChartDoc::Serialize(archive);
  chartkit::Chart& chart = *GetChart();
  if (archive.IsStoring()) {
    auto* compound = static_cast<TWLCompoundDisplay*>(chart.FindComponent(chartkit::kCompoundDisplayKind));
    // The byte tells the reader whether a display follows, since a chart whose load gave no points
    // has none.
    archive << static_cast<BYTE>(compound ? 1 : 0);
    if (compound) compound->Serialize(archive);
  } else {
    // Only the components are cleared: the base class has already read the data groups, and the
    // display rebuilt below needs them.
    chart.RemoveAllComponents();
    BYTE present = 0;
    archive >> present;
    if (present) {
      auto compound = NewEmptyCompoundDisplay(&run_);
      compound->Serialize(archive);
      chart.AddComponent(RebuiltFromSettings(chart, std::move(compound), &run_));
    }
  }
}

void CPlot83DevDoc::OpenDataFile() {
  if (!settings_.LastDataFile.IsEmpty()) {
    std::string folder;
    if (ExtractDirectory(settings_.LastDataFile.str(), folder) && !folder.empty()) {
      // Errors are ignored, so a folder that has gone leaves the current directory as it was.
      std::error_code ignored;
      std::filesystem::current_path(folder, ignored);
    }
  }
  CFileDialog dialog(TRUE, "asc", settings_.LastDataFile, OFN_HIDEREADONLY, "TWL 83 files: .asc|*.asc||");
  dialog.m_ofn.lpstrTitle = "Select TWL 83 Data File to Plot";
  if (dialog.DoModal() != IDOK) return;
  settings_.LastDataFile = dialog.GetPathName();
  if (settings_.LastDataFile.IsEmpty()) return;
  NoteOpened();
  LoadDataFile();
  Repaint();
}

void CPlot83DevDoc::OpenRecentDataFile(const char* path) {
  settings_.LastDataFile = path;
  NoteOpened();
  LoadDataFile();
  Repaint();
}

void CPlot83DevDoc::NoteOpened() {
  // Only a file that is there goes on the list: one that cannot be opened is
  // told by the load and would only be told again.
  if (opened && Readable(settings_.LastDataFile)) opened(settings_.LastDataFile);
}

bool CPlot83DevDoc::Readable(const char* path) {
  FILE* file = std::fopen(path, "r");
  if (!file) return false;
  std::fclose(file);
  return true;
}

void CPlot83DevDoc::LoadDataFile() {
  chartkit::Chart& chart = *GetChart();
  chart.RemoveAllComponents();
  chart.RemoveAllData();
  // Each load measures elapsed time from its own first sample.
  referenceTime_ = 0.0;
  // Kept local until points exist, so both early returns below leave the chart without a display.
  auto compound = BuildCompoundDisplay(chart, settings_, &run_);

  const bool dates = settings_.XAxisType == XAXIS_DATETIME;
  // A limit that cannot be read stays 0. With a date axis the limits are day numbers, the same
  // unit as x.
  double xMaximum = 0, xMinimum = 0;
  RangeValue(settings_.XMaximum, dates, xMaximum);
  RangeValue(settings_.XMinimum, dates, xMinimum);

  const std::string path = settings_.LastDataFile.str();
  long long fileSize = 0;
  struct stat st {};
  // When the size is unknown it stays 0, and the progress step below then never divides by it.
  if (stat(path.c_str(), &st) == 0) fileSize = st.st_size;
  FILE* file = std::fopen(path.c_str(), "r");
  if (!file) {
    AfxMessageBox(("Could not Open " + path).c_str(), MB_OK);
    return;
  }
  if (progress) {
    progress->SetProgressText("Loading Data From File");
    progress->ShowProgress(true);
    progress->SetProgressPos(0);
  }
  CWaitCursor wait;
  char line[1024];
  long long charactersRead = 0;
  int lineCounter = 0, skipCounter = 0, scanIndex = 0, pointCount = 0;
  bool firstLine = true, headerDone = false, startSeen = false;
  for (int read; (read = ReadLine(line, sizeof line, file)) > 0;) {
    charactersRead += read;
    if (++lineCounter == 100 && fileSize > 0) {
      lineCounter = 0;
      if (progress) progress->SetProgressPos(static_cast<int>(charactersRead * 100 / fileSize));
    }
    // Only a first line starting with '*' opens a header; otherwise that line is already a sample.
    // A header that never reaches its start line swallows the whole file.
    if (firstLine && line[0] != '*') headerDone = true;
    firstLine = false;
    if (!headerDone) {
      if (startSeen) headerDone = true;  // the line after "start sample number" is not plotted
      else if (std::strncmp(line, "start sample number", 19) == 0) startSeen = true;
      continue;
    }
    if (skipCounter < settings_.ScansToSkip) {
      ++skipCounter;
      continue;
    }
    // A refused line advances scanIndex but not pointCount, so points stay contiguous while x
    // keeps the scan's place: with limits 1 to 3, scans 1, 2, 3 land at indexes 0, 1, 2.
    if (ParseDataLine(line, scanIndex, pointCount, xMaximum, xMinimum, settings_.XAutoScale) == 1) ++pointCount;
    skipCounter = 0;
    ++scanIndex;
  }
  std::fclose(file);
  if (progress) {
    progress->ShowProgress(false);
    progress->SetProgressText("");
  }
  if (pointCount == 0) {
    wait.Restore();
    AfxMessageBox("no data was read from file", MB_OK);
    return;
  }
  FinishChart(chart, std::move(compound), settings_);
}

int CPlot83DevDoc::ParseDataLine(char* line, int scanIndex, int pointIndex, double xMaximum, double xMinimum,
                                 int xAutomatic) {
  if (std::strlen(line) < 8 || line[0] == 'S') return 0;
  int commas = 0;
  char* after[4] = {nullptr, nullptr, nullptr, nullptr};
  for (char* p = line; *p; ++p)
    if (*p == ',') {
      *p = ' ';
      // In "10.0, 1.0, 25 Jan 1998, 08:00:00" the second entry points at the date, and the blanked
      // third comma joins date and time into one text.
      if (commas < 4) after[commas] = p + 1;
      ++commas;
    }
  if (commas != 2 && commas != 3) return 0;
  bool hasTemperature = false, hasPressure = false;
  const double temperature = LeadingNumber(line, &hasTemperature);
  // A sample line begins with its temperature; a line that does not is no sample.
  if (!hasTemperature) return 0;
  double pressure = 0;
  const char* dateText = after[0];
  if (commas == 3) {
    pressure = LeadingNumber(after[0], &hasPressure);
    dateText = after[1];
  }
  COleDateTime when;
  const double dateTime = when.ParseDateTime(dateText) ? when.m_dt : 0.0;
  // An unreadable date gives 0 and does not settle the reference. This runs before the refusals
  // below, so a refused line can still set it.
  if (referenceTime_ == 0.0) referenceTime_ = dateTime;

  double x;
  switch (settings_.XAxisType) {
    case XAXIS_DATETIME: x = dateTime; break;
    case XAXIS_DAYS: x = dateTime - referenceTime_; break;
    case XAXIS_HOURS: x = (dateTime - referenceTime_) * 24.0; break;
    case XAXIS_MINUTES: x = (dateTime - referenceTime_) * 1440.0; break;
    default: x = scanIndex; break;
  }
  if (xAutomatic != 1 && (x < xMinimum || x > xMaximum)) return 0;

  // Both axes decide before either stores, so a line the right axis refuses
  // leaves nothing behind at this point index.
  auto value = [&](int type, double& y) {
    if (type == YAXIS_TEMPERATURE) y = temperature;
    else if (type == YAXIS_PRESSURE) y = pressure;
    // An axis set to NONE accepts the line without a value, so with both at NONE lines still count
    // as points.
    return type != YAXIS_PRESSURE || hasPressure;
  };
  double left = 0, right = 0;
  if (!value(settings_.LeftType, left) || !value(settings_.RightType, right)) return 0;
  chartkit::Chart& chart = *GetChart();
  // The left axis owns groups 0 (x) and 1 (y), the right axis groups 2 and 3. Each has its own x,
  // so either can be absent.
  if (settings_.LeftType != YAXIS_NONE) {
    chart.SetValue(pointIndex, 0, x);
    chart.SetValue(pointIndex, 1, left);
  }
  if (settings_.RightType != YAXIS_NONE) {
    chart.SetValue(pointIndex, 2, x);
    chart.SetValue(pointIndex, 3, right);
  }
  return 1;
}
