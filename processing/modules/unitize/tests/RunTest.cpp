// Real conversion runs through the data conversion window: the module's
// messages as the File Setup page shows them, a stopped run and its resume
// question, the overwrite question, the start-time prompt with its note, and
// configuration changes made with the Modify button.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "platform/calc/StaticDataPage.h"
#include "platform/config/ConfigDlg.h"
#include "platform/config/tests/TestConfigs.h"
#include "platform/mfc/TestDriver.h"
#include "platform/os/Clock.h"
#include "processing/algorithms/frame/ProgressGate.h"
#include "processing/algorithms/frame/StepdeckMessages.h"
#include "processing/framework/FilePropPage.h"
#include "processing/framework/StepdeckPropSheet.h"
#include "processing/modules/unitize/DataPropPage.h"
#include "processing/modules/unitize/PromptForStartTimeDlg.h"
#include "processing/modules/unitize/tests/UnitizeFixture.h"

namespace {

namespace fs = std::filesystem;
using F = CFilePropPage;
using tw::mfc::TestDriver;
using tw::testing::ReadFile;
using tw::testing::SandboxDir;
using tw::testing::WriteFile;

// The File Setup page of an open sheet.
HWND FilePage(HWND sheet) { return GetParent(TestDriver::Control(sheet, F::IDC_STATUS)); }

// What the File Setup page showed after it handled each of the module's
// messages: the page's window procedure is wrapped while the spy lives.
class PageSpy {
 public:
  struct Seen {
    UINT message;
    WPARAM wParam;
    std::string status, percent, button;
    std::string matched;  // the configuration shown for the file with matching on
    bool matchedShown, configurationShown;
  };
  explicit PageSpy(HWND sheet) : m_sheet(sheet), m_page(FilePage(sheet)) {
    s_current = this;
    m_previous = reinterpret_cast<WNDPROC>(SetWindowLongPtr(m_page, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Proc)));
  }
  ~PageSpy() {
    if (IsWindow(m_page)) SetWindowLongPtr(m_page, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_previous));
    s_current = nullptr;
  }
  // Runs the window's loop until the processing thread has ended.
  void WaitForRunEnd() {
    TestDriver::RunLoopUntil([this] { return m_ended; });
    m_ended = false;
  }
  // The messages seen, a run of progress positions as one.
  std::vector<UINT> Sequence() const {
    std::vector<UINT> out;
    for (const Seen& s : seen) {
      if (s.message == WM_STEPDECK_PROGRESS_POS && !out.empty() && out.back() == s.message) continue;
      out.push_back(s.message);
    }
    return out;
  }
  // The input file indices whose conversion began.
  std::vector<int> FilesBegun() const {
    std::vector<int> out;
    for (const Seen& s : seen)
      if (s.message == WM_STEPDECK_FILE_BEGINS) out.push_back(static_cast<int>(s.wParam));
    return out;
  }
  // Called on the window's thread after the page handled a module message.
  std::function<void(const Seen&)> after;
  std::vector<Seen> seen;

 private:
  static LRESULT Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    PageSpy& spy = *s_current;
    const LRESULT result = CallWindowProc(spy.m_previous, hwnd, message, wParam, lParam);
    if (message >= WM_STEPDECK_PROGRESS_RANGE && message <= WM_STEPDECK_THREAD_ENDED) {
      spy.seen.push_back({message, wParam, TestDriver::Text(hwnd, F::IDC_STATUS),
                          TestDriver::Text(hwnd, F::IDC_PERCENT), TestDriver::Text(spy.m_sheet, IDC_SD_START_BUTTON),
                          TestDriver::Text(hwnd, F::IDC_CONFIG_MATCHED),
                          TestDriver::IsVisible(hwnd, F::IDC_CONFIG_MATCHED),
                          TestDriver::IsVisible(hwnd, F::IDC_CONFIG)});
      if (spy.after) spy.after(spy.seen.back());
      if (message == WM_STEPDECK_THREAD_ENDED) spy.m_ended = true;
    }
    return result;
  }
  static inline PageSpy* s_current = nullptr;
  HWND m_sheet;
  HWND m_page;
  WNDPROC m_previous = nullptr;
  bool m_ended = false;
};

std::string CastName(int i) { return "cast" + std::to_string(i + 1); }

