#pragma once
// One instrument configuration: its type, its settings, its channels with
// the sensor on each, and the layout of the raw scans it produces. Each
// instrument type is a class derived from CCTD; the files, the report, the
// copy and the comparison work on every type alike through the settings'
// field list (FieldVisitor.h) and the channel list below.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/config/FieldVisitor.h"
#include "platform/config/Sensor.h"

// Instrument types; the numbers are stored in the files.
enum EInstrumentType {
  CTD_NONE = -1,
  CTD_66 = 0,
  CTD_66PLUS = 1,
  CTD_69 = 2,
  CTD_69PLUS = 3,
  CTD_71 = 4,
  CTD_72 = 5,
  CTD_87 = 6,
  CTD_89 = 7,
  CTD_264PLUS = 8,
  CTD_48271S = 9,
  CTD_66PLUS_V2 = 10,
  CTD_69PLUS_V2 = 11,
  CTD_71_V2 = 12,
  CTD_PAYLOAD = 13,
  CTD_81 = 14,
  CTD_72PLUS = 15,
};
inline constexpr int kInstrumentTypeCount = 16;

// The instrument's name ("TWL 69 Oxbow CTD"); "" outside 0 to 15.
const char* GetInstrumentName(int type);

enum EChannelKind {
  CHANNEL_FREQUENCY,  // a frequency count
  CHANNEL_COUNT,      // a counter or digitiser reading (thermistor, bridge)
  CHANNEL_PRESSURE,   // the pressure sensor when it is no frequency channel
  CHANNEL_VOLTAGE,    // an A/D voltage
  CHANNEL_SERIAL,     // a serial (RS-232) sensor
  CHANNEL_SPAR,       // the surface PAR sensor on deck
};

// One slot of the sensor array.
struct SChannel {
  std::string key;  // stable name of the slot: "T", "C", "P", "F3", "V0", "S0", "SPAR"
  int kind = CHANNEL_FREQUENCY;
  const char* name = "";      // what the channel list calls it
  std::vector<int> allowed;   // sensor types it takes, the default first
  bool locked = false;        // its sensor cannot be changed
  bool listed = false;        // one of the channels of the channel list
  bool addedVoltage = false;  // one of the external voltages (GetNumVoltAdd)
};

// The fields of a raw scan, in order (README.md: "Raw scan layouts").
enum EScanField {
  FIELD_FREQUENCY = 1,             // 3 bytes: unsigned, Hz = N / 256
  FIELD_COUNT = 2,                 // 3 bytes: signed counts
  FIELD_PRESSURE_TEMPERATURE = 3,  // 2 bytes: unsigned compensation counts
  FIELD_VOLTAGE = 4,               // 2 bytes: unsigned, V = 5 N / 65535
  FIELD_VOLTAGE_PAIR = 5,          // 3 bytes: two 12-bit words, V = 5 N / 4095
  FIELD_SERIAL = 6,                // sensor-specific bytes
  FIELD_INSTRUMENT_TIME = 7,       // 4 bytes: seconds of the instrument's clock
  FIELD_SPAR = 8,                  // 2 bytes as a voltage (3 bytes, 12 bits used, on type 8)
  FIELD_NMEA_POSITION = 9,         // 7 bytes
  FIELD_NMEA_DEPTH = 10,           // 3 bytes
  FIELD_NMEA_TIME = 11,            // 4 bytes: seconds since 1 January 2000
  FIELD_SCAN_TIME = 12,            // 4 bytes: seconds since 1 January 1970 of the computer
  FIELD_STATUS_264 = 13,           // 3 bytes: pressure temperature, status bits, modulo count
};

struct SScanField {
  int kind = 0;
  int channel = -1;  // the sensor's channel, -1 for fields of no channel
  int offset = 0;    // bytes from the start of the scan
  int bytes = 0;
};

// A configuration as text: its settings and its sensors, as the files hold them.
struct SSensorValues {
  int type = SENSOR_FREE;
  CFieldValues fields;
};
struct SConfigValues {
  int type = CTD_NONE;
  CFieldValues settings;
  std::vector<SSensorValues> sensors;
};

class CCTD {
 public:
  virtual ~CCTD();
  CCTD(const CCTD&) = delete;
  CCTD& operator=(const CCTD&) = delete;

