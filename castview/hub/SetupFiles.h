#pragma once
// What Castview's and CastviewRem's program setup managers share about their
// .psa files: the open and save-as dialogs, reading a file with its root
// element checked and its errors shown, and writing a file whole or not at
// all, its failure shown.
#include <functional>
#include <string>

#include "libs/xml/DocObj.h"
#include "platform/mfc/Afx.h"

namespace CV2004 {

// Results of reading a setup file.
inline constexpr LONG kSetupNotWellFormed = static_cast<LONG>(0xA000000Au);
inline constexpr LONG kSetupPathNotValid = static_cast<LONG>(0xA000000Bu);
inline constexpr LONG kSetupNoReader = static_cast<LONG>(0x8007000Eu);

// How one program names its setup files.
struct SSetupFileKind {
  const char* rootElement;   // "CastviewProgramSetup"
  const char* programName;   // in "... is not a program setup file for <name>."
  const char* caption;       // of the messages about saving or a missing file
  const char* wrongRootCaption;
  const char* defaultFileName;  // offered by Save As when the setup has no file yet
};

// The file dialogs, run in the hub's modal state. `current` is offered when
// it names an existing file. False when the user cancelled.
bool ChooseSetupFileToOpen(const std::string& current, std::string& chosen);
bool ChooseSetupFileToSave(const SSetupFileKind& kind, const std::string& current, std::string& chosen);

// Reads `path` into `object` (the root element's reader); a missing file, a
// file that does not parse and one with another root element are shown to
// the user. 0 on success; kSetupPathNotValid, kSetupNotWellFormed,
// kSetupNoReader, TWLXML::XML_E_WRONG_ROOT or TWLXML::XML_E_FAIL otherwise.
LONG ReadSetupFile(const SSetupFileKind& kind, const std::string& path, TWLXML::IDocObj* object);

// Writes the whole file beside the old one and puts it in its place only
// once complete, so that a failed save leaves the old file as it was. False
// after telling the user (and the log) why.
bool WriteSetupFile(const SSetupFileKind& kind, const std::string& path, TWLXML::IDocObj* object);

// A path a setup file names, taken beside the setup file when it is relative,
// so that a setup moved with its files keeps finding them whatever the
// working folder. Absolute paths (also a Windows drive's) and "" stay as given.
std::string PathBesideSetupFile(const std::string& setupPath, const std::string& path);

// The other way: a path that lies in the folder of the setup file written
// to `setupPath` is written by its bare name, which PathBesideSetupFile
// reads back as the same file; any other path stays as given.
std::string PathForSetupFile(const std::string& setupPath, const std::string& path);

// Before another setup file takes the place of one with changes not yet
// saved (`modified`): as `confirm` says (bit 1: the person is asked, under
// `caption`; bit 2: saved without asking), `save` keeps them. False when the
// person cancelled or the save failed: nothing is to be opened then.
bool KeepChangesBeforeOpening(bool modified, int confirm, const char* caption, const std::function<bool()>& save);

// Whether `path` names an existing file (an empty path none).
bool SetupFileExists(const std::string& path);

// An error box over the main window, in the hub's modal state when there is
// a hub.
void ShowSetupError(const std::string& text, const char* caption);

}  // namespace CV2004