// The resume index as the setup file holds it; -1 when it holds none.
int StoredLastProcessed(const std::string& psa) {
  std::smatch m;
  const std::string text = ReadFile(psa);
  if (!std::regex_search(text, m, std::regex("<LastProcessed value=\"(-?[0-9]+)\""))) return -1;
  return std::stoi(m[1]);
}

// A cruise folder: casts in "in" with one configuration, outputs to "out",
// and a setup "convert.psa" that lists the casts. The casts are of a
// TWL 69plus unless `instrument` makes another configuration.
struct Cruise {
  explicit Cruise(int casts, double maxDepth = 12.0, const std::function<std::unique_ptr<CCTD>()>& instrument = {},
                  tw::instruments::ERawFormat format = tw::instruments::ERawFormat::kHex) {
    driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
    fs::create_directories("in");
    fs::create_directories("out");
    tw::instruments::SCastPlan plan = unitizetest::ShortCastPlan();
    plan.maxDepth = maxDepth;
    for (int i = 0; i < casts; ++i) {
      std::unique_ptr<CCTD> cfg = instrument ? instrument() : std::unique_ptr<CCTD>(CreateCTDObject(CTD_69PLUS));
      if (!instrument) cfg->SetSetting("ScansToAvg", 2);
      unitizetest::WriteCastOf(*cfg, "in/" + CastName(i), Configuration(), plan, format);
      names.push_back(fs::path(tw::instruments::CSimulatedCast::DataPath(CastName(i), format)).filename().string());
    }
  }
  static std::string Configuration() { return (SandboxDir() / "in" / "deck.xmlcon").string(); }
  static std::string Cnv(int i) { return "out/" + CastName(i) + ".cnv"; }
  // The setup with the casts listed, changed by `change`.
  void WriteSetup(const std::function<void(CUnitizePsu&)>& change = {}) {
    unitizetest::WriteSetup("convert.psa", Configuration(), [&](CUnitizePsu& s) {
      s.m_InputDir = (SandboxDir() / "in").string();
      s.m_OutputDir = (SandboxDir() / "out").string();
      s.m_InputFileArray = names;
      if (change) change(s);
    });
  }
  // Opens a new window of the module over the setup file and runs `script` in it.
  int Open(const std::function<void(HWND sheet)>& script) {
    CUnitize module(nullptr, nullptr);
    this->module = &module;
    driver.OnDialog("Data Conversion", script);
    EXPECT_EQ(module.GetInterface()->SetProgramSetupFile("convert.psa", 1), 1);
    const int completed = module.GetInterface()->Run(0, 0, 0);
    lastProcessed = module.GetFileIndex();
    this->module = nullptr;
    return completed;
  }
  // Starts a run with the File menu's command and waits for its end.
  void StartAndWait(HWND sheet, PageSpy& spy) {
    ASSERT_TRUE(driver.ChooseCommand(sheet, ID_SD_START));
    spy.WaitForRunEnd();
  }
  std::vector<std::string> names;  // of the raw files
  CUnitize* module = nullptr;      // while a window is open
  int lastProcessed = -1;
  TestDriver driver;
};