  virtual int GetCTD_ID() const { return m_nCTD_ID; }
  const char* GetCTD_Name() const { return GetInstrumentName(m_nCTD_ID); }
  // A new configuration of the same type with the same values.
  CCTD* Clone() const;

  // --- Scans ---
  // The length of a raw scan: in bytes for the TWL 264plus (its binary
  // words), 0 for the TWL 87 (text lines of no fixed length), else in
  // hexadecimal characters (two per byte).
  virtual int GetScanLen() const;
  // The raw scan's bytes, for every type.
  int GetScanBytes() const;
  std::vector<SScanField> GetScanLayout() const;
  // Seconds between scans as the instrument is set up.
  virtual double GetScanInterval() const = 0;
  // The interval the calculations use; the same as GetScanInterval.
  double GetScanIntervalCalc() const { return GetScanInterval(); }
  // With 1, sensor look-ups are served from a table built once.
  void Optimize(int on);

  // --- Settings shared by many types (0 where a type lacks one) ---
  int GetbNMEA_Added() const { return m_bNMEA_Added; }
  int GetbDepthAdded() const { return m_bDepthAdded; }
  int GetbNMEA_TimeAdded() const { return m_bNMEA_TimeAdded; }
  int GetbNMEA_PC() const { return m_bNMEA_PC; }
  int GetbScanTimeAdded() const { return m_bScanTimeAdded; }
  int GetbSPAR_Added() const { return m_bSPAR_Added; }
  // 0 RS-232C, 1 IEEE-488 (GPIB).
  int GetComputerInterface() const { return m_nComputerInterface; }
  int GetNumVoltAdd() const;
  // The serial sensor setting (README.md, "Serial sensor settings").
  virtual int GetSerialSensor() const { return m_nSerialSensor; }
  // Each setter returns 1 when the type has the setting and the value lies
  // in its bounds, else 0 and nothing changes. The channels follow at once.
  int SetbNMEA_Added(int on) { return SetSetting("NMEA_Added", on); }
  int SetbDepthAdded(int on) { return SetSetting("NMEA_DepthAdded", on); }
  int SetbNMEA_TimeAdded(int on) { return SetSetting("NMEA_TimeAdded", on); }
  int SetbNMEA_PC(int on) { return SetSetting("NMEA_PC", on); }
  int SetbScanTimeAdded(int on) { return SetSetting("ScanTimeAdded", on); }
  int SetbSPAR_Added(int on) { return SetSetting("SPAR_Added", on); }
  int SetComputerInterface(int value) { return SetSetting("ComputerInterface", value); }
  int SetNumVoltAdd(int count) { return SetSetting("NumVoltAdd", count); }
  int SetSerialSensor(int value) { return SetSetting("SerialSensor", value); }
  // Any setting by its key in the files.
  int SetSetting(const char* key, int value);
  int SetSetting(const char* key, double value);
  int SetSetting(const char* key, const char* text);

  // --- Channels ---
  // Channels of the channel list (frequency, pressure and voltage channels).
  virtual int GetNumChannel() const;
  // The largest number of listed channels the type can have.
  virtual int GetNumChannelMax() const = 0;
  // Listed channels at the start whose sensors cannot be changed.
  int GetNumChannelLock() const;
  virtual const char* GetChannelName(int channel) const;
  // The first external voltage channel (where they would start when there are none).
  virtual int AddExtVoltFrom() const;
  virtual BOOL CanChangeSensor(int channel) const;
  int GetNumFreqChannels() const;
  // Whether the sensor type may stand on the channel.
  bool IsSensorAllowed(int channel, int sensorType) const;
  // The channels of the type as set up (every slot of the sensor array).
  std::vector<SChannel> GetChannels() const;

  // --- Sensors ---
  int GetSensorCount() const { return static_cast<int>(m_sensors.size()); }
  CSensor* GetSensor(int channel) const;
  // The channel of the n-th sensor (from 0) of the type, or -1.
  int FindSensor(int sensorType, int n) const;
  // How many sensors of the same type stand on earlier channels.
  int GetDuplicateOrdinal(int channel) const;
  // The sensor's name, followed by ", 2" for the second of its type and so on.
  std::string SensorNameOrdinal(int channel) const;
  // Puts the sensor on the channel and owns it; a type the channel does not
  // take is refused (and the sensor deleted): FALSE.
  BOOL ReplaceSensor(int channel, CSensor* sensor);

