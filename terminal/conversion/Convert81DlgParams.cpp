/*
 * Gives the conversion choices value semantics: they can be copied, assigned and compared although
 * they own a CTD object through a unique_ptr. The copy constructor and the assignment both work
 * through CopyFrom, which lists the fields by hand. The comparison has a list of its own, so a new
 * field must be added to both.
 */
#include "terminal/conversion/Convert81DlgParams.h"

#include <cstdio>

#include "platform/config/CTD.h"
#include "platform/os/DebugOutput.h"

namespace TWTerminal {

CConvert81DlgParams::CConvert81DlgParams() = default;

CConvert81DlgParams::CConvert81DlgParams(const CConvert81DlgParams& other) { CopyFrom(other); }

// CopyFrom drops this object's Configuration before it reads the other's, so copying an object
// onto itself would lose the configuration. The address test prevents that.
CConvert81DlgParams& CConvert81DlgParams::operator=(const CConvert81DlgParams& other) {
  if (this != &other && *this != other) CopyFrom(other);
  return *this;
}

// Defined here because the header only forward-declares CCTD, and the unique_ptr needs the
// complete type to delete it.
CConvert81DlgParams::~CConvert81DlgParams() = default;

void CConvert81DlgParams::CopyFrom(const CConvert81DlgParams& o) {
  TimeUnit = o.TimeUnit;
  ResetJulianDays = o.ResetJulianDays;
  DeploymentPressure = o.DeploymentPressure;
  InsertDeploymentPressure = o.InsertDeploymentPressure;
  InputPath = o.InputPath;
  OutputPath = o.OutputPath;
  XmlconPath = o.XmlconPath;
  HexPath = o.HexPath;
  MakeCnv = o.MakeCnv;
  MakeHex = o.MakeHex;
  MakeXmlcon = o.MakeXmlcon;
  OutputSalinity = o.OutputSalinity;
  OutputSoundVelocity = o.OutputSoundVelocity;
  OutputDepth = o.OutputDepth;
  OutputDensity = o.OutputDensity;
  OutputDateTime = o.OutputDateTime;
  ReferencePressure = o.ReferencePressure;
  Latitude = o.Latitude;
  LatitudeFound = o.LatitudeFound;
  ReferencePressureFound = o.ReferencePressureFound;
  FrequencyOxygenSensorPresent = o.FrequencyOxygenSensorPresent;
  PressureSensorInstalled = o.PressureSensorInstalled;
  // The configuration is duplicated, not shared: a new object is made from the source's CTD id and
  // then filled from the source. A source without one leaves this null, and so does a
  // CreateCTDObject that returns null.
  Configuration.reset();
  if (o.Configuration) {
    Configuration.reset(CreateCTDObject(o.Configuration->GetCTD_ID()));
    if (Configuration) CopyCTDObject(Configuration.get(), o.Configuration.get());
  }
}

bool CConvert81DlgParams::operator==(const CConvert81DlgParams& o) const {
  return TimeUnit == o.TimeUnit && ResetJulianDays == o.ResetJulianDays &&
         DeploymentPressure == o.DeploymentPressure && InsertDeploymentPressure == o.InsertDeploymentPressure &&
         InputPath == o.InputPath && OutputPath == o.OutputPath && XmlconPath == o.XmlconPath &&
         HexPath == o.HexPath && MakeCnv == o.MakeCnv && MakeHex == o.MakeHex && MakeXmlcon == o.MakeXmlcon &&
         OutputSalinity == o.OutputSalinity && OutputSoundVelocity == o.OutputSoundVelocity &&
         OutputDepth == o.OutputDepth && OutputDensity == o.OutputDensity && OutputDateTime == o.OutputDateTime &&
         ReferencePressure == o.ReferencePressure && Latitude == o.Latitude && LatitudeFound == o.LatitudeFound &&
         ReferencePressureFound == o.ReferencePressureFound &&
         FrequencyOxygenSensorPresent == o.FrequencyOxygenSensorPresent &&
         PressureSensorInstalled == o.PressureSensorInstalled;
}

void CConvert81DlgParams::DebugDump() const {
  char text[1200];
  // snprintf cuts the text at 1199 characters and still terminates it, so long paths shorten the
  // dump and do not overrun the buffer.
  std::snprintf(text, sizeof text,
                "\tTimeUnit: %d\n\tResetJulianDays: %d\n\tDeploymentPressure: %lf\n\tInsertDeploymentPressure: %d\n\t"
                "InputPath: %s\n\tOutputPath: %s\n",
                TimeUnit, ResetJulianDays, DeploymentPressure, InsertDeploymentPressure, InputPath.c_str(),
                OutputPath.c_str());
  OutputDebugString(text);
}

}  // namespace TWTerminal