TEST(UnitizeRun, TheFileSetupPageShowsEachFileAndItsProgress) {
  Cruise cruise(3, 150.0);  // long enough for progress within each file
  cruise.WriteSetup();
  // Each percentage is shown for the progress interval, so the next one that differs may come.
  tw::os::ManualClock clock;
  const int completed = cruise.Open([&](HWND sheet) {
    PageSpy spy(sheet);
    HWND page = FilePage(sheet);
    // The Miscellaneous page, opened once so that it has its fields.
    ASSERT_TRUE(cruise.driver.SelectTab(sheet, 2));
    ASSERT_TRUE(cruise.driver.SelectTab(sheet, 0));
    bool disabledDuringRun = true;
    spy.after = [&](const PageSpy::Seen& s) {
      if (s.message == WM_STEPDECK_PROGRESS_POS) clock.Advance(kProgressIntervalMs);
      if (s.message != WM_STEPDECK_FILE_BEGINS) return;
      if (TestDriver::IsEnabled(page, F::IDC_OPEN)) disabledDuringRun = false;
      if (TestDriver::IsEnabled(sheet, CalcCTD::IDC_LATITUDE)) disabledDuringRun = false;
    };
    cruise.StartAndWait(sheet, spy);

    std::vector<UINT> expected = {WM_STEPDECK_RUN_BEGINS};
    for (int i = 0; i < 3; ++i) {
      expected.insert(expected.end(), {WM_STEPDECK_FILE_BEGINS, WM_STEPDECK_PROGRESS_RANGE, WM_STEPDECK_PROGRESS_POS,
                                       WM_STEPDECK_FILE_DONE});
    }
    expected.insert(expected.end(), {WM_STEPDECK_RUN_COMPLETE, WM_STEPDECK_THREAD_ENDED});
    EXPECT_EQ(spy.Sequence(), expected);

    int file = -1, last = -1, positions = 0;
    for (const PageSpy::Seen& s : spy.seen) {
      switch (s.message) {
        case WM_STEPDECK_FILE_BEGINS:
          file = static_cast<int>(s.wParam);
          last = -1;
          EXPECT_EQ(s.status, "Processing " + std::to_string(file + 1) + "/3: " + CastName(file) + ".hex...");
          EXPECT_EQ(s.percent, "0%");
          EXPECT_EQ(s.button, "Stop Process");
          break;
        case WM_STEPDECK_PROGRESS_POS:
          ++positions;
          EXPECT_EQ(s.percent, std::to_string(s.wParam) + "%");
          EXPECT_GT(static_cast<int>(s.wParam), last) << "file " << file;
          last = static_cast<int>(s.wParam);
          EXPECT_LE(last, 100);
          break;
        case WM_STEPDECK_RUN_COMPLETE:
          EXPECT_EQ(s.status, "Processing complete");
          EXPECT_EQ(s.percent, "");
          EXPECT_EQ(s.button, "Start Process");
          break;
        default: break;
      }
    }
    EXPECT_GT(positions, 6) << "several progress steps per file";
    EXPECT_TRUE(disabledDuringRun);
    EXPECT_TRUE(TestDriver::IsEnabled(page, F::IDC_OPEN));
    EXPECT_TRUE(TestDriver::IsEnabled(sheet, CalcCTD::IDC_LATITUDE)) << "the run's end was told to the Miscellaneous page";
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(fs::exists(Cruise::Cnv(i))) << i;
    EXPECT_TRUE(cruise.driver.Click(sheet, IDCANCEL));
  });
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(StoredLastProcessed("convert.psa"), 0);
}

