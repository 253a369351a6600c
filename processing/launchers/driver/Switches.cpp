/*
 * Reads the switches out of a command text, turns them into setter calls on a module, and words
 * the messages shown when a text or a module creation fails. The presence test, the search and the
 * value lookup share one scanner, so they agree on what a switch is; the mistake check splits the
 * text into words instead. A launcher creates a module, applies the switches, runs it only when
 * that returned true, and releases it afterwards. No state is kept between calls: the suite's ini
 * file is read again each time a default setup is needed.
 */
#include "processing/launchers/driver/Switches.h"

#include <cctype>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/os/KnownFolders.h"
#include "platform/os/MessageBox.h"
#include "platform/os/NumberFormat.h"
#include "platform/os/Process.h"
#include "platform/os/Profile.h"
#include "platform/os/SystemError.h"
#include "processing/framework/ModuleKinds.h"
#include "processing/launchers/folders/Folders.h"

namespace Stepdeck {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Calls `visit(position of the switch character)` for each switch of the text
// until it returns true. Quoted stretches are passed over, so a quoted value
// holding " /P" never counts as a switch.
template <class Visit>
size_t ForEachSwitch(const std::string& text, Visit visit) {
  // An unclosed quote keeps this true up to the end, so nothing after it counts as a switch.
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') {
      quoted = !quoted;
      continue;
    }
    if (quoted || (c != '/' && c != '-')) continue;
    // In "/Idata/cast-1.cnv" the second '/' and the '-' follow ordinary characters, so only the
    // first '/' gets past this test.
    if (i != 0 && !IsBlank(text[i - 1])) continue;
    // A switch character at the very end has no letter to hand to `visit`.
    if (i + 1 >= text.size()) break;
    // The result is the index of the letter, not of the switch character. It is therefore at least
    // 1, which leaves 0 free to mean that nothing matched.
    if (visit(i, static_cast<char>(std::toupper(static_cast<unsigned char>(text[i + 1]))))) return i + 1;
  }
  return 0;
}

// The cast matters for bytes above 127: where char is signed they are negative, and toupper is
// undefined for negative values other than EOF.
char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

}  // namespace

bool HasAnySwitch(const std::string& text, const char* letters) {
  return ForEachSwitch(text, [letters](size_t, char letter) {
           for (const char* l = letters; *l; ++l) {
             if (Upper(*l) == letter) return true;
           }
           return false;
         }) != 0;
}

size_t FindSwitch(const std::string& text, char letter) {
  const char wanted = Upper(letter);
  return ForEachSwitch(text, [wanted](size_t, char found) { return found == wanted; });
}

// Only the first switch with the letter is looked at: "/P /Pa.psa" gives none, although the second
// /P has a text. For "/Pa.psa" the letter is at 1, so the value starts at 2.
std::optional<std::string> GetSwitchValue(const std::string& text, char letter) {
  const size_t position = FindSwitch(text, letter);
  if (position == 0) return std::nullopt;
  size_t begin = position + 1;  // after the letter
  std::string value;
  if (begin < text.size() && text[begin] == '"') {
    const size_t end = text.find('"', begin + 1);
    // Without a closing quote the value runs to the end of the text. With one, whatever follows
    // the quote up to the next blank is dropped.
    value = text.substr(begin + 1, end == std::string::npos ? std::string::npos : end - begin - 1);
  } else {
    size_t end = begin;
    while (end < text.size() && !IsBlank(text[end])) ++end;
    value = text.substr(begin, end - begin);
  }
  if (value.empty()) return std::nullopt;
  return value;
}

