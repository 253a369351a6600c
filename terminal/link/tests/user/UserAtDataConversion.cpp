// The data conversion module with a person at its window. Every call goes to
// the real module; when its window opens for the user (not started at once),
// the person picks temperature and conductivity as the output
// variables, presses Start, waits until the status says the run is complete
// and presses Exit. What the window showed and what the person did goes to
// "user.txt" in the current folder, for the test to read.
#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "platform/calc/tests/CalcTreeHelpers.h"
#include "platform/com/ComServer.h"
#include "platform/mfc/TestDriver.h"
#include "processing/framework/FilePropPage.h"
#include "processing/framework/IStepdeck.h"
#include "processing/framework/ModuleKinds.h"
#include "processing/framework/StepdeckPropSheet.h"
#include "processing/launchers/driver/tests/module/RecordingModule.h"

namespace {

using tw::mfc::TestDriver;

constexpr int kDataConversionKind = 6;
constexpr CLSID kClsid = recordingmodule::RecordingClsid(0x80 | kDataConversionKind);
// The Data Setup page's start-time group and "Select Output Variables..." button.
constexpr int kStartTimeGroup = 401;
constexpr int kSelectVariablesButton = 311;

void Note(const std::string& line) { std::ofstream("user.txt", std::ios::app) << line << '\n'; }
void Done(bool done, const std::string& what) {
  if (!done) Note("could not do " + what);
}

// The real module, from the library the registry names for its class.
IStepdeck* CreateRealModule() {
  const CLSID real = Stepdeck::FindModuleKind(kDataConversionKind)->clsid;
  const std::optional<std::string> path = tw::com::InprocServerPath(real);
  if (!path) return nullptr;
  void* library = dlopen(path->c_str(), RTLD_NOW);  // kept: the module's code runs until the process ends
  if (!library) return nullptr;
  using GetClassObject = HRESULT (*)(REFCLSID, REFIID, void**);
  auto get = reinterpret_cast<GetClassObject>(dlsym(library, "DllGetClassObject"));
  IClassFactory* factory = nullptr;
  if (!get || FAILED(get(real, IID_IClassFactory, reinterpret_cast<void**>(&factory)))) return nullptr;
  void* object = nullptr;
  const HRESULT hr = factory->CreateInstance(nullptr, IID_IStepdeck, &object);
  factory->Release();
  return SUCCEEDED(hr) ? static_cast<IStepdeck*>(object) : nullptr;
}

void WorkTheWindow(TestDriver& driver, HWND sheet) {
  HWND file = GetParent(TestDriver::Control(sheet, CFilePropPage::IDC_STATUS));
  Note("configuration " + TestDriver::Text(file, CFilePropPage::IDC_CONFIG));
  Note("input folder " + TestDriver::Text(file, CFilePropPage::IDC_INPUT_DIR));
  Note("output folder " + TestDriver::Text(file, CFilePropPage::IDC_OUTPUT_DIR));
  Note("output file " + TestDriver::Text(file, CFilePropPage::IDC_OUTPUT_FILE));
  driver.OnDialog("Select Output Variables", [&](HWND dialog) {
    for (auto path : {std::initializer_list<const char*>{"Temperature", "ITS-90", "deg C"},
                      std::initializer_list<const char*>{"Conductivity", "S/m"}})
      if (calctest::Pick(driver, dialog, path)) {
        Note(std::string("picked ") + *path.begin());
      } else {
        std::string offered;
        for (const std::string& root : calctest::Roots(calctest::TreeOf(dialog))) offered += " | " + root;
        Note(std::string("missing ") + *path.begin() + "; offered" + offered);
      }
    Done(driver.Click(dialog, IDOK), "OK of the variables");
  });
  Done(driver.SelectTab(sheet, 1), "the Data Setup page");
  Done(driver.Click(GetParent(TestDriver::Control(sheet, kStartTimeGroup)), kSelectVariablesButton),
       "Select Output Variables...");
  Done(driver.SelectTab(sheet, 0), "the File Setup page");
  Done(driver.ChooseCommand(sheet, ID_SD_START), "Start");
  // A person looks at the window now and then, and waits a while, not for
  // ever. (The loop's condition may only read a flag, never a window.)
  std::atomic<bool> looking{true}, glanced{false};
  std::thread glance([&] {
    while (looking) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      glanced = true;
      PostMessage(sheet, WM_NULL, 0, 0);
    }
  });
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  for (;;) {
    glanced = false;
    TestDriver::RunLoopUntil([&] { return glanced.load(); });
    const std::string status = TestDriver::Text(file, CFilePropPage::IDC_STATUS);
    if (status == "Processing complete" || status.rfind("Processing stopped", 0) == 0 ||
        std::chrono::steady_clock::now() > giveUp)
      break;
  }
  looking = false;
  glance.join();
  Note("status " + TestDriver::Text(file, CFilePropPage::IDC_STATUS));
  Done(driver.Click(sheet, IDCANCEL), "Exit");
}

class CUserAtDataConversion final : public IStepdeck {
 public:
  CUserAtDataConversion() : m_pReal(CreateRealModule()) { tw::com::LockModule(); }
  ~CUserAtDataConversion() {
    if (m_pReal) m_pReal->Release();
    tw::com::UnlockModule();
  }
  IUnknown* GetControllingUnknown() { return this; }

  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (m_pReal && (iid == IID_IUnknown || iid == IID_IStepdeck)) {
      *object = static_cast<IStepdeck*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++m_Count; }
  ULONG Release() override {
    const ULONG left = --m_Count;
    if (left == 0) delete this;
    return left;
  }

  int GetKind() override { return m_pReal->GetKind(); }
  int Run(int autoStart, int minimized, int fromBatch) override {
    if (autoStart) return m_pReal->Run(autoStart, minimized, fromBatch);
    TestDriver driver;
    driver.onUnexpected = [](const std::string& what) { Note("unexpected " + what); };
    driver.OnDialog("Data Conversion", [&](HWND sheet) { WorkTheWindow(driver, sheet); });
    const int completed = m_pReal->Run(autoStart, minimized, fromBatch);
    Note("completed " + std::to_string(completed));
    return completed;
  }
  int SetProgramSetupFile(const char* path, int fromSwitch) override {
    return m_pReal->SetProgramSetupFile(path, fromSwitch);
  }
  int SetConfigurationFile(const char* path) override { return m_pReal->SetConfigurationFile(path); }
  int SetInputFiles(const char* spec) override { return m_pReal->SetInputFiles(spec); }
  int SetOutputDirectory(const char* dir) override { return m_pReal->SetOutputDirectory(dir); }
  void SetNameAppend(const char* text) override { m_pReal->SetNameAppend(text); }
  void SetOutputFile(const char* name) override { m_pReal->SetOutputFile(name); }
  void SetExtraParameters(const char* text) override { m_pReal->SetExtraParameters(text); }
  int GetFileIndex() override { return m_pReal->GetFileIndex(); }
  void SetStartFileIndex(int index) override { m_pReal->SetStartFileIndex(index); }

 private:
  IStepdeck* m_pReal;
  std::atomic<ULONG> m_Count{0};
};

}  // namespace

TW_COM_SERVER(CUserAtDataConversion, kClsid, "CUserAtDataConversion")