TEST(UnitizeRun, AStopInFileThreeOfFiveIsKeptAndOffersToSkipOnTheNextStart) {
  Cruise cruise(5, 150.0);
  cruise.WriteSetup();
  // The user presses Stop while the third file shows its progress.
  const int completed = cruise.Open([&](HWND sheet) {
    PageSpy spy(sheet);
    bool pressed = false;
    spy.after = [&](const PageSpy::Seen& s) {
      if (s.message != WM_STEPDECK_PROGRESS_POS || pressed || spy.FilesBegun().back() != 2) return;
      pressed = true;
      EXPECT_TRUE(cruise.driver.Click(sheet, IDC_SD_START_BUTTON));
    };
    cruise.StartAndWait(sheet, spy);
    EXPECT_EQ(spy.FilesBegun(), (std::vector<int>{0, 1, 2}));
    ASSERT_GE(spy.seen.size(), 2u);
    const PageSpy::Seen& stopped = spy.seen[spy.seen.size() - 2];
    EXPECT_EQ(stopped.message, WM_STEPDECK_RUN_STOPPED);
    EXPECT_EQ(stopped.status, "Processing stopped, 3/5: cast3.hex");
    EXPECT_EQ(stopped.percent, "");
    EXPECT_EQ(stopped.button, "Start Process");
    EXPECT_EQ(spy.seen.back().message, WM_STEPDECK_THREAD_ENDED);
    EXPECT_FALSE(fs::exists(Cruise::Cnv(3)));
    // The file stopped in keeps the scans converted so far, and its header counts them.
    const std::string partial = ReadFile(Cruise::Cnv(2));
    std::smatch count;
    ASSERT_TRUE(std::regex_search(partial, count, std::regex("# nvalues = ([0-9]+) *\r\n")));
    const std::size_t data = partial.find("*END*\r\n");
    ASSERT_NE(data, std::string::npos);
    const auto rows = std::count(partial.begin() + static_cast<std::ptrdiff_t>(data) + 7, partial.end(), '\n');
    EXPECT_GT(rows, 0);
    EXPECT_EQ(std::to_string(rows), count[1].str());
    EXPECT_TRUE(cruise.driver.Click(sheet, IDCANCEL));
  });
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(cruise.lastProcessed, 2);
  EXPECT_EQ(StoredLastProcessed("convert.psa"), 2) << "the file during which the stop was noticed";
  const std::string stoppedSetup = ReadFile("convert.psa");

  struct Case {
    int answer;
    std::vector<int> files;
  } const cases[] = {{IDYES, {2, 3, 4}}, {IDNO, {0, 1, 2, 3, 4}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer == IDYES ? "Yes" : "No");
    WriteFile("convert.psa", stoppedSetup);
    fs::remove_all("out");
    fs::create_directories("out");
    cruise.driver.AnswerBox("2 Files Have Already Been Processed", "Do you want to skip these files?", c.answer);
    const std::size_t boxes = cruise.driver.Boxes().size();
    EXPECT_EQ(cruise.Open([&](HWND sheet) {
      PageSpy spy(sheet);
      cruise.StartAndWait(sheet, spy);
      EXPECT_EQ(spy.FilesBegun(), c.files);
      EXPECT_EQ(spy.seen.front().message, WM_STEPDECK_RUN_BEGINS);
      EXPECT_EQ(spy.seen.front().wParam, 5u) << "the count is the whole list";
      const int first = c.files[0];
      EXPECT_EQ(spy.seen[1].status, "Processing " + std::to_string(first + 1) + "/5: " + CastName(first) + ".hex...");
      EXPECT_EQ(TestDriver::Text(FilePage(sheet), F::IDC_STATUS), "Processing complete");
      EXPECT_TRUE(cruise.driver.Click(sheet, IDCANCEL));
    }), 1);
    EXPECT_EQ(cruise.driver.Boxes().size(), boxes + 1);
    for (int i = 0; i < 5; ++i) {
      const bool converted = std::find(c.files.begin(), c.files.end(), i) != c.files.end();
      EXPECT_EQ(fs::exists(Cruise::Cnv(i)), converted) << i;
    }
    EXPECT_EQ(StoredLastProcessed("convert.psa"), 0) << "a completed run resumes nowhere";
  }
}

// One answer to the overwrite question: the button, and for No the names
// the save dialog is given in turn.
struct OverwriteAnswer {
  int button;
  std::vector<std::string> names = {};
};

