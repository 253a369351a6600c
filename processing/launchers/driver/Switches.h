#pragma once
// Switches of a module command text ("/P\"setup.psa\" /Icast*.cnv /S") and
// the one road every launcher takes to drive a module with them.
#include <optional>
#include <string>

#include "platform/com/Com.h"
#include "processing/framework/IStepdeck.h"

namespace Stepdeck {

// A switch is '/' or '-' at the start of the text or after a blank or tab,
// outside a quoted stretch, followed by its letter (either case).
bool HasAnySwitch(const std::string& text, const char* letters);
// The position (at least 1) of the first switch with the letter, 0 when none.
size_t FindSwitch(const std::string& text, char letter);
// The value of the first switch with the letter; none when absent or empty.
std::optional<std::string> GetSwitchValue(const std::string& text, char letter);

// The switches of a letter set, one a line with what each is for
// ("  /P<file>  program setup file (.psa)"), for usages and refusals.
std::string DescribeSwitches(const char* letters);
// What a program would misread in a switch text (a batch line, a wrapper's
// or the launcher's options, which take paths only as switch values): a
// word that begins with '/' and names no switch of `letters`, a path that
// exists included, or a value switch without its text (a blank after the
// letter). The message names the word and lists the switches; empty when
// every word is sound. /C counts as known everywhere: the programs without
// it ignore it.
std::string FindSwitchMistake(const std::string& text, const char* letters);

// The system text for a result code in a box captioned "Error".
void ShowSystemError(HRESULT hr);
// A module of `kind` could not be created: the system text, then what to do
// (register its library with twregsvr), or that the module is not part of
// this build.
void ShowCreationError(HRESULT hr, int kind);
// The text of that box; empty for a failure that registering does not mend
// (the system text alone is shown then).
std::string CreationErrorText(HRESULT hr, int kind);
// True when the module's library lies beside the programs but could not be
// created from its registration: the suite is installed, the module is only
// not registered for this user.
bool IsInstalledButNotRegistered(HRESULT hr, int kind);

// StepdeckSuite.ini in the settings folder, else in the Windows folder.
std::string SuiteIniPath();
// The "program setup path" of the kind's section, "PSU not found" when missing.
std::string DefaultProgramSetupPath(int kind);

// The setters in their fixed order: /P, /C (kinds that take one), /I, /O,
// then /A, /F, /X. False when one of /P, /C, /I, /O, or the /F name, was
// refused; the module must then not be run.
bool ApplySwitches(IStepdeck* module, const std::string& text, int kind);

// Creates a module by class identifier; null on failure, with its result.
IStepdeck* CreateModule(REFCLSID clsid, HRESULT* result);
// Releases the module and unloads libraries no longer used.
void ReleaseModule(IStepdeck* module);

}  // namespace Stepdeck
