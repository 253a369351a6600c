/*
 * Carries a processing module from its setup to the end of a run. The setup is read from XML or
 * from the old binary format, command line overrides are checked and stored, and StartProcessing
 * then starts a thread that handles the input files one by one. The thread reports to the progress
 * window by messages, while the controlling side steers it through the stop flag and by suspending
 * and resuming it. The module is reference counted and waits for its thread before it goes away.
 */
#include "processing/framework/Stepdeck.h"

#include <glob.h>
#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <cctype>
#include <filesystem>
#include <optional>
#include <system_error>

#include "libs/xml/TWLXML.h"
#include "platform/calc/StaticData.h"
#include "platform/mfc/Archive.h"
#include "platform/mfc/Renderer.h"
#include "platform/mfc/Resources.h"
#include "platform/mfc/Wnd.h"
#include "platform/os/Files.h"
#include "platform/os/MessageBox.h"
#include "platform/os/NumberFormat.h"
#include "platform/os/Thread.h"
#include "processing/algorithms/frame/StepdeckMessages.h"
#include "processing/framework/ModuleKinds.h"
#include "processing/framework/StepdeckSettings.h"
#include "processing/framework/XMLErrorHandler.h"
#include "processing/launchers/folders/Folders.h"

namespace {

// Folds "." and ".." by text alone, so "a/../b.psa" ends in "b.psa" without following links. When
// the path cannot be made absolute, the text comes back as given.
std::string Absolute(const std::string& path) {
  std::error_code ec;
  auto full = std::filesystem::absolute(path, ec);
  return ec ? path : full.lexically_normal().string();
}

std::string FileNameOf(const std::string& path) {
  const std::size_t sep = path.find_last_of("/\\");
  return sep == std::string::npos ? path : path.substr(sep + 1);
}

// The dot is sought in the file name only, so "run.1/cast" has no extension and gives an empty
// text.
std::string LowerExtension(const std::string& path) {
  const std::string name = FileNameOf(path);
  const std::size_t dot = name.find_last_of('.');
  std::string ext = dot == std::string::npos ? std::string() : name.substr(dot + 1);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

bool EndsWithNoCase(const std::string& text, const char* end) {
  // The length test comes first, since for a text shorter than the ending the pointer would lie
  // before its start.
  const std::size_t n = std::strlen(end);
  return text.size() >= n && strcasecmp(text.c_str() + text.size() - n, end) == 0;
}

void SetupWarning(const std::string& text, const char* caption) {
  MessageBox(nullptr, text.c_str(), caption, MB_OK | MB_ICONWARNING);
}

}  // namespace

HRESULT CStepdeck::XStepdeck::QueryInterface(REFIID iid, void** object) {
  if (object == nullptr) return E_POINTER;
  if (iid == IID_IUnknown || iid == IID_IStepdeck) {
    *object = static_cast<IStepdeck*>(this);
    // The pointer handed out counts as a reference, which the caller gives back with Release.
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

// The count belongs to the enclosing module, so a reference to this interface keeps the whole
// module alive.
ULONG CStepdeck::XStepdeck::AddRef() { return ++m_outer.m_nRefs; }

ULONG CStepdeck::XStepdeck::Release() {
  // The count is copied to a local because the delete below destroys the counter along with the
  // module.
  const ULONG left = --m_outer.m_nRefs;
  if (left == 0) delete &m_outer;
  return left;
}

// Takes the lock that the destructor gives back through m_unlock; either function may be null. It
// also puts the calculation library at its default settings, so creating a module replaces
// whatever settings the library held.
CStepdeck::CStepdeck(LockFn lock, LockFn unlock) : m_unlock(unlock) {
  if (lock != nullptr) lock();
  std::error_code ec;
  m_strStartupDir = std::filesystem::current_path(ec).string();
  m_ConfigCTD.m_nMode = 1;  // held by a processing module
  CalcCTD::SCalcStaticData defaults;
  defaults.SetDefault();
  defaults.SetCalcLibraryStaticData();
}

CStepdeck::~CStepdeck() {
  // The thread never outlives its module: ask it to stop and wait for it.
  if (m_hThread != nullptr) {
    // The flag is raised before the resume, so a paused thread finds it set when it runs on.
    // Without the resume, the endless wait below would never return for a suspended thread.
    m_nStopFlag = 1;
    if (m_bPaused) ResumeThread(m_hThread);
    WaitForSingleObject(m_hThread, INFINITE);
    CloseHandle(m_hThread);
  }
  if (m_unlock != nullptr) m_unlock();
}

const char* CStepdeck::DisplayName() const { return Stepdeck::GetModuleDisplayName(GetKind()); }

// Icon numbers follow the kind: kind 6 uses 2006, and a module without a setup (kind -1) is raised
// to 2000. An icon that is not there yet is added under the display name at the first request.
UINT CStepdeck::IconResource() const {
  constexpr UINT kFirstModuleIcon = 2000;
  const UINT id = kFirstModuleIcon + static_cast<UINT>(std::max(GetKind(), 0));
  if (tw::mfc::FindIconResource(id) == nullptr) tw::mfc::AddIconResource(id, DisplayName());
  return id;
}

// The kind comes from the setup object. Until there is one the answer is -1, which the module
// table treats as unknown.
int CStepdeck::GetKind() const { return m_pPsu != nullptr ? m_pPsu->GetModuleKind() : -1; }

// Returns 0 so that a switch handler can show the message and fail in one statement.
int CStepdeck::CommandLineError(char letter, const std::string& text) const {
  const std::string caption = tw::os::CrtFormat("Command Line Error, '/%c' Option", letter);
  MessageBox(nullptr, text.c_str(), caption.c_str(), MB_OK | MB_ICONERROR);
  return 0;
}

int CStepdeck::ValidateInputFile(const char* path) { return ValidateInputExtension(path, "cnv"); }

int CStepdeck::ValidateInputExtension(const char* path, const char* extension) const {
  // `extension` must be lower case and without a dot, because only the path's side is lowered:
  // "CAST.CNV" matches "cnv". A null path counts as one without an extension and is refused.
  if (LowerExtension(path != nullptr ? path : "") == extension) return 1;
  return CommandLineError('I', tw::os::CrtFormat("Must terminate the %s program.", DisplayName()) +
                                   "\nInput files must use a '." + extension + "' extension.");
}

// A ".psa" file goes to the XML reader; any other is taken for the old binary format, checked by
// the name in its head, loaded, and then saved again as XML. `show` silences only some messages: a
// file of the wrong type or one that fails while loading is reported either way.
int CStepdeck::ReadPsuFile(const std::string& path, int show) {
  if (EndsWithNoCase(path, ".psa")) return ReadPsaFileXML(path, show);
  const char* p = path.c_str();
  CFile file;
  if (!IsFile(p) || !file.Open(p, CFile::modeRead | CFile::typeBinary)) {
    if (show) SetupWarning(tw::os::CrtFormat("%s cannot be opened for reading, contact Tarnwell.", p), "Program Setup File Error");
    m_bSetupLoadFailed = 1;
    return 0;
  }
  // The display name near the start tells the module the file belongs to.
  char head[100] = {};
  // The view covers just the bytes actually read, so a file shorter than 100 bytes is searched
  // only as far as it goes.
  const std::string_view start(head, file.Read(head, sizeof head));
  const Stepdeck::SDisplayNameRow* found = nullptr;
  for (int i = 0; i < Stepdeck::kDisplayNameRowCount && found == nullptr; ++i) {
    const Stepdeck::SDisplayNameRow& row = Stepdeck::DisplayNameRows()[i];
    // The name may start at most 10 bytes into the file: the 11 letters of "Bin Average" are
    // sought in the first 21 bytes.
    if (start.substr(0, std::strlen(row.displayName) + 10).find(row.displayName) != std::string_view::npos) found = &row;
  }
  if (found == nullptr) {
    SetupWarning(tw::os::CrtFormat("%s is not a program setup file.", p), "Wrong Type of File");
    return 0;
  }
  if (found->kind != GetKind()) {
    SetupWarning(tw::os::CrtFormat("%s is a program setup file for the %s program.", p,
                                   Stepdeck::GetModuleDisplayName(found->kind)),
                 "Wrong Type of Program Setup File");
    return 0;
  }
  // The check above has moved the file position, and the archive has to start at the first byte.
  file.SeekToBegin();
  try {
    CArchive archive(&file, CArchive::load);
    m_pPsu->Serialize(archive);
  } catch (CArchiveException* e) {
    // The cause is read before Delete, after which the exception object must not be touched.
    const bool older = e->m_cause == CArchiveException::badSchema;
    e->Delete();
    if (older) {
      SetupWarning(path + " is an older version\nof the program setup file. ", "Program Setup File Error");
    } else {
      SetupWarning(tw::os::CrtFormat("Cannot read %s.", p), "Program Setup File Serialization Error");
    }
    m_bSetupLoadFailed = 1;
    return 0;
  } catch (CException* e) {
    e->Delete();
    SetupWarning(tw::os::CrtFormat("Cannot read %s.", p), "Program Setup File Serialization Error");
    m_bSetupLoadFailed = 1;
    return 0;
  }
  file.Close();
  m_strSetupFilePath = path;
  m_bInputDirReset = 0;
  m_bSetupSaved = 1;
  // The setup goes on in the new format beside the old file, never over another file.
  const std::string stem = path.size() >= 4 ? path.substr(0, path.size() - 4) : std::string();
  // For "cast.psu" the names tried are "cast.psa", "cast_0.psa", "cast_1.psa" and so on up to
  // "cast_999.psa".
  std::string converted = stem + ".psa";
  for (int i = 0; i < 1000 && IsFile(converted.c_str()); ++i) {
    converted = tw::os::CrtFormat("%s_%d%s", stem.c_str(), i, ".psa");
  }
  // The file is tested again because the loop may end with every name taken, and WritePsaFileXML
  // would replace an existing file. A successful write also makes the new file the current setup
  // path. If it fails, the setup stays loaded under its old path and the read still counts as
  // successful.
  if (!IsFile(converted.c_str()) && converted.size() < 260 && WritePsaFileXML(converted) && show) {
    MessageBox(nullptr, tw::os::CrtFormat("%s\n\thas been converted to\n%s.", p, converted.c_str()).c_str(),
               "Program Setup File New Format", MB_OK);
  }
  return 1;
}

// Returns 1 when the setup was read, even if bad elements were replaced by defaults, and 0
// otherwise. The shared error handler is cleared first, so the count and text shown below belong
// to this file alone.
int CStepdeck::ReadPsaFileXML(const std::string& path, int show) {
  m_bSetupLoadFailed = 0;
  CXMLErrorHandler& errors = CXMLErrorHandler::Get();
  errors.Clear();
  CWaitCursor wait;
  const char* p = path.c_str();
  std::unique_ptr<TWLXML::CReadDoc> doc(TWLXML::CDocFactory::CreateReadDoc(1));
  int result = 0;
  if (doc == nullptr || doc->Open(p) != 0) {
    const TWLXML::CReadError* error = doc != nullptr ? doc->GetError() : nullptr;
    if (error == nullptr || error->m_nErrorCode == TWLXML::XML_E_CLASS_NOT_REGISTERED) {
      // An error with a line number means the file was opened but its XML is faulty, and that is
      // told even when `show` is 0. Only the plain failure to open stays silent then.
      SetupWarning("The MSXML objects are not properly installed on your machine, contact Tarnwell.",
                   "Program Setup File Error");
    } else if (error->m_nLine != 0) {
      SetupWarning(tw::os::CrtFormat("Error on line %d position %d of file %s.\n\n%s", error->m_nLine,
                                     error->m_nLinePosition, p, error->m_szReason),
                   "Program Setup File Error");
    } else if (show) {
      SetupWarning(tw::os::CrtFormat("Error opening file %s.\n\n%s", p, error->m_szReason), "Program Setup File Error");
    }
    m_bSetupLoadFailed = 1;
    return 0;
  }
  // Kept for the wrong-root case, which puts the old state back. After a repaired or failed read
  // the setup stays marked as unsaved.
  const int wasSaved = m_bSetupSaved;
  m_bSetupSaved = 0;
  const std::string expected = m_pPsu->GetRootElementName();
  const LONG read = doc->GetRootNode(expected.c_str(), m_pPsu.get());
  if (read == 0) {
    m_bSetupSaved = 1;
    result = 1;
  } else if (read == 1) {
    // Closing the window offers to save the repaired setup.
    SetupWarning(tw::os::CrtFormat("%d %s%s%s%s%s", errors.GetCount(), "errors occurred when reading the file\n\n", p,
                                   ".\n\nMissing or bad elements:\n\n", errors.GetText().c_str(),
                                   ".\n\nThese have been replaced by default values."),
                 "Program Setup File Serialization Error");
    result = 1;
  } else if (read == TWLXML::XML_E_FAIL || read == XML_E_SEVERE) {
    SetupWarning(tw::os::CrtFormat("%s%s%s%s%s%s", "An error occurred while reading file ", p, ".\nBad elements:\n\n",
                                   errors.GetText().c_str(), ".", SevereReadAdvice()),
                 "Program Setup File Serialization Error");
    // The read may have filled part of the setup, so it is reset as a whole rather than left half
    // old and half new.
    m_pPsu->SetDefaultData();
  } else if (read == TWLXML::XML_E_WRONG_ROOT) {
    m_bSetupSaved = wasSaved;
    char actual[260] = {};
    if (doc->GetRootName(actual, sizeof actual) == nullptr) actual[0] = '\0';
    int kind = -1;
    // Compares the root with the names the other kinds would write, so that "Bin_Average" can be
    // reported as a Bin Average setup instead of an unknown element.
    for (int k = 0; k < Stepdeck::kModuleKindCount && kind < 0; ++k) {
      if (Stepdeck::GetRootElementName(k) == actual) kind = k;
    }
    if (kind >= 0) {
      SetupWarning(tw::os::CrtFormat("%s is a program setup file for the %s program.", p,
                                     Stepdeck::GetModuleDisplayName(kind)),
                   "Wrong Type of Program Setup File");
    } else {
      const std::string text = "File " + path + " has root element " + actual + ". Expected " + expected + ".";
      MessageBox(nullptr, text.c_str(), "Program Setup File Error", MB_OK | MB_ICONERROR);
    }
  }
  if (result == 1) {
    m_strSetupFilePath = path;
    // Called after the read has filled the setup, since a module with a Miscellaneous page
    // refreshes that page here.
    OnSetupLoaded();
  } else {
    m_bSetupLoadFailed = 1;
  }
  return result;
}

int CStepdeck::WritePsaFileXML(const std::string& path) {
  // Comes before anything is written, so that a module can first take over values still held by an
  // open page.
  OnSetupSaving();
  // The setup is written beside the old file and renamed over it only when it
  // is complete, so a failed save never damages the setup already there.
  std::optional<std::string> temporary = tw::os::CreateReplacementFile(path, "psa");
  std::unique_ptr<TWLXML::CWriteDoc> doc(TWLXML::CDocFactory::CreateWriteDoc(0));
  const std::string root = m_pPsu->GetRootElementName();
  bool written = temporary && doc != nullptr && doc->Open(temporary->c_str()) == 0;
  // Each step runs only if the one before it succeeded. Close counts as a step too, so a failure
  // while finishing the file keeps the old setup in place.
  written = written && doc->AppendRootNode(root.c_str(), m_pPsu.get()) == 0;
  written = written && doc->Close() == 0;
  // The writer is released before its file is renamed or deleted.
  doc.reset();
  written = written && MoveFileEx(temporary->c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
  if (!written && temporary) DeleteFile(temporary->c_str());
  if (!written) {
    SetupWarning(tw::os::CrtFormat("%s cannot be opened for writing, contact Tarnwell.", path.c_str()),
                 "Program Setup File Error");
    return 0;
  }
  m_strSetupFilePath = path;
  m_bSetupSaved = 1;
  return 1;
}

// Also makes the result the current setup path, though no file has been written yet. With
// `avoidExisting` and "Name.psa" taken, it tries "Name_1.psa", "Name_2.psa" and so on until one is
// free.
std::string CStepdeck::MakeDefaultSetupPath(bool avoidExisting) {
  const std::string folder = CStepdeckSettings::ProcessingFolder();
  const std::string name = m_pPsu->GetDefaultFileName();
  std::string path = folder + name;
  if (avoidExisting && std::filesystem::exists(path)) {
    const std::string stem = (name.size() >= 4 ? name.substr(0, name.size() - 4) : std::string()) + "_";
    for (int count = 1;; ++count) {
      path = tw::os::CrtFormat("%s%s%d%s", folder.c_str(), stem.c_str(), count, ".psa");
      if (!std::filesystem::exists(path)) break;
    }
  }
  m_strSetupFilePath = path;
  return path;
}

// Tries the named file first, then the default one, and writes default settings when neither can
// be used. Returns 0 only if that write fails; `defaultsWritten` tells the caller whether the
// settings came from a file.
int CStepdeck::LoadOrCreateSetup(const std::string& named, bool (*overwrite)(const std::string&),
                                 bool& defaultsWritten) {
  defaultsWritten = false;
  std::string path = named.empty() || named == "PSU not found" ? MakeDefaultSetupPath(false) : named;
  if (!std::filesystem::exists(path)) {
    // A setup under the default name is the user's: load it, never replace it.
    path = MakeDefaultSetupPath(false);
  }
  if (std::filesystem::exists(path)) {
    if (ReadPsuFile(path, 0)) return 1;
    // An unreadable file is overwritten only when it is a .psa and the callback agrees. Otherwise,
    // or without a callback, the defaults go to a new name and the file stays as it is.
    const bool keep = EndsWithNoCase(path, ".psa") && overwrite != nullptr && overwrite(path);
    path = keep ? path : MakeDefaultSetupPath(true);
  }
  // Noted before the write, because afterwards the file exists in either case and the message is
  // meant for new files only.
  const bool existed = std::filesystem::exists(path);
  m_pPsu->SetDefaults();
  if (!WritePsaFileXML(path)) return 0;
  defaultsWritten = true;
  if (!existed) {
    MessageBox(nullptr, tw::os::CrtFormat("A default program setup file has been created:\n\n%s.", path.c_str()).c_str(),
               DefaultSetupCaption(), MB_OK);
  }
  return 1;
}

bool CStepdeck::IsPsaFile() const { return EndsWithNoCase(m_strSetupFilePath, ".psa"); }

std::string CStepdeck::GetXMLErrorText() const { return CXMLErrorHandler::Get().GetText(); }

int CStepdeck::QueryOverwrite(std::string& path, int fileCount) {
  if (m_hOverwriteWnd != nullptr) {
    // The window receives the address of `path` and may put a new name there before it answers.
    // SendMessage waits for that answer, so the reference stays valid throughout.
    return static_cast<int>(SendMessage(m_hOverwriteWnd, WM_STEPDECK_QUERY_OVERWRITE, static_cast<WPARAM>(fileCount),
                                        reinterpret_cast<LPARAM>(&path)));
  }
  const std::string text = "Is it OK to overwrite " + FileNameOf(path) + "?";
  switch (MessageBox(m_hProgressWnd, text.c_str(), "Output File Already Exists", MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES: return IDYES;
    // This box cannot ask for another name, so No becomes "skip". A plain IDNO would make
    // CheckOutputOverwrite go on and write to the existing file.
    case IDNO: return IDSKIP;
    default: return IDCANCEL;
  }
}

int CStepdeck::SetProgramSetupFile(const char* path, int fromSwitch) {
  const std::string given = path != nullptr ? path : "";
  const bool missingIni = fromSwitch == 0 && given == "PSU not found";
  // The marker text for a missing INI file is not tried as a path, but only when it did not come
  // from the switch.
  if (!missingIni && ReadPsuFile(Absolute(given), 1) != 0) return 1;
  std::string text = tw::os::CrtFormat("Must terminate the %s program.", DisplayName());
  if (fromSwitch == 1) {
    return CommandLineError('P', text);
  }
  text += missingIni ? "\nCannot determine the PSA file because the INI file is missing."
                     : "\nAn invalid PSA file has been specified in the INI file.";
  MessageBox(nullptr, text.c_str(), "Program Setup File Error", MB_OK | MB_ICONERROR);
  return 0;
}

int CStepdeck::SetConfigurationFile(const char* path) {
  // A module that takes no configuration accepts the switch and ignores it.
  if (!Stepdeck::ModuleTakesConfiguration(GetKind())) return 1;
  const std::string given = path != nullptr ? path : "";
  std::error_code ec;
  const std::string prefix = tw::os::CrtFormat("Must terminate the %s program.\n", DisplayName()) + given;
  if (given.empty() || !std::filesystem::is_regular_file(given, ec)) {
    return CommandLineError('C', prefix + " is not a file.");
  }
  const std::string full = Absolute(given);
  if (!m_ConfigCTD.SelectConFile(full.c_str())) {
    return CommandLineError('C', prefix + " is not a valid instrument configuration file.");
  }
  // Stored only after the file has loaded as a configuration, so a refused path leaves an earlier
  // override untouched.
  m_strConfigurationOverride = full;
  return 1;
}

// `spec` may be one path or a pattern such as "*.cnv". Matches that are not regular files are
// dropped, and one file with an extension the module refuses fails the whole call.
int CStepdeck::SetInputFiles(const char* spec) {
  const std::string pattern = spec != nullptr ? spec : "";
  m_InputFileOverride.clear();
  std::vector<std::string> matches;
  glob_t found{};
  if (!pattern.empty() && glob(pattern.c_str(), 0, nullptr, &found) == 0) {
    for (std::size_t i = 0; i < found.gl_pathc; ++i) {
      std::error_code ec;
      if (std::filesystem::is_regular_file(found.gl_pathv[i], ec)) matches.emplace_back(found.gl_pathv[i]);
    }
  }
  globfree(&found);
  if (matches.empty()) {
    return CommandLineError('I', tw::os::CrtFormat("Must terminate the %s program.", DisplayName()) +
                                     tw::os::CrtFormat("\nNo input files were found using %s.", pattern.c_str()));
  }
  for (const std::string& match : matches) {
    if (ValidateInputFile(match.c_str()) == 0) return 0;
    // Names keep their case: the file system here tells cases apart.
    m_InputFileOverride.push_back(FileNameOf(match));
    m_strInputDirOverride = std::filesystem::path(Absolute(match)).parent_path().string();
  }
  return 1;
}

int CStepdeck::SetOutputDirectory(const char* dir) {
  const std::string given = dir != nullptr ? dir : "";
  std::error_code ec;
  if (given.empty() || !std::filesystem::is_directory(given, ec)) {
    return CommandLineError('O', tw::os::CrtFormat("Must terminate the %s program.\n", DisplayName()) + given +
                                     " is not a directory.");
  }
  m_strOutputDirOverride = Absolute(given);
  return 1;
}

// One output name can serve only one input, so it is ignored unless the setup lists exactly one
// file. The setup therefore has to be in place before this call.
void CStepdeck::SetOutputFile(const char* name) {
  if (m_pPsu != nullptr && m_pPsu->GetInputFileCount() == 1) m_strOutputFileOverride = name != nullptr ? name : "";
}

void CStepdeck::FillCommonData(SStepdeckData* record) {
  // The record gets the addresses of the two words, not their values, so code working from it sees
  // a stop raised in the middle of a file. The module has to outlive the record.
  record->m_pStopFlag = reinterpret_cast<int*>(&m_nStopFlag);
  record->m_pStateWord = reinterpret_cast<int*>(&m_nStateWord);
  record->m_hProgressWnd = m_hProgressWnd;
  record->m_strExtraParameters = m_strExtraParameters;
  if (Stepdeck::ModuleTakesConfiguration(GetKind()) && m_pPsu != nullptr) {
    record->m_strConfigurationPath = m_pPsu->m_InstrumentPath;
    record->m_bMatchInstrument = m_pPsu->m_InstrumentMatch;
  }
}

bool CStepdeck::StartProcessing() {
  // A handle may remain from a run that has ended; it is closed here before a new thread takes its
  // place. A run still under way, paused or not, refuses the start.
  if (m_hThread != nullptr) {
    if (IsProcessing()) return false;
    OnThreadEnded();
  }
  m_nStopFlag = 0;
  m_nStateWord = kStepdeckStateProcessing;
  m_bOverwriteAll = 0;
  m_bPaused = 0;
  // Created suspended so that m_hThread is set before the thread executes anything.
  m_hThread = tw::os::StartThread([this] { return ProcessingThread(); }, CREATE_SUSPENDED);
  if (m_hThread == nullptr) return false;
  ResumeThread(m_hThread);
  return true;
}

void CStepdeck::PauseProcessing() {
  // The flag keeps suspends and resumes in pairs: a second pause does nothing, so one resume is
  // enough to go on.
  if (IsProcessing() && !m_bPaused) {
    SuspendThread(m_hThread);
    m_bPaused = 1;
  }
}

void CStepdeck::ResumeProcessing() {
  if (IsProcessing() && m_bPaused) {
    ResumeThread(m_hThread);
    m_bPaused = 0;
  }
}

// A wait of zero only asks whether the thread has ended. A paused thread has not, so it still
// counts as processing.
int CStepdeck::IsProcessing() const {
  return m_hThread != nullptr && WaitForSingleObject(m_hThread, 0) == WAIT_TIMEOUT ? 1 : 0;
}

void CStepdeck::OnThreadEnded() {
  // 1034 is the thread's last act: its end follows at once.
  if (m_hThread != nullptr) {
    WaitForSingleObject(m_hThread, INFINITE);
    CloseHandle(m_hThread);
    m_hThread = nullptr;
    m_bPaused = 0;
  }
}

// Gives the thread up to 20 waits of 250 ms, about five seconds, to notice the flag. True means
// that no thread is running; the handle itself is closed later, by OnThreadEnded or the
// destructor.
bool CStepdeck::StopProcessing() {
  if (!IsProcessing()) return true;
  // A suspended thread could never reach a check of the stop flag.
  if (m_bPaused) ResumeProcessing();
  m_nStopFlag = 1;
  for (int round = 0; round < 20; ++round) {
    // Peeking handles what the thread sends to this thread's windows, so a
    // thread blocked in a send runs on to its stop.
    MSG msg;
    PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);
    if (WaitForSingleObject(m_hThread, 250) == WAIT_OBJECT_0) return true;
  }
  MessageBox(nullptr, "The file processing thread did not terminate properly!\nYour application must be shutdown.",
             "Thread Error", MB_OK | MB_ICONERROR);
  if (m_hSheetWnd != nullptr) PostMessage(m_hSheetWnd, WM_CLOSE, 0, 0);
  return false;
}

std::string CStepdeck::FindMatchingConfiguration(const std::string& inputPath) {
  const std::string path = inputPath.substr(0, 511);
  const std::size_t dot = path.find_last_of('.');
  const std::size_t sep = path.find_last_of("/\\");
  // A dot in a directory name does not count: "/data.v2/cast" has no extension to replace and
  // gives an empty result.
  if (dot == std::string::npos || (sep != std::string::npos && dot < sep)) return {};
  const std::string stem = path.substr(0, dot);
  // The order is the preference: with both files beside "cast.dat", the .XMLCON one is returned.
  for (const char* extension : {".XMLCON", ".CON"}) {
    std::error_code ec;
    if (auto found = tw::os::FindFileNoCase(stem + extension); found && std::filesystem::is_regular_file(*found, ec)) {
      return *found;
    }
  }
  return {};
}

bool CStepdeck::PrepareCnvFile(SStepdeckData& record, int index) {
  std::string output = m_pPsu->GetOutputFilePath(index) + ".cnv";
  // The check may change `output` to a name the user chose, so the record is filled only
  // afterwards. On false the record still holds its earlier paths, and the file must not be
  // processed.
  if (!CheckOutputOverwrite(output)) return false;
  record.m_strOutputPath = output;
  record.m_strInputPath = m_pPsu->GetInputFilePath(index);
  return true;
}

bool CStepdeck::IsInputFile(const std::string& path) const {
  if (m_pPsu == nullptr) return false;
  for (int i = 0; i < m_pPsu->GetInputFileCount(); ++i) {
    if (tw::os::IsSameFile(m_pPsu->GetInputFilePath(i), path)) return true;
  }
  return false;
}

// Returns 1 when writing to `path` may go ahead and 0 when this file is to be left out. "Yes to
// all" holds until StartProcessing clears it for the next run.
int CStepdeck::CheckOutputOverwrite(std::string& path) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return 1;
  if (!m_bOverwriteWarning || m_bOverwriteAll) {
    // Nobody was asked: with nobody at the screen either (a batch run), the
    // replaced file of an earlier run is at least told. An edit in place
    // replaces its own input, which is what it was asked to do.
    if (!tw::mfc::CurrentRenderer().HasUser() && !IsInputFile(path)) {
      std::fprintf(stderr, "%s: %s was replaced.\n", DisplayName(), path.c_str());
    }
    return 1;
  }
  switch (QueryOverwrite(path, m_pPsu != nullptr ? m_pPsu->GetInputFileCount() : 1)) {
    case IDYESTOALL:
      m_bOverwriteAll = 1;
      return 1;
    case IDSKIP:
      return 0;
    case IDCANCEL:
      // Cancel ends the whole run, not just this file: the processing thread sees the flag once
      // ProcessFile returns.
      m_nStopFlag = 1;
      return 0;
    default:  // Yes, and No with a new name in `path`
      return 1;
  }
}

// Runs on the worker thread. One record serves all files, and the progress window hears of the
// start, each file and the outcome through SendMessage, which blocks until the window has handled
// it. That is why whoever waits for this thread must keep handling messages.
DWORD CStepdeck::ProcessingThread() {
  const int n = m_pPsu->GetInputFileCount();
  std::unique_ptr<SStepdeckData> record(CreateData());
  FillData(record.get());
  record->m_calcData.GetCalcLibraryStaticData();
  SendMessage(m_hProgressWnd, WM_STEPDECK_RUN_BEGINS, static_cast<WPARAM>(n), 0);
  int i = m_nStartIndex;
  bool stopped = false;
  // With a start index of 5 and three files, the message names file 6 and the run ends as stopped.
  // An empty list with index 0 passes this test and ends as complete.
  if (i > 0 && i >= n) {
    // A stored resume index past the list (the list changed since): nothing
    // was processed, which must not read as a completed run.
    const std::string text = tw::os::CrtFormat(
        "Cannot resume processing at file %d: only %d input files are selected.", i + 1, n);
    MessageBox(m_hProgressWnd, text.c_str(), "Cannot Resume Processing", MB_OK | MB_ICONWARNING);
    m_pPsu->m_LastProcessed = i;
    SendMessage(m_hProgressWnd, WM_STEPDECK_RUN_STOPPED, static_cast<WPARAM>(i), 0);
    stopped = true;
  }
  for (; !stopped && i < n; ++i) {
    tw::os::PausePoint();
    const std::string name = m_pPsu->m_InputFileArray[static_cast<std::size_t>(i)];
    SendMessage(m_hProgressWnd, WM_STEPDECK_FILE_BEGINS, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(name.c_str()));
    if (ProcessFile(record.get(), i) == 0) {
      bool goOn = false;
      // The question makes sense only with somebody to answer and a file still to come. In a batch
      // run, or at the last file, a failure stops the run at once.
      if (!m_bFromBatch && n >= 2 && i != n - 1) {
        goOn = MessageBox(m_hProgressWnd, "Do you want to process the next file?", "Application Error",
                          MB_YESNO | MB_DEFBUTTON2 | MB_ICONWARNING) == IDYES;
      }
      if (!goOn) m_nStopFlag = 1;
    }
    tw::os::PausePoint();
    // Checked after the file whatever its result, so a stop raised during a file that succeeded
    // still reports "stopped" at that index and sends no "file done" for it.
    if (m_nStopFlag != 0) {
      // The index is stored before the window is told: from then on the
      // window may read and save the setup.
      m_pPsu->m_LastProcessed = i;
      SendMessage(m_hProgressWnd, WM_STEPDECK_RUN_STOPPED, static_cast<WPARAM>(i), 0);
      stopped = true;
      break;
    }
    SendMessage(m_hProgressWnd, WM_STEPDECK_FILE_DONE, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(name.c_str()));
  }
  if (!stopped) {
    // Zero marks a run that went through the whole list, leaving no position to resume from.
    m_pPsu->m_LastProcessed = 0;
    SendMessage(m_hProgressWnd, WM_STEPDECK_RUN_COMPLETE, static_cast<WPARAM>(i), 0);
  }
  record.reset();
  // Posted, not sent: the receiver may wait for this thread to end, and a blocking send would
  // leave each waiting for the other. The record is released first, while the module it points
  // into is still there.
  PostMessage(m_hProgressWnd, WM_STEPDECK_THREAD_ENDED, 0, 0);
  return 0;
}