TEST(UnitizeRun, TheOverwriteQuestionOfOutputsThatExist) {
  const std::string old = "kept from an earlier run\r\n";
  struct Case {
    const char* name;
    std::vector<OverwriteAnswer> answers;  // in the order asked
    std::vector<std::string> questions;    // the file each question names
    std::vector<bool> replaced;            // per cast: its old output replaced
    bool completes;
    std::vector<std::string> written = {};  // other outputs the run wrote
    int createFile = 0;                     // the data file only, or 1: the bottle file only
  } const cases[] = {
      {"Yes", {{IDYES}, {IDYES}, {IDYES}}, {"cast1.cnv", "cast2.cnv", "cast3.cnv"}, {true, true, true}, true},
      {"Yes to All", {{IDYESTOALL}}, {"cast1.cnv"}, {true, true, true}, true},
      {"Skip", {{IDSKIP}, {IDYES}, {IDSKIP}}, {"cast1.cnv", "cast2.cnv", "cast3.cnv"}, {false, true, false}, true},
      {"Cancel", {{IDCANCEL}}, {"cast1.cnv"}, {false, false, false}, false},
      // A new name that exists too is asked about in its turn.
      {"No",
       {{IDNO, {"out/cast3.cnv", "out/renamed.cnv"}}, {IDSKIP}, {IDSKIP}},
       {"cast1.cnv", "cast3.cnv", "cast2.cnv", "cast3.cnv"},
       {false, false, false},
       true,
       {"out/renamed.cnv"}},
      // Yes to a new name that exists overwrites that file, never the one refused.
      {"No, then Yes to the new name",
       {{IDNO, {"out/cast3.cnv"}}, {IDYES}, {IDSKIP}, {IDSKIP}},
       {"cast1.cnv", "cast3.cnv", "cast2.cnv", "cast3.cnv"},
       {false, false, true},
       true},
      {"No, bottle file",
       {{IDNO, {"out/renamed.ros"}}, {IDYES}, {IDYES}},
       {"cast1.ros", "cast2.ros", "cast3.ros"},
       {false, true, true},
       true,
       {"out/renamed.ros"},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Cruise cruise(3);
    cruise.WriteSetup([&](CUnitizePsu& s) {
      s.m_CreateFile.SetValue(c.createFile);
      s.m_ScanRangeSource.SetValue(1);  // the bottle log
    });
    const std::string extension = c.createFile == 1 ? ".ros" : ".cnv";
    auto output = [&](int i) { return "out/" + CastName(i) + extension; };
    for (int i = 0; i < 3; ++i) WriteFile(output(i), old);
    std::vector<std::string> asked;
    EXPECT_EQ(cruise.Open([&](HWND sheet) {
      PageSpy spy(sheet);
      for (const OverwriteAnswer& a : c.answers) {
        for (std::size_t k = 0; k < std::max<std::size_t>(a.names.size(), 1); ++k) {
          const int button = a.names.empty() ? a.button : IDNO;  // each No names a file in turn
          cruise.driver.OnDialog("Output File Already Exists", [&, button](HWND box) {
            asked.push_back(TestDriver::Text(box, 0xFFFF));
            const std::pair<int, const char*> buttons[] = {
                {IDYES, "&Yes"}, {IDYESTOALL, "Yes to &All"}, {IDNO, "&No"}, {IDSKIP, "&Skip"}, {IDCANCEL, "&Cancel"}};
            for (auto [id, text] : buttons) EXPECT_EQ(TestDriver::Text(box, id), text) << id;
            EXPECT_TRUE(cruise.driver.Click(box, button));
          });
        }
        for (const std::string& name : a.names) cruise.driver.AnswerFileDialog((SandboxDir() / name).string());
      }
      cruise.StartAndWait(sheet, spy);
      EXPECT_EQ(TestDriver::Text(FilePage(sheet), F::IDC_STATUS),
                c.completes ? "Processing complete" : "Processing stopped, 1/3: cast1.hex");
      EXPECT_TRUE(cruise.driver.Click(sheet, IDCANCEL));
    }), c.completes ? 1 : 0);
    std::vector<std::string> expected;
    for (const std::string& name : c.questions) expected.push_back("Is it OK to overwrite " + name + "?");
    EXPECT_EQ(asked, expected);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(ReadFile(output(i)) != old, c.replaced[i]) << i;
    for (const std::string& path : c.written) {
      EXPECT_NE(ReadFile(path).find("\r\n# nquan = "), std::string::npos) << path;
    }
    for (const auto& request : cruise.driver.FileRequests()) {
      EXPECT_FALSE(request.open);
      EXPECT_EQ(request.title, "Enter a New Output File Name");
      EXPECT_EQ(request.filter, "Output File (*" + extension + ")|*" + extension + "||");
      EXPECT_EQ(request.defaultExtension, extension.substr(1)) << "a name typed without it gets it";
    }
    std::size_t named = 0;
    for (const OverwriteAnswer& a : c.answers) named += a.names.size();
    EXPECT_EQ(cruise.driver.FileRequests().size(), named);
  }
}

// The Data Setup page of an open sheet (its group box is its own).
HWND DataPage(HWND sheet) { return GetParent(TestDriver::Control(sheet, CDataPropPage::IDC_START_TIME_GROUP)); }

TEST(UnitizeRun, TheStartTimePromptComesForEachFileWithItsNoteOrItsSkip) {
  using P = CPromptForStartTimeDlg;
  Cruise cruise(3);
  cruise.WriteSetup();
  std::vector<std::string> offered;
  const int completed = cruise.Open([&](HWND sheet) {
    ASSERT_TRUE(cruise.driver.SelectTab(sheet, 1));
    ASSERT_TRUE(cruise.driver.Check(DataPage(sheet), CDataPropPage::IDC_PROMPT));
    const char* caption = "Modify Start Time and/or Enter a Note";
    auto offer = [&](HWND dialog) {
      offered.push_back(TestDriver::Text(dialog, P::IDC_TIMES));
      EXPECT_EQ(TestDriver::Text(dialog, IDCANCEL), "Skip This File");
    };
    cruise.driver.OnDialog(caption, [&](HWND dialog) {
      offer(dialog);
      EXPECT_TRUE(cruise.driver.SetText(dialog, P::IDC_NOTE, "Station 7\r\ncalm sea"));
      EXPECT_TRUE(cruise.driver.Click(dialog, IDOK));
    });
    cruise.driver.OnDialog(caption, [&](HWND dialog) {
      offer(dialog);
      EXPECT_TRUE(cruise.driver.Click(dialog, IDCANCEL));
    });
    // A skipped file fails, and the run asks whether to go on.
    cruise.driver.AnswerBox("Application Error", "Do you want to process the next file?", IDYES);
    cruise.driver.OnDialog(caption, [&](HWND dialog) {
      offer(dialog);
      for (UINT id : {P::IDC_HOUR, P::IDC_MINUTE, P::IDC_SECOND}) EXPECT_TRUE(cruise.driver.SetText(dialog, id, "3"));
      EXPECT_TRUE(cruise.driver.Click(dialog, IDOK));
    });
    PageSpy spy(sheet);
    cruise.StartAndWait(sheet, spy);
    EXPECT_EQ(TestDriver::Text(FilePage(sheet), F::IDC_STATUS), "Processing complete");
    EXPECT_TRUE(cruise.driver.Click(sheet, IDCANCEL));
  });
  EXPECT_EQ(completed, 1);
  ASSERT_EQ(offered.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    const std::string input = (SandboxDir() / "in" / (CastName(i) + ".hex")).string();
    EXPECT_EQ(offered[i].rfind(input + "\r\n", 0), 0u) << offered[i];
  }
  const std::string noted = ReadFile(Cruise::Cnv(0));
  EXPECT_NE(noted.find("\r\n## Station 7\r\n## calm sea\r\n# unitize_date = "), std::string::npos)
      << noted.substr(0, noted.find("*END*"));
  EXPECT_FALSE(fs::exists(Cruise::Cnv(1))) << "the skipped file";
  const std::string plain = ReadFile(Cruise::Cnv(2));
  ASSERT_NE(plain.find("# unitize_date = "), std::string::npos);
  EXPECT_EQ(plain.find("\r\n## "), std::string::npos) << "no note, no note lines";
  EXPECT_TRUE(std::regex_search(plain, std::regex("\r\n# start_time = [A-Z][a-z]{2} [0-9]{2} [0-9]{4} 03:03:03 "
                                                  "\\[User specified time\\]\r\n")))
      << plain.substr(0, plain.find("*END*"));
}

// --- configuration changes with Modify ---

// The control of a setting in the configuration dialog: fields are numbered in visiting order.
int SettingControl(CCTD& cfg, const char* key) {
  const std::vector<configtest::SBounds> bounds = configtest::Bounds(cfg);
  for (std::size_t n = 0; n < bounds.size(); ++n)
    if (bounds[n].key == key) return static_cast<int>(Config2004::IDC_CONFIG_FIELDS + 2 * n);
  ADD_FAILURE() << "no setting " << key;
  return -1;
}

std::unique_ptr<CCTD> OnDisk(const std::string& path) {
  std::string why;
  std::unique_ptr<CCTD> cfg = Config2004::CCTDImportExport::ReadConFile(path.c_str(), why);
  EXPECT_TRUE(cfg) << why;
  return cfg;
}

// The configuration dialog of Modify sets `key` to `value`, and OK saves it.
void EditConfiguration(Cruise& cruise, const char* key, const char* value) {
  cruise.driver.OnDialog("deck.xmlcon", [&cruise, key, value](HWND dialog) {
    EXPECT_TRUE(cruise.driver.SetText(dialog, SettingControl(*cruise.module->m_ConfigCTD.GetCTD(), key), value));
    EXPECT_TRUE(cruise.driver.Click(dialog, IDOK));
  });
  cruise.driver.AnswerBox("Instrument Configuration Changed", "Do you want to save the changes to deck.xmlcon?", IDYES);
}

TEST(UnitizeRun, ATwl72plusSwitchedBetweenRealTimeAndMemoryDataClearsTheInputList) {
  using tw::instruments::ERawFormat;
  struct Case {
    int mode;  // before; Modify sets the other
    ERawFormat format;
    const char* filterAfter;
  } const cases[] = {
      {1, ERawFormat::kHex, "XML data files (*.xml)|*.xml||"},
      {0, ERawFormat::kXml72Plus, "Hexadecimal Input Files (*.hex)|*.hex||"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    fs::remove_all("in");
    Cruise cruise(
        2, 12.0,
        [&] {
          std::unique_ptr<CCTD> cfg(CreateCTDObject(CTD_72PLUS));
          EXPECT_TRUE(cfg->SetSetting("Mode", c.mode));
          return cfg;
        },
        c.format);
    cruise.WriteSetup();
    cruise.Open([&](HWND sheet) {
      HWND page = FilePage(sheet);
      ASSERT_EQ(TestDriver::Text(page, F::IDC_INPUT_COUNT), "Input files, 2 selected");
      EditConfiguration(cruise, "Mode", c.mode == 1 ? "0" : "1");
      cruise.driver.AnswerBox("Input File List Is Invalid", "Input file selections will be cleared.", IDOK);
      EXPECT_TRUE(cruise.driver.Click(page, F::IDC_CONFIG_MODIFY));
      EXPECT_EQ(TestDriver::Text(page, F::IDC_INPUT_COUNT), "Input files, 0 selected");
      EXPECT_TRUE(TestDriver::Items(page, F::IDC_INPUT_LIST).empty());
      EXPECT_EQ(cruise.module->Setup().GetInputFileCount(), 0);
      EXPECT_EQ(static_cast<C72PlusCTD*>(OnDisk(Cruise::Configuration()).get())->GetMode().GetValue(), 1 - c.mode);
      // The input selection offers the files of the new data source.
      cruise.driver.CancelFileDialog();
      EXPECT_TRUE(cruise.driver.Click(page, F::IDC_INPUT_SELECT));
      ASSERT_FALSE(cruise.driver.FileRequests().empty());
      EXPECT_EQ(cruise.driver.FileRequests().back().filter, c.filterAfter);
      // Leaving keeps the change when the user says so.
      cruise.driver.AnswerBox("Notice", "Program must undo the modifications made to your instrument*", IDNO);
      EXPECT_TRUE(cruise.driver.Click(sheet, IDCANCEL));
    });
    EXPECT_EQ(static_cast<C72PlusCTD*>(OnDisk(Cruise::Configuration()).get())->GetMode().GetValue(), 1 - c.mode);
  }
}

TEST(UnitizeRun, AnEditThatLeavesAnOutputVariableWithoutItsSensorIsAskedAbout) {
  const std::string question =
      "Instrument configuration file, deck.xmlcon, is missing information needed\nin the following calculations:\n\n"
      "Oxygen Current [uA]\n\nPress 'Yes' to remove these variables and retain your configuration selection.\n"
      "Press 'No' to keep these variables and undo your configuration selection";
  for (int answer : {IDNO, IDYES}) {
    SCOPED_TRACE(answer == IDYES ? "Yes" : "No");
    Cruise cruise(1, 12.0, [] {
      // An oxygen sensor on the one added voltage.
      std::unique_ptr<CCTD> cfg(CreateCTDObject(CTD_69PLUS));
      EXPECT_TRUE(cfg->SetNumVoltAdd(1));
      const std::vector<SChannel> channels = cfg->GetChannels();
      for (std::size_t i = 0; i < channels.size(); ++i) {
        if (channels[i].addedVoltage) {
          EXPECT_TRUE(cfg->ReplaceSensor(static_cast<int>(i), CreateSensorObject(SENSOR_OXYGEN_CURRENT)));
        }
      }
      return cfg;
    });
    cruise.WriteSetup([](CUnitizePsu& s) { s.m_CalcArray.Add(CreateCalcObject(52)); });
    const std::string original = ReadFile(Cruise::Configuration());
    cruise.Open([&](HWND sheet) {
      CConfigCTD& holder = cruise.module->m_ConfigCTD;
      ASSERT_EQ(holder.GetCTD()->GetNumVoltAdd(), 1);
      ASSERT_EQ(cruise.module->Setup().m_CalcArray.GetSize(), 6);
      EditConfiguration(cruise, "NumVoltAdd", "0");
      cruise.driver.AnswerBox("Output Variables Cannot Be Calculated", question, answer);
      EXPECT_TRUE(cruise.driver.Click(FilePage(sheet), F::IDC_CONFIG_MODIFY));
      const CCalcArray& variables = cruise.module->Setup().m_CalcArray;
      if (answer == IDNO) {
        // The edit is undone in memory and in the file; the variables stay.
        EXPECT_EQ(holder.GetCTD()->GetNumVoltAdd(), 1);
        EXPECT_EQ(ReadFile(Cruise::Configuration()), original);
        ASSERT_EQ(variables.GetSize(), 6);
        EXPECT_EQ(variables[5]->GetCalcID(), 52);
      } else {
        // The variable goes and the edit stays, until the window undoes it on leaving.
        EXPECT_EQ(holder.GetCTD()->GetNumVoltAdd(), 0);
        EXPECT_EQ(OnDisk(Cruise::Configuration())->GetNumVoltAdd(), 0);
        ASSERT_EQ(variables.GetSize(), 5);
        for (int i = 0; i < 5; ++i) EXPECT_NE(variables[i]->GetCalcID(), 52);
        cruise.driver.AnswerBox("Notice",
                                "Program must undo the modifications made to your instrument configuration file,\nso "
                                "that all your output variables can be calculated.\n\nSelect 'Yes' to undo changes, "
                                "'No' to keep changes.",
                                IDYES);
      }
      const std::size_t boxes = cruise.driver.Boxes().size();
      EXPECT_TRUE(cruise.driver.Click(sheet, IDCANCEL));
      EXPECT_EQ(cruise.driver.Boxes().size(), boxes + (answer == IDYES ? 1 : 0));
    });
    EXPECT_EQ(ReadFile(Cruise::Configuration()), original);
  }
}

TEST(UnitizeRun, WithMatchingEachFileShowsAndUsesItsOwnConfiguration) {
  Cruise cruise(3);
  // cast1 has an .xmlcon beside it, cast2 a .con of another calibration, cast3 none.
  fs::copy_file(Cruise::Configuration(), "in/cast1.xmlcon");
  std::unique_ptr<CCTD> other = OnDisk(Cruise::Configuration());
  other->GetSensor(0)->SetCalDate("29-Feb-99");
  ASSERT_TRUE(WriteConFile(other.get(), "in/cast2.con"));
  cruise.WriteSetup([](CUnitizePsu& s) { s.m_InstrumentMatch = 1; });
  cruise.Open([&](HWND sheet) {
    PageSpy spy(sheet);
    cruise.StartAndWait(sheet, spy);
    std::vector<std::string> shown;
    for (const PageSpy::Seen& s : spy.seen) {
      if (s.message != WM_STEPDECK_FILE_BEGINS) continue;
      EXPECT_TRUE(s.matchedShown);
      EXPECT_FALSE(s.configurationShown);
      shown.push_back(s.matched);
    }
    const std::string in = (SandboxDir() / "in").string() + "/";
    EXPECT_EQ(shown, (std::vector<std::string>{in + "cast1.xmlcon", in + "cast2.con", Cruise::Configuration()}));
    // The last file fails, which stops the run: the setup's configuration is shown again.
    const PageSpy::Seen& stopped = spy.seen[spy.seen.size() - 2];
    EXPECT_EQ(stopped.message, WM_STEPDECK_RUN_STOPPED);
    EXPECT_EQ(stopped.status, "Processing stopped, 3/3: cast3.hex");
    EXPECT_FALSE(stopped.matchedShown);
    EXPECT_TRUE(stopped.configurationShown);
    EXPECT_TRUE(cruise.driver.Click(sheet, IDCANCEL));
  });
  EXPECT_NE(ReadFile(Cruise::Cnv(0)).find("# nquan = 6\r\n"), std::string::npos);
  EXPECT_NE(ReadFile(Cruise::Cnv(1)).find("29-Feb-99"), std::string::npos) << "converted with its own configuration";
  EXPECT_FALSE(fs::exists(Cruise::Cnv(2))) << "no configuration of its own: not converted";
}

}  // namespace
