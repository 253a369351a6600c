#pragma once
// The record of one memory upload, carried from the upload options to the
// upload thread and on to the conversion: what the instrument said of its
// memory, what the user chose to upload and where, the baud rates, the oxygen
// sensor for the conversion and the abort request.
#include "platform/mfc/String.h"

class COxTWL_F_Sensor;

namespace TWTerminal {

// What to upload.
enum EUploadSelection {
  UPLOAD_ALL_SINGLE_FILE = 0,
  UPLOAD_ALL_BY_CAST = 1,
  UPLOAD_CAST_RANGE = 2,
  UPLOAD_SCAN_RANGE = 3,
  UPLOAD_ADDRESS_RANGE = 4,
  UPLOAD_SINGLE_CAST = 5,
};

class CUploadParameters {
 public:
  CUploadParameters();
  CUploadParameters(const CUploadParameters& other);
  CUploadParameters& operator=(const CUploadParameters& other);
  virtual ~CUploadParameters();

  // Everything but the selection back to its start value, with a copy of
  // `sensor` (or none).
  void Initialize(const COxTWL_F_Sensor* sensor);
  void SetOxygenSensor(const COxTWL_F_Sensor* sensor);
  const COxTWL_F_Sensor* GetOxygenSensor() const { return m_pOxygenSensor; }

  void SetDeviceType(const char* text);
  void SetSerialNumber(const char* text);
  const char* GetDeviceType() const { return m_szDeviceType; }
  const char* GetSerialNumber() const { return m_szSerialNumber; }
  void SetOutputPath(const char* path);
  const char* GetOutputPath() const { return m_szOutputPath; }

  static CString Option2string(int option);
  // The output path's name for one cast: "<path without extension>_%04d.xml".
  CString GetPathForProfileNumber(int profile) const;
  // `path` with the extension of the conversion output `kind` (0 main
  // output, 1 configuration, 2 raw data) of this device type's family.
  CString GetOutputPath(const CString& path, int kind) const;
  // The upload folder, device type, serial number and today's date as
  // "<folder><type>_<serial>_%Y_%m_%d.XML"; empty when no folder can be had.
  CString GetSuggestedPath() const;

  bool operator==(const CUploadParameters& other) const;
  bool operator!=(const CUploadParameters& other) const { return !(*this == other); }

  COxTWL_F_Sensor* m_pOxygenSensor = nullptr;
  char m_szDeviceType[64];
  char m_szSerialNumber[64];
  int m_nBytes;
  int m_nSamples;
  int m_nSamplesFree;
  int m_nSampleLength;
  int m_nProfiles;
  int m_nUploadType;  // 0 hexadecimal, 1 binary
  int m_nSelection = UPLOAD_ALL_SINGLE_FILE;
  int m_bApplyHysteresisCorrection = 1;
  int m_nBlockSize;
  char m_szOutputPath[260];
  int m_nUploadBaudRate;
  int m_nCurrentBaudRate;
  int m_nFirstByte;
  int m_nNumberOfBytes;
  int m_nBytesFree;
  int m_nFirstCast;
  int m_nNumberOfCasts;
  int m_nFirstScan;
  int m_nNumberOfScans;
  int m_nSingleCast;
  int m_bAbort;

 private:
  void CopyMembers(const CUploadParameters& other);
};

}  // namespace TWTerminal
