#pragma once
// What an input file's header offers the modules that derive variables:
// pressure, the temperature, conductivity and salinity of each sensor pair,
// and the oxygen inputs that the instrument configuration backs. The File
// Setup page of such a module (CDeriveFilePropPageOf) refuses a file that
// lacks the basics and prunes the derived variables that cannot be had.
#include <functional>
#include <string>
#include <vector>

#include "platform/calc/Calc.h"
#include "platform/os/Files.h"
#include "platform/os/NumberFormat.h"
#include "processing/framework/FilePropPage.h"
#include "processing/framework/InputFileChecks.h"
#include "processing/framework/VariableMatch.h"

class CCTD;

namespace Stepdeck {

// Sensor pairs i = 0 (primary) and 1 (secondary).
struct SInputSensors {
  bool pressure = false;
  bool T[2] = {false, false};
  bool C[2] = {false, false};
  bool S[2] = {false, false};  // salinity (70, and for TEOS-10 also 122)
  bool O52[2] = {false, false};
  bool O56[2] = {false, false};
  bool O57[2] = {false, false};
};

// Every sensor: what a page offers before its first input file was checked.
SInputSensors AllInputSensors();
// The header's sensors; `salinity122` counts the thermosalinograph salinity as salinity.
SInputSensors ReadInputSensors(const CCalcArray& variables, bool salinity122 = false);
// "Pressure data is missing", "Temperature data is missing", "Either
// conductivity or salinity data must be present", or null when the file has the basics.
const char* MissingInputText(const SInputSensors& sensors, bool needPressure = true);
// Drops the oxygen inputs that no configured sensor backs: 52 without a
// sensor of type 36, 56 without one of type 39 (each only when both are
// present), 57 without a TWL 85 sensor (by its channel when `twl85ByChannel`,
// else a sensor of type 38). True when anything was dropped.
bool DropUnbackedOxygen(SInputSensors& sensors, const CCTD* configuration, bool twl85ByChannel);
// The warning after DropUnbackedOxygen, which follows the file name.
inline constexpr const char* kOxygenSensorMissingText =
    " contains data from which oxygen could be derived,\nbut a required oxygen sensor is missing from the instrument "
    "configuration\nfile. Other variables may still be derived.";
// An empty entry, or one of identifier 99, that no run can compute.
bool HoldsUnsupportedCalc(const CCalcArray& list);
inline constexpr const char* kUnsupportedCalcText =
    "Data setup contains calculations that are not supported in this version of the software.";
// Removes the entries for which `keep` is false; their full names.
std::vector<std::string> RemoveVariables(CCalcArray& list, const std::function<bool(const CCalc&)>& keep);

}  // namespace Stepdeck

// The File Setup page of a module that derives variables into .cnv (or
// bottle) files, with the refusals and prunings those modules share.
template <class Psu>
class CDeriveFilePropPageOf : public CCnvFilePropPageOf<Psu> {
 public:
  using CCnvFilePropPageOf<Psu>::CCnvFilePropPageOf;

 protected:
  // `text`, " in ", the file name and "." under "Cannot Select Input File"; 0.
  int RefuseInput(const std::string& text, const std::string& path) {
    this->Notice(text + " in " + tw::os::FileNameOfPath(path) + ".", "Cannot Select Input File",
                 MB_OK | MB_ICONWARNING);
    return this->RefuseInputFile();
  }
  void WarnUnbackedOxygen(const std::string& path) {
    this->Notice(tw::os::FileNameOfPath(path) + Stepdeck::kOxygenSensorMissingText, "Check Instrument Configuration",
                 MB_OK | MB_ICONWARNING);
  }
  // The derived variables the input cannot give leave `list`, after asking
  // when the sheet's warning is on; No restores the list. 1 when kept or removed.
  int RemoveUnderivable(CCalcArray& list, const std::function<bool(const CCalc&)>& derivable) {
    CCalcArray old = list;
    const std::vector<std::string> names = Stepdeck::RemoveVariables(list, derivable);
    if (names.empty()) return 1;
    const std::string text = Stepdeck::VariableListText(
        "The following variables are included in the data setup,\nbut cannot be derived from the input files:\n\n",
        names);
    if (this->ConfirmRemovedVariables(text)) return 1;
    list = old;
    return 0;
  }
  // The derived variables the selected configuration cannot give leave
  // `list`. Reason 1 (a setup file was just loaded) removes them without
  // asking and refuses; otherwise the user is asked when the warning is on,
  // and No restores the list. 1 when nothing had to go or the user agreed.
  int RemoveUnconfigured(CCalcArray& list, const std::function<bool(const CCalc&)>& configured, int reason) {
    CCalcArray old = list;
    const std::vector<std::string> names = Stepdeck::RemoveVariables(list, configured);
    if (names.empty()) return 1;
    if (reason == 1) return 0;
    if (!this->InconsistentWarning()) return 1;
    const std::string text =
        Stepdeck::VariableListText(
            tw::os::CrtFormat("The following variables are included in the data setup, but cannot\nbe derived using "
                              "the %s configuration file:\n\n",
                              tw::os::FileNameOfPath(this->m_pPsu->m_InstrumentPath).c_str()),
            names, false) +
        "\n\nIs it OK to remove these variables from the data setup?";
    if (this->Notice(text, "Data Setup Has Become Inconsistent", MB_YESNO | MB_ICONQUESTION) == IDYES) return 1;
    list = old;
    return 0;
  }
  // The identifier-99 refusal of a start; 1 when the lists may run.
  int RefuseUnsupported(std::initializer_list<const CCalcArray*> lists) {
    for (const CCalcArray* list : lists) {
      if (Stepdeck::HoldsUnsupportedCalc(*list)) {
        this->Notice(Stepdeck::kUnsupportedCalcText, "Cannot Start Process", MB_OK | MB_ICONWARNING);
        return 0;
      }
    }
    return 1;
  }
};
