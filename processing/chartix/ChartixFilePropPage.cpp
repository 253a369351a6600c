#include "processing/chartix/ChartixFilePropPage.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "platform/calc/Calc.h"
#include "platform/mfc/Renderer.h"
#include "platform/os/NumberFormat.h"
#include "platform/mfc/WinUser.h"
#include "processing/algorithms/frame/StepdeckMessages.h"
#include "processing/chartix/AxisPropPage.h"
#include "processing/chartix/ChartixPropSheet.h"
#include "processing/chartix/DataPropPage.h"
#include "processing/chartix/PlotView.h"
#include "processing/chartix/SelOrderFileDlg.h"
#include "processing/framework/HeadPropPage.h"
#include "processing/framework/StepdeckPropSheet.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace {

constexpr int kNoVariable = 99;
constexpr int kTimeIDs[] = {84, 85, 117, 125, 126, 98};
constexpr int kTemperatureIDs[] = {115, 81, 116, 97};
constexpr int kPressureIDs[] = {64, 65, 67, 95};
constexpr int kSalinityID = 70;

// The first column of one of `ids`, in the order of `ids`; any ordinal unless `ordinal` >= 0.
int FirstColumnOf(const CCnvFileManager& reader, std::initializer_list<int> ids, int ordinal = -1) {
  for (int id : ids) {
    for (int c = 0; c < reader.GetColumnCount(); ++c) {
      const CCalc* calc = reader.GetCalc(c);
      if (calc != nullptr && calc->GetCalcID() == id && (ordinal < 0 || calc->GetOrdinal() == ordinal)) return c;
    }
  }
  return -1;
}

template <std::size_t N>
int FirstColumnOf(const CCnvFileManager& reader, const int (&ids)[N], int ordinal = -1) {
  for (int id : ids)
    if (const int c = FirstColumnOf(reader, {id}, ordinal); c >= 0) return c;
  return -1;
}

int StoredColumn(const CCnvFileManager& reader, const CAxis& axis) {
  const CCalc* calc = axis.GetCalc();
  if (axis.m_CalcID == kNoVariable || calc == nullptr) return -1;
  return reader.FindColumn(calc->GetCalcID(), calc->GetUnitID(), calc->GetOrdinal(), axis.m_DupCnt, axis.m_Derived);
}

void TakeColumn(CAxis& axis, const CCnvFileManager& reader, int column) {
  const CCalc* calc = reader.GetCalc(column);
  if (calc == nullptr) return;
  axis.SetCalc(calc->Clone());
  axis.m_CalcID = calc->GetCalcID();
  axis.m_DupCnt = reader.GetDuplicateOrdinal(column);
}

}  // namespace

int CChartixFilePropPage::CheckInputFiles(const std::string& directory, std::vector<std::string>& list) {
  std::vector<std::string> kept = list;
  if (CheckInputFilesSameVariables(directory, kept) == 0) return 0;
  if (LoadInputFiles(directory, kept) == 0) return 0;
  SelectPlotVariables(directory + "/" + kept.front());
  CChartixPsu& setup = Setup();
  if (setup.IsTSPlot() && !m_bTSFlag) {
    Notice("Chartix is in TS plot mode, but the files you have selected\nare missing data needed to generate TS plots.",
           "Cannot Select Input Files", MB_OK | MB_ICONWARNING);
    const std::vector<std::string>& previous = setup.m_InputFileArray;
    if (!previous.empty()) {
      if (LoadInputFiles(setup.m_InputDir, previous) == 0) {
        ReportInvalidInputList();
      } else {
        SelectPlotVariables(setup.m_InputDir + "/" + previous.front());
      }
    }
    return 0;
  }
  list = kept;
  return static_cast<int>(kept.size());
}

