#pragma once
// A sensor of an instrument configuration: its type, serial number,
// calibration date and calibration coefficients. The coefficient members of
// each sensor class are public and named as the calibration sheets name
// them (A0, G, PCOR, Soc, ...): callers set and read them directly.
#include <string>

#include "platform/config/FieldVisitor.h"
#include "platform/os/Win.h"

// Sensor types. The numbers are stored in the configuration files.
enum ESensorType {
  SENSOR_ALTIMETER = 0,
  SENSOR_FREE = 1,  // a channel without a sensor
  SENSOR_BOTTOM_CONTACT = 2,
  SENSOR_TEMPERATURE = 3,
  SENSOR_CONDUCTIVITY = 4,
  SENSOR_TEMPERATURE_TWL82 = 5,
  SENSOR_PAR = 6,
  SENSOR_SPAR = 7,
  SENSOR_TRANSMISSOMETER = 8,
  SENSOR_TURBIDITY = 9,
  SENSOR_PH = 10,
  SENSOR_ORP = 11,
  SENSOR_GTD_DO = 12,
  SENSOR_GTD_N2 = 13,
  SENSOR_OPTODE = 14,
  SENSOR_WETLABS_RS232 = 15,
  SENSOR_FLUOROMETER = 17,
  SENSOR_OXYGEN_CURRENT = 36,
  SENSOR_OXYGEN_TWL85 = 38,
  SENSOR_OXYGEN_TEMPERATURE = 39,
  SENSOR_PRESSURE_DIGIQUARTZ = 44,
  SENSOR_PRESSURE_DIGIQUARTZ_TC = 45,
  SENSOR_PRESSURE_STRAIN_GAUGE_TC = 46,
  SENSOR_PRESSURE_VOLTAGE = 47,
  SENSOR_PRESSURE_TWL91 = 48,
  SENSOR_PRESSURE_STRAIN_GAUGE = 49,
  SENSOR_USER_POLYNOMIAL = 61,
  SENSOR_OXYGEN_TWL85F = 66,
  SENSOR_OXYGEN_TWL98 = 72,
};

inline bool IsPressureSensorType(int type) { return type >= 44 && type <= 49; }

class CSensor {
 public:
  virtual ~CSensor();

  int GetSensorID() const { return m_nSensorID; }
  // The name of the sensor's type ("Temperature", "Oxygen, TWL 85").
  const char* GetSensorName() const;
  const char* GetSerialNum() const { return m_serialNum.c_str(); }
  const char* GetCalDate() const { return m_calDate.c_str(); }
  // Control characters are dropped and the text cut to kMaxFieldText.
  void SetSerialNum(const char* text);
  void SetCalDate(const char* text);

  // Serial number, calibration date, then the coefficients of the class.
  void Fields(CFieldVisitor& visitor);
  CFieldValues CollectFields() const;
  // A new sensor of the same class with the same values.
  CSensor* Clone() const;

 protected:
  explicit CSensor(int sensorID) : m_nSensorID(sensorID) {}
  CSensor(const CSensor&) = default;
  CSensor& operator=(const CSensor&) = default;
  virtual void Coefficients(CFieldVisitor& visitor);

 private:
  int m_nSensorID;
  std::string m_serialNum;
  std::string m_calDate;
};

// Whether the number names a sensor type of the library.
bool IsKnownSensorType(int sensorID);
// The name of a sensor type; "Unknown" for a number that is none.
const char* GetSensorTypeName(int sensorID);
// A new sensor of the type with empty texts and zero coefficients, or null.
CSensor* CreateSensorObject(int sensorID);
// Copies every value of `source` into `destination`; 0 when either is null
// or they are of different types.
BOOL CopySensorObject(CSensor* destination, const CSensor* source);
// Same type and the same values (two nulls are equal).
BOOL SensorObjectsEqual(const CSensor* a, const CSensor* b);