namespace {

struct SSwitchMeaning {
  char letter;
  const char* form;
  const char* meaning;
};

// The order of the rows is the order of every listing. A new letter that takes a text must also go
// into IsValueLetter, or a missing text will not be noticed.
constexpr SSwitchMeaning kSwitchMeanings[] = {
    {'P', "/P<file>", "program setup file (.psa), saved from the module's window"},
    {'C', "/C<file>", "instrument configuration file (.xmlcon, .con); needs /I"},
    {'I', "/I<files>", "input files, in place of the setup's; wildcards allowed"},
    {'O', "/O<folder>", "output folder"},
    {'A', "/A<text>", "text appended to each output file name"},
    {'F', "/F<name>", "output file name (one input file)"},
    {'X', "/X<text>", "extra parameters of the module"},
    {'W', "/W", "show the module's window and do not start processing"},
    {'M', "/M", "run minimised"},
    {'D', "/D", "ask before going on after this module"},
    {'S', "/S", "start processing at once"},
};

// strchr also finds the terminating zero, so a '\0' letter would pass here. FindSwitchMistake
// tests InLetters first, which never matches '\0'.
bool IsValueLetter(char letter) { return std::strchr("PCIOAFX", letter) != nullptr; }

bool InLetters(const char* letters, char letter) {
  for (const char* l = letters; *l; ++l) {
    if (Upper(*l) == letter) return true;
  }
  return false;
}

// The words of a switch text: blanks and tabs separate, outside quotes.
std::vector<std::string> SwitchTextWords(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  bool quoted = false;
  for (char c : text) {
    // The quotes stay in the word, so the caller can still tell /P"" from a bare /P and strip them
    // itself.
    if (c == '"') quoted = !quoted;
    if (!quoted && IsBlank(c)) {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

bool NamesExistingPath(const std::string& word) {
  // The error_code overload makes a path that cannot be examined count as absent instead of
  // throwing.
  std::error_code ec;
  return std::filesystem::exists(word, ec);
}

}  // namespace

std::string DescribeSwitches(const char* letters) {
  std::string lines;
  for (const SSwitchMeaning& row : kSwitchMeanings) {
    if (!InLetters(letters, row.letter)) continue;
    // The form is padded to 11 characters so the meanings line up; the longest form, "/O<folder>",
    // takes 10.
    lines += tw::os::CrtFormat("  %-11s %s\n", row.form, row.meaning);
  }
  return lines;
}

std::string FindSwitchMistake(const std::string& text, const char* letters) {
  // /C is added for the check only. The listing below uses `letters`, so a program without /C does
  // not offer it.
  const std::string known = std::string(letters) + "C";
  for (const std::string& word : SwitchTextWords(text)) {
    // Words starting with '-' pass unchecked, though the scanner does accept them as switches.
    if (word.size() < 1 || word[0] != '/') continue;
    // A lone "/" gets the letter '\0', which no set holds, so it goes into the refusal branch and
    // is reported as a path when the root folder exists.
    const char letter = word.size() > 1 ? Upper(word[1]) : '\0';
    std::string problem;
    if (!InLetters(known.c_str(), letter)) {
      // A path of its own is nothing to a command line of switches: its
      // files and folders go after a letter (/I, /O, /P). A mistyped
      // letter before a path (/Q/data/out) is no path at all.
      problem = NamesExistingPath(word)
                    ? word + " is a path, but this command line takes paths only after a switch's letter."
                    : word + " is no switch of this program.";
    } else if (IsValueLetter(letter)) {
      std::string value = word.substr(2);
      if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
      // A single quote character counts as no text, as in GetSwitchValue, where /P" also yields an
      // empty value.
      if (!value.empty() && value != "\"") continue;
      problem = tw::os::CrtFormat("The switch /%c has no text: write it directly after the letter, without a blank "
                                  "(/%cvalue).", letter, letter);
    } else {
      // Letters without a value are judged by the first character alone, so /Wait passes as /W.
      continue;
    }
    // The letters in the suite's order, whatever order the caller keeps them in.
    return problem + "\n\nThe switches are:\n" + DescribeSwitches(letters) +
           "A file or folder goes directly after its switch's letter (/I/data/raw/stn001.hex).";
  }
  return {};
}

// The texts of the creation failures that the system table does not hold.
static const char* ComErrorText(HRESULT hr) {
  switch (hr) {
    case REGDB_E_CLASSNOTREG: return "Class not registered";
    case CO_E_DLLNOTFOUND: return "DLL could not be found.";
    case CO_E_ERRORINDLL: return "Error in the DLL.";
    case E_NOINTERFACE: return "No such interface supported";
    case CLASS_E_CLASSNOTAVAILABLE: return "ClassFactory cannot supply requested class";
    case E_FAIL: return "Unspecified error";
    // Null lets ShowSystemError go on to the bare code: E_POINTER, if the system has no text for
    // it, reads "Error 0x80004003".
    default: return nullptr;
  }
}

void ShowSystemError(HRESULT hr) {
  std::string text = tw::os::SystemErrorText(static_cast<DWORD>(hr));
  if (text.empty() && ComErrorText(hr)) text = ComErrorText(hr);
  if (text.empty()) text = tw::os::CrtFormat("Error 0x%08X", static_cast<unsigned>(hr));
  MessageBox(nullptr, text.c_str(), "Error", MB_OK);
}

// The failures that registering the module's library again mends.
static bool IsRegistrationFailure(HRESULT hr) {
  // The other codes named in ComErrorText are left out, so they get the system text without a
  // registration hint.
  return hr == REGDB_E_CLASSNOTREG || hr == CO_E_DLLNOTFOUND || hr == CLASS_E_CLASSNOTAVAILABLE;
}

std::string CreationErrorText(HRESULT hr, int kind) {
  const SModuleKind* row = FindModuleKind(kind);
  // Callers take the empty result as the sign to show the plain system error, so an unknown kind
  // must end here before `row` is used.
  if (row == nullptr || !IsRegistrationFailure(hr)) return {};
  std::string text = tw::os::SystemErrorText(static_cast<DWORD>(hr));
  if (text.empty() && ComErrorText(hr)) text = ComErrorText(hr);
  if (!row->deliverable) {
    text += tw::os::CrtFormat("\n\nThe %s module (%s) is not part of this build.", row->displayName, row->keyword);
  } else {
    const std::string library = ModuleLibraryPath(tw::os::ProgramFolder(), kind);
    // An unregistered class is told to register; the other two codes mean a registration exists
    // but its library fails, hence "again".
    text += hr == REGDB_E_CLASSNOTREG
                ? tw::os::CrtFormat("\n\nThe %s module is not registered. Register it with:\n  twregsvr %s",
                                    row->displayName, library.c_str())
                : tw::os::CrtFormat("\n\nThe library registered for the %s module cannot be used. Register it "
                                    "again with:\n  twregsvr %s", row->displayName, library.c_str());
  }
  return text;
}

bool IsInstalledButNotRegistered(HRESULT hr, int kind) {
  const SModuleKind* row = FindModuleKind(kind);
  if (row == nullptr || !row->deliverable || !IsRegistrationFailure(hr)) return false;
  std::error_code error;
  // A folder of that name does not count, and a path that cannot be examined gives false without
  // an exception.
  return std::filesystem::is_regular_file(ModuleLibraryPath(tw::os::ProgramFolder(), kind), error);
}

void ShowCreationError(HRESULT hr, int kind) {
  const std::string text = CreationErrorText(hr, kind);
  if (text.empty()) {
    ShowSystemError(hr);
    return;
  }
  MessageBox(nullptr, text.c_str(), "Error", MB_OK);
}

std::string SuiteIniPath() {
  std::string folder;
  if (!TWUtility::GetIniFilesFolder(folder)) folder = tw::os::WindowsFolder();
  if (folder.empty() || (folder.back() != '/' && folder.back() != '\\')) folder += '/';
  return folder + "StepdeckSuite.ini";
}

std::string DefaultProgramSetupPath(int kind) {
  char buffer[512] = {};
  // The missing-entry text is returned like any path and handed to the module by ApplySwitches.
  // Values longer than 511 characters are cut to fit the buffer.
  GetPrivateProfileString(GetModuleDisplayName(kind), "program setup path", "PSU not found", buffer,
                          sizeof buffer, SuiteIniPath().c_str());
  return buffer;
}

bool ApplySwitches(IStepdeck* module, const std::string& text, int kind) {
  const std::string caption = GetModuleDisplayName(kind);
  // The second argument tells the module where the path came from: 1 for a /P on the command line,
  // 0 for the stored default.
  if (const auto setup = GetSwitchValue(text, 'P')) {
    if (!module->SetProgramSetupFile(setup->c_str(), 1)) return false;
  } else if (!module->SetProgramSetupFile(DefaultProgramSetupPath(kind).c_str(), 0)) {
    return false;
  }
  bool configurationGiven = false;
  // For kinds that take no configuration /C is skipped entirely, so it does not make /I compulsory
  // below either.
  if (ModuleTakesConfiguration(kind)) {
    if (const auto configuration = GetSwitchValue(text, 'C')) {
      if (!module->SetConfigurationFile(configuration->c_str())) return false;
      configurationGiven = true;
    }
  }
  if (const auto input = GetSwitchValue(text, 'I')) {
    if (!module->SetInputFiles(input->c_str())) return false;
  } else if (configurationGiven) {
    MessageBox(nullptr, "Must specify input files when an instrument configuration is specified.",
               caption.c_str(), MB_OK);
    return false;
  }
  if (auto output = GetSwitchValue(text, 'O')) {
    // One trailing separator is removed, but only from values longer than four characters:
    // "output/" becomes "output", while "/" and "C:\" stay whole, since without the separator they
    // would name something else.
    if (output->size() > 4 && (output->back() == '\\' || output->back() == '/')) output->pop_back();
    if (!module->SetOutputDirectory(output->c_str())) return false;
  }
  // The results of /A, /F and /X are not looked at; of these three only the name check on /F can
  // refuse the run.
  if (const auto append = GetSwitchValue(text, 'A')) module->SetNameAppend(append->c_str());
  if (const auto file = GetSwitchValue(text, 'F')) {
    // The output file is a name inside the output folder, never a path out of it.
    if (file->find_first_of("/\\") != std::string::npos || *file == "." || *file == "..") {
      const std::string message = "The output file must be a file name without a folder:\n" + *file;
      MessageBox(nullptr, message.c_str(), caption.c_str(), MB_OK | MB_ICONERROR);
      return false;
    }
    module->SetOutputFile(file->c_str());
  }
  if (const auto extra = GetSwitchValue(text, 'X')) module->SetExtraParameters(extra->c_str());
  return true;
}

// The returned pointer carries one reference that the caller owns and gives back through
// ReleaseModule. `result` may be null.
IStepdeck* CreateModule(REFCLSID clsid, HRESULT* result) {
  void* object = nullptr;
  const HRESULT hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IStepdeck, &object);
  if (result) *result = hr;
  if (FAILED(hr) || object == nullptr) {
    // A success code with a null object would look like a created module, so it is turned into a
    // failure: a null return never comes with a success code.
    if (result && SUCCEEDED(hr)) *result = E_POINTER;
    return nullptr;
  }
  return static_cast<IStepdeck*>(object);
}

void ReleaseModule(IStepdeck* module) {
  // The reference must go first, because a library still holding a live object cannot be unloaded
  // by the next call. Null is accepted.
  if (module) module->Release();
  CoFreeUnusedLibraries();
}

}  // namespace Stepdeck