int CChartixFilePropPage::LoadInputFiles(const std::string& directory, const std::vector<std::string>& list) {
  if (m_pChartix->m_pPlotView != nullptr) m_pChartix->m_pPlotView->DestroyPlotWindow();
  // A new set: a reader that a run or a plot still holds lives on in its old set.
  auto readers = std::make_shared<CnvReaderSet>();
  m_pChartix->SetFileReaders(readers);
  for (std::size_t i = 0; i < list.size(); ++i) {
    auto reader = std::make_unique<CCnvFileManager>();
    reader->SetFileIndex(static_cast<int>(i));
    if (!reader->Open(directory + "/" + list[i], 0)) return 0;
    if (!reader->ReadHeader()) return 0;
    reader->SetProgressTarget(m_hWnd, reinterpret_cast<const int*>(&m_pModule->m_nStopFlag));
    readers->push_back(std::move(reader));
  }
  return 1;
}

int CChartixFilePropPage::SelectPlotVariables(const std::string& path) {
  if (path.empty()) return 1;
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    Notice(path + " was not found.\n\nInput file selections will be cleared.", "Input File Is Missing",
           MB_OK | MB_ICONINFORMATION);
    ClearInputFiles();
    UpdateHeaderViewPage();
    return 0;
  }
  const CnvReaders& readers = m_pChartix->GetFileReaders();
  if (!readers || readers->empty()) return 1;
  const CCnvFileManager& reader = *readers->front();
  m_bTimeFlag = FirstColumnOf(reader, kTimeIDs) >= 0;
  const bool temperature = FirstColumnOf(reader, kTemperatureIDs) >= 0 || FirstColumnOf(reader, {96, 62}) >= 0;
  m_bTSFlag = temperature && FirstColumnOf(reader, {kSalinityID}) >= 0;

  CChartixPsu& setup = Setup();
  int firstMissing = -1;
  for (int i = 0; i < 5; ++i) {
    CAxis& axis = setup.m_Axis[i];
    int column = StoredColumn(reader, axis);
    if (column < 0 && i >= 2 && axis.m_CalcID != kNoVariable && firstMissing < 0) firstMissing = i;
    if (column < 0 && i == 0) {
      column = FirstColumnOf(reader, kPressureIDs, 0);
      if (column < 0) column = FirstColumnOf(reader, {84});
      if (column < 0) column = FirstColumnOf(reader, {72});
    } else if (column < 0) {
      column = FirstColumnOf(reader, kTemperatureIDs);
      if (column < 0) column = 0;
    }
    TakeColumn(axis, reader, column);
  }
  if (m_bTSFlag) {
    CAxis& t = setup.m_TS_PlotSetup.m_Axis[0];
    int column = StoredColumn(reader, t);
    if (column < 0) column = FirstColumnOf(reader, kTemperatureIDs);
    if (column < 0) column = FirstColumnOf(reader, {96, 62});
    TakeColumn(t, reader, column);
    CAxis& s = setup.m_TS_PlotSetup.m_Axis[1];
    column = StoredColumn(reader, s);
    if (column < 0) {
      column = FirstColumnOf(reader, {kSalinityID});
      s.m_Derived = reader.IsDerived(column);
    }
    TakeColumn(s, reader, column);
  }
  // The axes after the first whose variable the file lacks go too: the axes are used in order.
  if (firstMissing >= 0) {
    for (int i = firstMissing; i < 5; ++i) {
      CAxis& axis = setup.m_Axis[i];
      axis.m_IncludeAxis = 0;
      axis.m_Derived = 0;
      axis.m_DupCnt = 0;
    }
  }
  return 1;
}

void CChartixFilePropPage::OpenPlotWindow() {
  if (m_pChartix->m_pPlotView != nullptr) m_pChartix->m_pPlotView->DestroyPlotWindow();
  m_pChartix->m_bAutoOutput = m_bAutoStart || m_bAutoStartMode;
  auto* view = new CPlotView(m_pChartix);
  const RECT& r = m_pChartix->m_PlotRect;
  if (!view->CreateEx(0, nullptr, "Chartix View", WS_OVERLAPPEDWINDOW, r.left, r.top, r.right - r.left,
                      r.bottom - r.top, nullptr, nullptr)) {
    delete view;
    m_pChartix->m_bOutputFailed = 1;
    return;
  }
  if (!m_pChartix->m_bAutoOutput && !m_pChartix->m_bFromBatch) {
    view->ShowWindow(SW_SHOW);
    view->ShowPlot(0);
  }
}

