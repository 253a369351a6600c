// A module that writes each call of its interface, one line each, to
// "calls.txt" in the current folder, and processes nothing. Its behaviour is
// steered through its setters:
//   input files matching nothing: SetInputFiles fails;
//   extra parameters "fail": Run returns 0; "index=N": GetFileIndex gives N.
#include <glob.h>

#include <atomic>
#include <fstream>
#include <string>

#include "platform/com/ComServer.h"
#include "processing/framework/IStepdeck.h"
#include "processing/launchers/driver/tests/module/RecordingModule.h"

namespace {

// The kind becomes the last byte of the class identifier, so modules built with different kinds
// get different identifiers. GetKind returns the same number.
constexpr CLSID kClsid = recordingmodule::RecordingClsid(TW_RECORDING_KIND);

void Record(const std::string& line) {
  // The stream is a temporary that is closed at the end of this statement, so the line is written
  // out before the recorded call goes on. Append mode keeps the lines of earlier calls and of
  // other objects.
  std::ofstream("calls.txt", std::ios::app) << line << '\n';
}

class CRecordingModule final : public IStepdeck {
 public:
  CRecordingModule() { tw::com::LockModule(); }
  ~CRecordingModule() { tw::com::UnlockModule(); }
  IUnknown* GetControllingUnknown() { return this; }

  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (iid == IID_IUnknown || iid == IID_IStepdeck) {
      *object = static_cast<IStepdeck*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++m_Count; }
  ULONG Release() override {
    // The decremented value is kept in a local because the object, and m_Count with it, may be
    // gone by the time it is returned. The decrement is atomic, so just one caller can see zero
    // and delete.
    const ULONG left = --m_Count;
    if (left == 0) {
      // Written for the last reference only, so the line marks the end of the object and not each
      // call of Release.
      Record("Release");
      delete this;
    }
    return left;
  }

  int GetKind() override { return TW_RECORDING_KIND; }
  int Run(int autoStart, int minimized, int fromBatch) override {
    Record("Run " + std::to_string(autoStart) + " " + std::to_string(minimized) + " " + std::to_string(fromBatch));
    return m_Extra == "fail" ? 0 : 1;
  }
  int SetProgramSetupFile(const char* path, int fromSwitch) override {
    Record(std::string("P ") + path + " " + std::to_string(fromSwitch));
    return 1;
  }
  int SetConfigurationFile(const char* path) override {
    Record(std::string("C ") + path);
    return 1;
  }
  int SetInputFiles(const char* spec) override {
    Record(std::string("I ") + spec);
    glob_t found{};
    // The match count must be read before globfree clears it. A pattern without a match makes glob
    // return non-zero, which gives 0 here.
    const bool any = glob(spec, 0, nullptr, &found) == 0 && found.gl_pathc > 0;
    globfree(&found);
    return any ? 1 : 0;
  }
  int SetOutputDirectory(const char* dir) override {
    Record(std::string("O ") + dir);
    return 1;
  }
  void SetNameAppend(const char* text) override { Record(std::string("A ") + text); }
  void SetOutputFile(const char* name) override { Record(std::string("F ") + name); }
  void SetExtraParameters(const char* text) override {
    Record(std::string("X ") + text);
    m_Extra = text;
  }
  int GetFileIndex() override {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // "index=12" leaves "12" after its six characters and gives 12; a text without the prefix
    // gives 0.
    return m_Extra.rfind("index=", 0) == 0 ? std::stoi(m_Extra.substr(6)) : 0;
  }
  void SetStartFileIndex(int index) override { Record("Start " + std::to_string(index)); }

 private:
  // Starts at zero, so a new object belongs to nobody until the first AddRef, which QueryInterface
  // makes on success.
  std::atomic<ULONG> m_Count{0};
  std::string m_Extra;
};

}  // namespace

TW_COM_SERVER(CRecordingModule, kClsid, "CRecordingModule")