  // --- Values, files and report ---
  // The type's settings, in file order.
  void Fields(CFieldVisitor& visitor) { Settings(visitor); }
  SConfigValues Collect() const;
  // Takes every setting and sensor; "" on success, else why not. Use a
  // fresh object: a refusal may leave some values taken.
  std::string Assign(const SConfigValues& values);
  // Writes the configuration part of a settings report (lines end in CR LF).
  // `flag` is kept for callers that pass one; it changes nothing.
  int Report(FILE* stream, const char* path, int flag = 0) const;
  std::string GetReportText(const char* path) const;

  // Hexadecimal text to bytes: `chars` digits (even) into chars / 2 bytes.
  // 1 when every character was a hexadecimal digit, else 0.
  static int HexToBin(const char* hex, int chars, unsigned char* bytes);

 protected:
  explicit CCTD(int type);
  // The type's settings through the visitor (keys and bounds).
  virtual void Settings(CFieldVisitor& visitor) = 0;
  // The type's sensor array as its settings make it.
  virtual void Channels(std::vector<SChannel>& channels) const = 0;
  // The raw scan; the default is the channels in order, then the
  // instrument's time, surface PAR, NMEA data and the scan time.
  virtual void ScanLayout(std::vector<SScanField>& fields) const;
  // Whether a channel's reading is in the raw scan.
  virtual bool ChannelInScan(int channel) const;
  virtual bool HasInstrumentTime() const { return false; }

  // Rebuilds the sensor array after a change of settings: a sensor stays
  // when its slot remains and still takes it; new slots get their default.
  void ArrangeSensors();

  // Helpers for Settings and Channels.
  void NMEAFields(CFieldVisitor& v, bool depth, bool time, bool pc);
  static SChannel Frequency(const std::string& key, int sensorType, bool locked);
  static SChannel AddedFrequency(const std::string& key, int defaultSensor);
  static SChannel Count(const std::string& key, int sensorType);
  static SChannel Pressure(int sensorType);
  static void Voltages(std::vector<SChannel>& channels, int count);
  static void SerialSensors(std::vector<SChannel>& channels, int setting,
                            const std::string& prefix);
  void SparChannel(std::vector<SChannel>& channels) const;
  // Appends the fields of one channel's sensor at `offset`.
  void AppendChannelFields(std::vector<SScanField>& fields, int channel, int& offset,
                           int& gtdSeen) const;
  static void Append(std::vector<SScanField>& fields, int kind, int channel, int bytes,
                     int& offset);

  int m_nNumVoltAdd = 0;
  int m_nNumFreqAdd = 0;
  int m_bNMEA_Added = 0;
  int m_bDepthAdded = 0;
  int m_bNMEA_TimeAdded = 0;
  int m_bNMEA_PC = 0;
  int m_bScanTimeAdded = 0;
  int m_bSPAR_Added = 0;
  int m_nComputerInterface = 0;
  int m_nSerialSensor = 0;

 private:
  template <class T>
  int SetOne(const char* key, T value);
  // Rebuilds the look-up table after a change (when optimised), so that
  // FindSensor only reads and may run on several threads at once.
  void RebuildLookups();

  int m_nCTD_ID;
  std::vector<std::unique_ptr<CSensor>> m_sensors;
  std::vector<std::string> m_slotKeys;
  int m_bOptimize = 0;
  std::vector<std::vector<int>> m_lookup;  // per sensor type: channels, when optimised
};

// The sensor types a serial sensor setting adds, in order (empty for 0 or
// an unknown setting), and its name ("GTD-DO, GTD-N2").
std::vector<int> GetSerialSensorTypes(int setting);
const char* GetSerialSensorName(int setting);
inline constexpr int kSerialSensorSettingMax = 11;

// A new configuration of the type with its default settings and sensors, or null.
CCTD* CreateCTDObject(int type);
// Copies every setting and sensor of `source` into `destination`, which must
// be of the same type; FALSE (nothing changed) otherwise.
BOOL CopyCTDObject(CCTD* destination, const CCTD* source);
// Same type, settings and sensors (two nulls are equal).
BOOL CTD_ObjectsEqual(const CCTD* a, const CCTD* b);
// The channel of the n-th TWL 85 oxygen sensor, or -1.
int Find_TWL85_Sensor_Channel(const CCTD* configuration, int n);