LRESULT CChartixFilePropPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_STEPDECK_THREAD_ENDED && m_bRunning && m_bCompleted) OpenPlotWindow();
  // Chartix's 1035 (give the plot the focus) shares its number with the
  // sheet's Start: the module notes the focus request it posts.
  if (message == WM_CHARTIX_FOCUS_PLOT && m_pChartix->m_bFocusPending) {
    m_pChartix->m_bFocusPending = 0;
    if (m_pChartix->m_pPlotView != nullptr) m_pChartix->m_pPlotView->SetFocus();
    return 0;
  }
  if (message == WM_START_STOP_PROCESSING) message = WM_STEPDECK_START_STOP;
  return CFilePropPageOf<CChartixPsu>::WindowProc(message, wParam, lParam);
}

BOOL CChartixFilePropPage::OnInitDialog() {
  const BOOL result = CFilePropPageOf<CChartixPsu>::OnInitDialog();
  // The input checks of the base chose the axes' variables from the first file.
  RebuildAxisPages(Setup().IsTSPlot(), Setup().IsSingleX());
  return result;
}

void CChartixFilePropPage::UpdateDataPage() {
  if (m_pPlotPage != nullptr && m_pPlotPage->IsOpened()) m_pPlotPage->FillControls();
  RefreshAllAxisPages();
}

CAxisPropPage* CChartixFilePropPage::AxisPage(int axis) const {
  return axis >= 0 && axis < 5 ? m_AxisPages[static_cast<std::size_t>(axis)] : nullptr;
}

void CChartixFilePropPage::RefreshAllAxisPages() {
  for (int a = 0; a < m_nAxisPages; ++a)
    if (CAxisPropPage* page = AxisPage(a); page != nullptr && page->IsOpened()) page->LoadControls();
}

void CChartixFilePropPage::RebuildAxisPages(bool ts, bool singleX) {
  CStepdeckPropSheet* sheet = Sheet();
  if (sheet == nullptr || AxisPage(4) == nullptr) return;
  auto name = [&](int a, const std::string& text) {
    CAxisPropPage* page = AxisPage(a);
    page->m_strCaption = text.c_str();
    page->m_psp.dwFlags |= PSP_USETITLE;
    page->m_psp.pszTitle = static_cast<const char*>(page->m_strCaption);
    const int at = sheet->GetPageIndex(page);
    if (at < 0) return;
    if (CTabCtrl* tabs = sheet->GetTabControl(); tabs != nullptr && tabs->m_hWnd != nullptr) {
      TCITEM item{TCIF_TEXT, 0, 0, const_cast<LPSTR>(text.c_str()), 0, -1, 0};
      tabs->SetItem(at, &item);
    }
  };
  if (ts) {
    if (sheet->GetPageCount() >= 7) {
      for (int a = 4; a >= 2; --a) sheet->RemovePage(AxisPage(a));
    }
    m_nAxisPages = 2;
    name(0, "Temperature");
    name(1, "Salinity");
    return;
  }
  if (sheet->GetPageIndex(AxisPage(2)) < 0) {
    CPropertyPage* head = m_pHeadPage != nullptr && sheet->GetPageIndex(m_pHeadPage) >= 0 ? m_pHeadPage : nullptr;
    if (head != nullptr) sheet->RemovePage(head);
    for (int a = 2; a <= 4; ++a) sheet->AddPage(AxisPage(a));
    if (head != nullptr) sheet->AddPage(head);
  }
  m_nAxisPages = 5;
  name(0, singleX ? "X Axis" : "Y Axis");
  for (int a = 1; a <= 4; ++a) name(a, tw::os::CrtFormat("%c Axis %d", singleX ? 'Y' : 'X', a));
}

