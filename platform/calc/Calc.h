#pragma once
// A calculation object: one variable (identifier, unit, ordinal) that can
// tell whether a configuration supports it, prepare itself for one, and give
// its value for the current scan from the shared per-scan state. Objects are
// made by CreateCalcObject, one class per kind of variable.
#include <cstddef>
#include <string>
#include <vector>

#include "libs/xml/DocObj.h"
#include "platform/calc/CalcTypes.h"
#include "platform/config/CommandLineIniOptions.h"
#include "platform/calc/ConfigInfo.h"

class CArchive;
class CSharedCalc;

namespace TWLXML {
class CInputNode;
class COutputNode;
}  // namespace TWLXML

class CCalc : public TWLXML::IDocObj {
 public:
  explicit CCalc(int calcID);
  CCalc(const CCalc& other);
  CCalc& operator=(const CCalc& other);
  ~CCalc() override;

  // Whether the configuration gives what the variable needs.
  virtual BOOL IsSupported(CCTD* configuration);
  // Prepares the variable for the configuration; non-zero when usable.
  virtual BOOL Initialize(CCTD* configuration);
  // Forgets what the variable keeps from earlier scans of the cast.
  virtual void Reset();
  // The value for the current scan of the shared state; the bad flag when
  // it cannot be computed.
  virtual double Calculate();
  // "Name[, ordinal + 1] [unit]".
  virtual std::string FullName() const;
  virtual int DefaultPrecision() const;
  // The variable's print format: 0 the 11-character .cnv field ("%11.4f"),
  // 1 the same without width ("%.4f").
  virtual std::string DefaultFormat(int kind) const;
  virtual int GetUnitCnt() const;
  virtual void SetUnitID(int unitID);
  virtual void SetOrdinal(int ordinal);
  // The short .cnv name; empty when the table has none.
  virtual std::string GetCalcName() const;
  // A new object of the same class with the same settings.
  virtual CCalc* Clone() const;
  // Same identifier, unit, ordinal and own settings.
  virtual bool IsEqual(const CCalc& other) const;
  // Takes the unit, ordinal and own settings of an object of the same identifier.
  virtual void CopyFrom(const CCalc& other);

  // The same decisions from a configuration summary (GetCalcConfigInfo).
  // Support is decided here for every class: the variable table must name
  // the unit and ordinal (a column it cannot name cannot be written), then
  // the class's own condition on the configuration must hold.
  BOOL IsSupportedBy(const CalcCTD::SCalcConfigInfo& info) const;
  virtual BOOL InitializeFrom(const CalcCTD::SCalcConfigInfo& info);

  // The content of the "Calc" element: "UnitID" and "Ordinal", then the
  // variable's own settings. Reading a variable's settings sets the library's
  // static settings it stands for.
  LONG ReadXML(TWLXML::CInputNode* node) override;
  LONG WriteXML(TWLXML::COutputNode* node) override;
  // The older binary setup files: version 1, unit and ordinal (32-bit
  // integers), then the variable's own settings. The identifier is the
  // container's to store. Loading sets the library's static settings the
  // variable stands for, as ReadXML does; a damaged or short record raises
  // CArchiveException.
  virtual void Serialize(CArchive& archive);

  int GetCalcID() const { return m_nCalcID; }
  int GetUnitID() const { return m_nUnitID; }
  int GetOrdinal() const { return m_nOrdinal; }

  // The shared per-scan state.
  static CSharedCalc* m_pSharedCalc;
  // Makes the shared state for the configuration (mode 0 real time, 1 a
  // file); 0 when ready, else one of the kSetup codes.
  static int SetupSharedCalc(CCTD* configuration, int mode);
  // The same for a configuration summary.
  static int SetupSharedCalcFrom(const CalcCTD::SCalcConfigInfo& info, CCTD* configuration, int mode);
  // Decodes one raw scan for every variable: kScanUsable, kScanPumpOff or
  // kScanUnusable (also without shared state).
  static int CalculateShared(int length, const char* scan);
  // Only the pressure of a raw scan (decibars); the bad flag without shared state.
  static double CalculateSharedForSplitOnly(int length, const char* scan);
  static void ClearChannels();
  static void CleanupSharedCalc();
  // Restarts the running pressure and temperature values of a cast.
  static void ResetPressureTempAvg(CCTD* configuration);

