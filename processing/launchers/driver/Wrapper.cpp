/*
 * Runs one module from a program's command line: the words are joined into one switch text,
 * checked for mistakes, applied to a newly created module, and the outcome becomes the exit code.
 * The letter set chosen by `configurationForm` serves the usage, the mistake check and the test
 * for switches alike, so the three must keep using the same one.
 */
#include "processing/launchers/driver/Wrapper.h"

#include <cstdio>

#include "platform/mfc/Renderer.h"
#include "platform/os/MessageBox.h"
#include "platform/os/NumberFormat.h"
#include "platform/os/Process.h"
#include "platform/screen/ScreenRenderer.h"
#include "processing/framework/ModuleKinds.h"
#include "processing/launchers/driver/Switches.h"
#include "processing/launchers/folders/Folders.h"

namespace Stepdeck {

std::string JoinSwitchWords(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) {
    if (!text.empty()) text += ' ';
    const bool blanks = word.find_first_of(" \t") != std::string::npos;
    // A word that already holds a quote is taken as quoted by the caller; a second pair would end
    // the value early.
    if (!blanks || word.find('"') != std::string::npos) {
      text += word;
    } else if (word.size() > 2 && (word[0] == '/' || word[0] == '-')) {
      // The quote goes after the letter, where GetSwitchValue expects it: the word /oout dir/
      // becomes /o"out dir/".
      text += word.substr(0, 2) + '"' + word.substr(2) + '"';
    } else {
      text += '"' + word + '"';
    }
  }
  return text;
}

namespace {

// /W and /D are in neither set, so a wrapper refuses them as unknown.
const char* WrapperLetters(bool configurationForm) { return configurationForm ? "PCIOAFXSM" : "PIOAFXSM"; }

}  // namespace

std::string WrapperUsage(int kind, bool configurationForm) {
  const SModuleKind* row = FindModuleKind(kind);
  if (!row) return {};
  return tw::os::CrtFormat("usage: %sCmd [switches]\n"
                           "  Runs the %s module once. Without a switch its window opens with the setup it used\n"
                           "  last; with switches they replace what its setup holds (no blank after a letter):\n",
                           row->keyword, row->displayName) +
         DescribeSwitches(WrapperLetters(configurationForm)) +
         tw::os::CrtFormat("  Without /P the setup the module used last is taken. The module must be registered:\n"
                           "  twregsvr %s\n"
                           "  Ends with 0 when the module ran (and, with /S, processed every file), else 1.\n",
                           ModuleLibraryPath(tw::os::ProgramFolder(), kind).c_str());
}

int RunWrapperProgram(int kind, bool configurationForm, const std::string& text) {
  // The modules' windows are shown when there is a screen.
  const tw::screen::ScreenScope screen;
  TWUtility::CheckOldIniPath("StepdeckSuite.ini");
  TWUtility::CheckOldIniPath("TW_ConfigCTD.ini");
  const SModuleKind* row = FindModuleKind(kind);
  if (!row) return kWrapperFailed;
  const char* letters = WrapperLetters(configurationForm);
  // A mistyped switch or a value after a blank would otherwise be ignored, and
  // the setup's own folders written into.
  if (const std::string mistake = FindSwitchMistake(text, letters); !mistake.empty()) {
    MessageBox(nullptr, mistake.c_str(), row->displayName, MB_OK | MB_ICONERROR);
    return kWrapperFailed;
  }
  CoInitialize(nullptr);
  // Starting from failure covers a module that was not created and a refused switch without
  // further code.
  int exitCode = kWrapperFailed;
  HRESULT hr = S_OK;
  if (IStepdeck* module = CreateModule(row->clsid, &hr)) {
    // Without /S the user works in the module's window; with nobody at the
    // screen that window closes at once, and the run did not happen.
    const bool start = FindSwitch(text, 'S') != 0;
    const bool unattended = !start && !tw::mfc::CurrentRenderer().HasUser();
    // Without switches no setter is called, so the module keeps its own setup. In the plain form a
    // lone /C also ends up here, because its letter is not in the set.
    if (!HasAnySwitch(text, letters)) {
      module->Run(0, 0, 0);
      exitCode = kWrapperDone;
    } else if (ApplySwitches(module, text, kind)) {
      const bool minimized = start && FindSwitch(text, 'M') != 0;
      const int ran = module->Run(start ? 1 : 0, minimized ? 1 : 0, 0);
      // The result of Run decides only with /S; a window the user worked in and closed counts as
      // done.
      exitCode = ran || !start ? kWrapperDone : kWrapperFailed;
    }
    // A refused switch has already set the failure code, so this message appears only after Run
    // was called.
    if (unattended && exitCode == kWrapperDone) {
      std::fprintf(stderr, "%s: nobody is at the screen, so its window closed without processing (/S processes the files).\n",
                   row->displayName);
      exitCode = kWrapperFailed;
    }
    // The module must be released before CoUninitialize, while COM is still running.
    ReleaseModule(module);
  } else {
    ShowCreationError(hr, kind);
  }
  CoUninitialize();
  return exitCode;
}

}  // namespace Stepdeck