bool CChartixFilePropPage::ChooseInputFiles(const std::string& folder, std::string& directory,
                                            std::vector<std::string>& names) {
  constexpr int kNamesBuffer = 32768;
  std::vector<char> buffer(kNamesBuffer, '\0');
  CSelOrderFileDlg dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_ALLOWMULTISELECT,
                          "Converted Input Files (*.cnv)|*.cnv||", this);
  dialog.SetBufferSize(kNamesBuffer);
  dialog.m_ofn.lpstrTitle = "Select One or More Input Files";
  dialog.m_ofn.lpstrFile = buffer.data();
  dialog.m_ofn.nMaxFile = static_cast<DWORD>(buffer.size());
  dialog.m_ofn.lpstrInitialDir = folder.c_str();
  // The hook takes the selection at OK and ends the dialog as cancelled.
  const INT_PTR result = dialog.DoModal();
  if (result == IDOK) {
    TWUtility::CDiagnostics::Log("The input file dialog ended with OK: its hook did not take the selection.",
                                 TWUtility::CDiagnostics::LOG_WARNINGS);
    dialog.CollectSelection();
  } else if (result != IDCANCEL) {
    TWUtility::CDiagnostics::Log(tw::os::CrtFormat("The input file dialog ended unexpectedly (%d).",
                                                   static_cast<int>(result)).c_str(),
                                 TWUtility::CDiagnostics::LOG_ERRORS);
  }
  if (!dialog.IsCompleted()) return false;
  directory = dialog.GetFolder().str();
  const auto* sheet = dynamic_cast<const CChartixPropSheet*>(Sheet());
  const bool sorted = sheet != nullptr && sheet->m_bSortInputFiles;
  for (int i = 0; i < dialog.GetCount(); ++i) {
    const std::string name = dialog.GetName(i).str();
    // Sorted: each name before the first that is greater.
    names.insert(sorted ? std::upper_bound(names.begin(), names.end(), name) : names.end(), name);
  }
  return true;
}

int DispChartixDlg(CChartix& module, int autoStart, int minimized, int fromBatch) {
  CChartixPropSheet sheet(module.DisplayName(), &module);
  CChartixFilePropPage filePage(&module);
  filePage.SetRunFlags(minimized, fromBatch, autoStart);
  CBuildDlg plotTemplate;
  CDataPropPage::BuildTemplate(plotTemplate);
  CDataPropPage plotPage(plotTemplate, &module, &filePage);
  filePage.m_pPlotPage = &plotPage;
  std::array<CBuildDlg, 5> axisTemplates;
  std::vector<std::unique_ptr<CAxisPropPage>> axisPages;
  for (int a = 0; a < 5; ++a) {
    CAxisPropPage::BuildTemplate(axisTemplates[static_cast<std::size_t>(a)], a);
    axisPages.push_back(std::make_unique<CAxisPropPage>(axisTemplates[static_cast<std::size_t>(a)], a, &module, &filePage));
    filePage.m_AxisPages[static_cast<std::size_t>(a)] = axisPages.back().get();
  }
  CHeadPropPage headPage(&module.Setup(), filePage.GetTemplate());
  filePage.m_pHeadPage = &headPage;
  sheet.AddPage(&filePage);
  sheet.AddPage(&plotPage);
  for (auto& page : axisPages) sheet.AddPage(page.get());
  sheet.AddPage(&headPage);
  sheet.DoModal();
  // The plot window of an unattended run writes its plots before Run returns,
  // whether or not its posted request was reached before the sheet closed.
  if (module.m_pPlotView != nullptr && (module.m_bAutoOutput || module.m_bFromBatch))
    ::SendMessage(module.m_pPlotView->m_hWnd, WM_PLOT_AUTO_OUTPUT, 0, 0);
  // Each failed file is in the diagnostics log; nobody reads the window.
  if (module.m_bOutputFailed && !tw::mfc::CurrentRenderer().HasUser())
    std::fprintf(stderr, "%s: the plots could not all be written to their output files.\n", module.DisplayName());
  return filePage.m_bCompleted && !module.m_bOutputFailed ? 1 : 0;
}
