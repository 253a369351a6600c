/*
 * Holds the settings and counts of one upload, compares and copies them, and builds the paths of
 * its output files. Each object owns a separate copy of its oxygen sensor, which SetOxygenSensor
 * alone creates and replaces and the destructor frees. The text fields are fixed arrays compared
 * over their full size, so their setters clear them first. Assignment copies nothing when
 * operator== finds the two objects equal, so a new member has to be added to both CopyMembers and
 * operator==.
 */
#include "terminal/link/UploadParameters.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/config/SensorKinds.h"
#include "platform/os/Clock.h"
#include "platform/os/KnownFolders.h"
#include "terminal/conversion/Convert.h"
#include "terminal/conversion/PathRules.h"
#include "terminal/link/Settings.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace TWTerminal {

namespace {

// Keeps at most 63 characters, so the last byte is always zero; a null text leaves the field
// empty. The bytes after the text are zero too, since operator== compares all 64.
void CopyText(char (&field)[64], const char* text) {
  std::memset(field, 0, sizeof field);
  if (text) std::strncpy(field, text, sizeof field - 1);
}

}  // namespace

// SetOxygenSensor compares and deletes the old pointer, so m_pOxygenSensor must already be null
// when a constructor's body runs.
CUploadParameters::CUploadParameters() { Initialize(nullptr); }

CUploadParameters::CUploadParameters(const CUploadParameters& other) { CopyMembers(other); }

CUploadParameters& CUploadParameters::operator=(const CUploadParameters& other) {
  // Equal objects are left alone, which also keeps the present sensor object instead of deleting
  // and rebuilding it.
  if (this != &other && *this != other) CopyMembers(other);
  return *this;
}

CUploadParameters::~CUploadParameters() { delete m_pOxygenSensor; }

void CUploadParameters::CopyMembers(const CUploadParameters& other) {
  // Makes a new sensor from the other's, so the two objects never delete the same one. A pointer
  // to the sensor held here before is no longer valid afterwards.
  SetOxygenSensor(other.m_pOxygenSensor);
  std::memcpy(m_szDeviceType, other.m_szDeviceType, sizeof m_szDeviceType);
  std::memcpy(m_szSerialNumber, other.m_szSerialNumber, sizeof m_szSerialNumber);
  m_nBytes = other.m_nBytes;
  m_nSamples = other.m_nSamples;
  m_nSamplesFree = other.m_nSamplesFree;
  m_nSampleLength = other.m_nSampleLength;
  m_nProfiles = other.m_nProfiles;
  m_nUploadType = other.m_nUploadType;
  m_nSelection = other.m_nSelection;
  m_bApplyHysteresisCorrection = other.m_bApplyHysteresisCorrection;
  m_nBlockSize = other.m_nBlockSize;
  std::memcpy(m_szOutputPath, other.m_szOutputPath, sizeof m_szOutputPath);
  m_nUploadBaudRate = other.m_nUploadBaudRate;
  m_nCurrentBaudRate = other.m_nCurrentBaudRate;
  m_nFirstByte = other.m_nFirstByte;
  m_nNumberOfBytes = other.m_nNumberOfBytes;
  m_nBytesFree = other.m_nBytesFree;
  m_nFirstCast = other.m_nFirstCast;
  m_nNumberOfCasts = other.m_nNumberOfCasts;
  m_nFirstScan = other.m_nFirstScan;
  m_nNumberOfScans = other.m_nNumberOfScans;
  m_nSingleCast = other.m_nSingleCast;
  m_bAbort = other.m_bAbort;
}

void CUploadParameters::Initialize(const COxTWL_F_Sensor* sensor) {
  SetOxygenSensor(sensor);
  std::memset(m_szDeviceType, 0, sizeof m_szDeviceType);
  std::memset(m_szSerialNumber, 0, sizeof m_szSerialNumber);
  m_nUploadType = 0;
  m_bApplyHysteresisCorrection = 1;
  m_nBytes = m_nSamples = m_nSamplesFree = m_nSampleLength = m_nProfiles = 0;
  m_nBlockSize = 100000;
  std::memset(m_szOutputPath, 0, sizeof m_szOutputPath);
  m_nFirstByte = m_nNumberOfBytes = 0;
  m_nBytesFree = m_nFirstCast = m_nNumberOfCasts = m_nFirstScan = m_nNumberOfScans = m_nSingleCast = 0;
  m_bAbort = 0;
  m_nUploadBaudRate = 115200;
  m_nCurrentBaudRate = 9600;
}

void CUploadParameters::SetOxygenSensor(const COxTWL_F_Sensor* sensor) {
  // Handing the object its own sensor must change nothing: without this test the delete below
  // would free the source before it was copied. It also covers null given for null.
  if (sensor == m_pOxygenSensor) return;
  delete m_pOxygenSensor;
  m_pOxygenSensor = nullptr;
  if (sensor) {
    m_pOxygenSensor = new COxTWL_F_Sensor;
    CopySensorObject(m_pOxygenSensor, sensor);
  }
}

void CUploadParameters::SetDeviceType(const char* text) { CopyText(m_szDeviceType, text); }

void CUploadParameters::SetSerialNumber(const char* text) { CopyText(m_szSerialNumber, text); }