  static void SetUploadTime(double secondsSince1988);
  static void SetScanInterval(double seconds);
  static void SetNMEA_dataPresent(BOOL present);
  static void SetNMEA_FileHeaderLatitude(double latitude);
  static void SetNMEA_FileHeaderLongitude(double longitude);
  // Back to 0.0 and no header position: the variables take the scans'
  // position, or the configuration's or their own setting's latitude.
  static void ResetNMEA_FileHeaderPosition();
  static void BottleFired();
  static void SetBottlePosition(int position);
  static void SetCommandLineIniOptions(const Config2004::CCommandLineIniOptions& options);

 protected:
  // What the class needs of the configuration, for a unit and ordinal the
  // table names.
  virtual BOOL ConfigurationSupports(const CalcCTD::SCalcConfigInfo& info) const;
  // The shared state's value for this variable's channel, converted to its unit.
  double ChannelValue() const;

  int32_t m_nCalcID;
  int32_t m_nUnitID;
  int32_t m_nOrdinal;

 private:
  // How ChannelValue brings the channel's value into the unit: decided with
  // the unit, not asked of the table for every scan.
  enum class EChannelUnit : int32_t { kAsIs, kTemperature, kScaled };
  void DecideChannelUnit();
  EChannelUnit m_channelUnit = EChannelUnit::kAsIs;
  double m_dChannelScale = 1.0;
  // Where ChannelValue finds the channel in the shared state, worked out
  // whenever the identifier or ordinal changes rather than every scan.
  void DecideChannelIndex();
  std::size_t m_nChannelIndex = 0;

 protected:
  // For a class that changes its identifier or ordinal in its constructor.
  void ChannelChanged() { DecideChannelIndex(); }
};

// A new object of the identifier (its first unit, ordinal 0), or null.
CCalc* CreateCalcObject(int calcID);
// Copies the source's unit, ordinal and settings into the destination
// (same identifier); non-zero on success.
int CopyCalcObject(CCalc* destination, const CCalc* source);
int CalcObjectsEqual(const CCalc* a, const CCalc* b);
int CalcObjectsAreSameType(const CCalc* a, const CCalc* b);
// How many ordinals of the identifier the configuration allows.
int OrdinalsAllowed(int calcID, CCTD* configuration);
int OrdinalsAllowedBy(int calcID, const CalcCTD::SCalcConfigInfo& info);

namespace CV2004 {
// A new variable of the same meaning that the configuration supports
// (another pressure sensor, the thermosalinograph's channels), or null.
CCalc* FindSubstitute(const CCalc* calc, CCTD* configuration);
CCalc* FindSubstituteBy(const CCalc* calc, const CalcCTD::SCalcConfigInfo& info);
}  // namespace CV2004

// A list of variables that owns its objects; entries may be empty (null).
class CCalcArray {
 public:
  CCalcArray() = default;
  CCalcArray(const CCalcArray& other);
  CCalcArray& operator=(const CCalcArray& other);
  ~CCalcArray();

  int GetSize() const { return static_cast<int>(m_items.size()); }
  CCalc* GetAt(int i) const { return i >= 0 && i < GetSize() ? m_items[static_cast<std::size_t>(i)] : nullptr; }
  CCalc* operator[](int i) const { return GetAt(i); }
  // Takes ownership.
  void Add(CCalc* calc) { m_items.push_back(calc); }
  // Replaces (and deletes) the entry.
  void SetAt(int i, CCalc* calc);
  void RemoveAt(int i);

  // Deep copy.
  void Assign(const CCalcArray& other);
  // Deletes every entry.
  void Empty();
  bool IsEqual(const CCalcArray& other) const;
  bool operator==(const CCalcArray& other) const { return IsEqual(other); }
  // Non-zero when an entry is empty.
  int CheckForNull() const;
  // The older binary setup files: the count (32-bit), then per entry its
  // identifier (-1 for an empty entry) and the object's own form. Loading
  // replaces the list; an identifier the library cannot create raises
  // CArchiveException::badSchema, as its record's length is unknown.
  void Serialize(CArchive& archive);

 private:
  std::vector<CCalc*> m_items;
};

// The list as a child element `name` with attribute "Size" and one
// "CalcArrayItem" (index i) per entry holding "CalcID" and the "Calc" element.
// Reading replaces the list; an identifier the library does not know gives
// an empty entry.
LONG WriteCalcArrayXML(TWLXML::COutputNode* node, const char* name, const CCalcArray& list);
LONG ReadCalcArrayXML(TWLXML::CInputNode* node, const char* name, CCalcArray& list);
