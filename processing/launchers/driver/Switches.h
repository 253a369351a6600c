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

// The system text for a result code in a box captioned "Error".
void ShowSystemError(HRESULT hr);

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