void CUploadParameters::SetOutputPath(const char* path) {
  std::memset(m_szOutputPath, 0, sizeof m_szOutputPath);
  // A path too long for the field is cut, leaving room for the closing zero.
  if (path) std::strncpy(m_szOutputPath, path, sizeof m_szOutputPath - 1);
}

CString CUploadParameters::Option2string(int option) {
  static const char* const kTexts[] = {"All data as single file", "All data separated by cast",
                                       "By cast number range",    "By scan number range",
                                       "By address range",        "From single cast"};
  // The option is the index into the table, so the order of the texts matters: 3 gives "By scan
  // number range". A number outside 0 to 5 gives an empty text.
  return option >= 0 && option < 6 ? CString(kTexts[option]) : CString();
}

CString CUploadParameters::GetPathForProfileNumber(int profile) const {
  char suffix[32];
  // Four digits are a minimum, not a limit: profile 7 ends in "_0007.xml" and profile 12345 in
  // "_12345.xml".
  std::snprintf(suffix, sizeof suffix, "_%04d.xml", profile);
  return CString((RemoveExtension(m_szOutputPath) + suffix).c_str());
}

CString CUploadParameters::GetOutputPath(const CString& path, int kind) const {
  const char* extension = ".hex";
  // The meaning of kind depends on the device. For CONVERT_MINNOW, 1 gives ".xmlcon", 2 gives
  // ".hex" and anything else ".cnv"; for the two payload types any kind but 0 gives ".xmlcon".
  // Other devices get ".hex" whatever the kind.
  switch (CConvert::GetConvertType(m_szDeviceType, 1)) {
    case CONVERT_MINNOW:
      extension = kind == 1 ? ".xmlcon" : kind == 2 ? ".hex" : ".cnv";
      break;
    case CONVERT_PAYLOAD:
    case CONVERT_PAYLOAD_FREQUENCY_OXYGEN:
      extension = kind != 0 ? ".xmlcon" : ".cnv";
      break;
    default:
      break;
  }
  return CString((RemoveExtension(path.GetString()) + extension).c_str());
}

CString CUploadParameters::GetSuggestedPath() const {
  static const char kNotFound[] = "<<File not found.>>";
  char folder[260] = {};
  std::string base;
  // The default doubles as a marker: getting it back means that no folder is set. An empty setting
  // is treated the same way, and both fall back to the user's profile folder.
  if (GetStringFromIniFile(KEY_UPLOAD_PATH, kNotFound, folder, sizeof folder) > 0 && std::strcmp(folder, kNotFound) != 0) {
    base = folder;
  } else if (auto profile = tw::os::EnvironmentVariable("USERPROFILE")) {
    base = *profile;
  } else {
    TWUtility::CDiagnostics::Log("Unable to get USERPROFILE.  Upload cannot continue.", TWUtility::CDiagnostics::LOG_ERRORS);
    return CString();
  }
  // Either kind of separator is accepted as an ending, so a folder that already has one does not
  // get a second.
  if (!base.empty() && base.back() != '/' && base.back() != '\\') base += '/';
  SYSTEMTIME now{};
  GetLocalTime(&now);
  char date[32];
  // Year first and zero-padded, so that names for the same instrument sort by day; the third month
  // is written "03".
  std::snprintf(date, sizeof date, "%04d_%02d_%02d", now.wYear, now.wMonth, now.wDay);
  return CString((base + SafePathComponent(m_szDeviceType) + "_" + SafePathComponent(m_szSerialNumber) + "_" + date +
                  ".XML")
                     .c_str());
}

bool CUploadParameters::operator==(const CUploadParameters& other) const {
  // Once this test is passed the sensors are both null or both there, so the next line can
  // dereference the two after checking one. They are compared by content, as each object has its
  // own copy.
  if ((m_pOxygenSensor == nullptr) != (other.m_pOxygenSensor == nullptr)) return false;
  if (m_pOxygenSensor && !(*m_pOxygenSensor == *other.m_pOxygenSensor)) return false;
  return std::memcmp(m_szDeviceType, other.m_szDeviceType, sizeof m_szDeviceType) == 0 &&
         std::memcmp(m_szSerialNumber, other.m_szSerialNumber, sizeof m_szSerialNumber) == 0 &&
         m_nBytes == other.m_nBytes && m_nSamples == other.m_nSamples && m_nSamplesFree == other.m_nSamplesFree &&
         m_nSampleLength == other.m_nSampleLength && m_nProfiles == other.m_nProfiles &&
         m_nUploadType == other.m_nUploadType && m_nSelection == other.m_nSelection &&
         m_bApplyHysteresisCorrection == other.m_bApplyHysteresisCorrection && m_nBlockSize == other.m_nBlockSize &&
         std::memcmp(m_szOutputPath, other.m_szOutputPath, sizeof m_szOutputPath) == 0 &&
         m_nUploadBaudRate == other.m_nUploadBaudRate && m_nCurrentBaudRate == other.m_nCurrentBaudRate &&
         m_nFirstByte == other.m_nFirstByte && m_nNumberOfBytes == other.m_nNumberOfBytes &&
         m_nBytesFree == other.m_nBytesFree && m_nFirstCast == other.m_nFirstCast &&
         m_nNumberOfCasts == other.m_nNumberOfCasts && m_nFirstScan == other.m_nFirstScan &&
         m_nNumberOfScans == other.m_nNumberOfScans && m_nSingleCast == other.m_nSingleCast && m_bAbort == other.m_bAbort;
}

}  // namespace TWTerminal
