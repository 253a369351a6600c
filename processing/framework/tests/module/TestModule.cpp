// A module of kind "ASCII Out" whose processing copies each input to
// "<output>.out". An input holding "fail" fails, one holding "stop" asks to
// stop. Its window is a message target that writes each module message, in
// order, to "messages.txt" in the current folder.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/os/Messages.h"
#include "processing/algorithms/frame/StepdeckMessages.h"
#include "processing/framework/StepdeckServer.h"
#include "processing/framework/tests/module/TestModuleClass.h"

namespace {

class CTestPsu final : public CStepdeckPsu {
 public:
  void SetDefaultData() override {}
  int GetModuleKind() const override { return 2; }
  std::string GetDefaultFileName() const override { return "Textexport.psa"; }
};

// Stands in for the module's window during a run. Besides logging, it keeps the two flags that Run
// reads: one ends its message loop, the other decides its result.
class CMessageLog final : public tw::os::WindowProcedure {
 public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // Messages numbered below the module's own range get the default handling and stay out of the
    // log.
    if (message < WM_STEPDECK_PROGRESS_RANGE) return DefWindowProc(nullptr, message, wParam, lParam);
    // Opened for appending and closed again at each message, so every line is in the file once its
    // message is handled, and a second run in the same folder adds to the first.
    std::ofstream log("messages.txt", std::ios::app);
    log << message << ' ' << wParam;
    // For these two messages lParam is read as a pointer to text. For the others it is not logged,
    // since treating a plain number as a pointer could crash.
    if ((message == WM_STEPDECK_FILE_BEGINS || message == WM_STEPDECK_FILE_DONE) && lParam != 0) {
      log << ' ' << reinterpret_cast<const char*>(lParam);
    }
    log << '\n';
    if (message == WM_STEPDECK_RUN_COMPLETE) completed = true;
    // Kept apart from completion: a thread that ends without the completion message still ends the
    // loop, and Run then returns 0.
    if (message == WM_STEPDECK_THREAD_ENDED) ended = true;
    return 0;
  }
  bool completed = false;
  bool ended = false;
};

class CTestStepdeck final : public CStepdeck {
 public:
  CTestStepdeck() : CStepdeck(TW_STEPDECK_LOCKS) {
    // The setup has to exist before Run, which writes the overrides straight into it.
    m_pPsu = std::make_unique<CTestPsu>();
    m_pPsu->SetDefaults();
  }

  int Run(int autoStart, int, int fromBatch) override {
    // Apply the overrides as the window does when it opens.
    if (!m_InputFileOverride.empty()) {
      // The input folder is replaced only together with the file list; an empty override leaves
      // the setup's own value.
      m_pPsu->m_InputFileArray = m_InputFileOverride;
      m_pPsu->m_InputDir = m_strInputDirOverride;
    }
    if (!m_strOutputDirOverride.empty()) m_pPsu->m_OutputDir = m_strOutputDirOverride;
    if (!m_strNameAppendOverride.empty()) m_pPsu->m_NameAppend = m_strNameAppendOverride;
    if (!autoStart) return 0;
    CMessageLog window;
    // The handle is set before processing starts, so that the first messages already have a
    // target.
    m_hProgressWnd = tw::os::RegisterWindow(&window);
    m_bFromBatch = fromBatch;
    // A batch run begins at the index kept in the setup, any other run at the first file.
    m_nStartIndex = fromBatch ? m_pPsu->m_LastProcessed : 0;
    if (!StartProcessing()) return 0;
    tw::os::RunModalLoop([&window] { return window.ended; });
    // The log window only notes that the thread ended, so the module's own handling of that is
    // called here, after the loop.
    OnThreadEnded();
    DestroyWindow(m_hProgressWnd);
    m_hProgressWnd = nullptr;
    return window.completed ? 1 : 0;
  }

  SStepdeckData* CreateData() override { return new SStepdeckData(); }
  void FillData(SStepdeckData* record) override { FillCommonData(record); }

  int ProcessFile(SStepdeckData* record, int index) override {
    record->m_strInputPath = m_pPsu->GetInputFilePath(index);
    record->m_strOutputPath = m_pPsu->GetOutputFilePath(index) + ".out";
    // When the output may not be overwritten the input is passed over: nothing is read or written,
    // and the 1 keeps it from counting as a failure.
    if (!CheckOutputOverwrite(record->m_strOutputPath)) return 1;
    std::ifstream in(record->m_strInputPath, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    // Tested before the output is opened, so a failing input leaves no output file. It also comes
    // before the stop test: an input holding both words fails without asking to stop.
    if (bytes.str().find("fail") != std::string::npos) return 0;
    // Only sets the flag; this file is still written in full and reported as done.
    if (bytes.str().find("stop") != std::string::npos) *record->m_pStopFlag = 1;
    std::ofstream out(record->m_strOutputPath, std::ios::binary);
    // The extra parameters follow the copied bytes, so a test can read from the output what the
    // module was given.
    out << bytes.str() << record->m_strExtraParameters;
    return out.good() ? 1 : 0;
  }
};

}  // namespace

TW_COM_SERVER(CTestStepdeck, kStepdeckTestModuleClsid, kStepdeckTestModuleProgId)
