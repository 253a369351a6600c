/*
 * Copies, compares, reads, writes and reports the settings record of one program setup. One table
 * of names and field pointers drives both the reading and the writing of the plain integer
 * options, while nested objects, paths and grouped attributes are handled one by one after it.
 * Reading is lenient: it resets the record, takes what the element offers and reports success for
 * a node that is not null. Writing goes through to the end and hands back the first error.
 * Assignment relies on the comparison to detect a difference, so a field has to be present in
 * both.
 */
#include "castview/hub/ProgramSetupData.h"

#include <cstring>
#include <utility>

#include "libs/xml/InputNode.h"
#include "libs/xml/OutputNode.h"
#include "platform/config/CTD.h"

namespace CV2004 {

namespace {

// In the order data, status, command. These are the initial values of the three m_nAcq fields too,
// and the two places have to agree if the fallback in ReadXML is to equal a new setup.
constexpr int kDefaultAcqPorts[3] = {49163, 49165, 49164};

// Cuts to the first kMaxSetupPath characters without telling the caller: a path of 300 loses its
// last 41, one of 259 or fewer passes unchanged.
std::string Capped(const std::string& path) { return path.substr(0, std::min(path.size(), kMaxSetupPath)); }

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The integer options, in the order of the file.
template <class Setup>
auto IntegerOptions(Setup& s) {
  // The pointer type follows from Setup: a const record gives pointers to const int, a plain one
  // gives pointers that can be written through. ReadXML stores through them and WriteXML reads
  // through them, so an option added here goes both ways in the file, but it still needs its own
  // lines in operator= and operator==. The pointers lead into `s` and are good only while it
  // lives.
  return std::to_array<std::pair<const char*, decltype(&s.m_bStatusWindowIsVisible)>>({
      {"StatusWindowIsVisible", &s.m_bStatusWindowIsVisible},
      {"MaximizedPlotMayCoverCastview", &s.m_bMaximizedPlotMayCoverCastview},
      {"CheckScanLength", &s.m_bCheckScanLength},
      {"CompareSerialNumbers", &s.m_bCompareSerialNumbers},
      {"ConfirmInstrumentConfigurationChange", &s.m_bConfirmInstrumentConfigurationChange},
      {"ConfirmProgramSetupChange", &s.m_nConfirmProgramSetupChange},
      {"ConfirmDisplaySetupChange", &s.m_bConfirmDisplaySetupChange},
      {"OverwriteOutputFileWarning", &s.m_bOverwriteOutputFileWarning},
      {"ArchiveData", &s.m_bArchiveData},
      {"DelayWrite", &s.m_bDelayWrite},
      {"EnablePumpControl", &s.m_bEnablePumpControl},
      {"NMEA_PC_SerialPort", &s.m_nNmeaPcSerialPort},
      {"NMEA_PC_BaudRate", &s.m_nNmeaPcBaudRate},
      {"ResetDeckUnitToState1", &s.m_bResetDeckUnitToState1},
      {"RemoteBottleFireCommandPort", &s.m_nRemoteBottleFireCommandPort},
      {"RemoteBottleFireStatusPort", &s.m_nRemoteBottleFireStatusPort},
      {"RemoteRawDataPort", &s.m_nRemoteRawDataPort},
      {"RemoteProcessedDataPort", &s.m_nRemoteProcessedDataPort},
  });
}

// Leaves *path alone unless the attribute was read, so the caller's default stays. The status goes
// back so that a caller can tell a path that was read from one that was not.
LONG ReadPath(TWLXML::CInputNode* node, const char* name, std::string* path) {
  // Room for 260 characters and the terminating zero, one character more than kMaxSetupPath.
  char text[261] = {};
  const LONG result = node->GetChildStringAttribute(name, text, sizeof text, "value");
  if (result == 0) *path = text;
  return result;
}

}  // namespace

// Nothing is copied when the records compare equal, so a field left out of operator== would be
// lost whenever it is the only difference. The three paths pass through Capped here; the defaulted
// copy constructor takes them as they are.
CProgramSetupData& CProgramSetupData::operator=(const CProgramSetupData& other) {
  if (this == &other || *this == other) return *this;
  m_strConfigurationFilePath = Capped(other.m_strConfigurationFilePath);
  m_strSetupFilePath = Capped(other.m_strSetupFilePath);
  m_strDataFilePath = Capped(other.m_strDataFilePath);
  m_bStatusWindowIsVisible = other.m_bStatusWindowIsVisible;
  m_nConfirmProgramSetupChange = other.m_nConfirmProgramSetupChange;
  m_bConfirmInstrumentConfigurationChange = other.m_bConfirmInstrumentConfigurationChange;
  m_bConfirmDisplaySetupChange = other.m_bConfirmDisplaySetupChange;
  m_bOverwriteOutputFileWarning = other.m_bOverwriteOutputFileWarning;
  m_bCheckScanLength = other.m_bCheckScanLength;
  m_bCompareSerialNumbers = other.m_bCompareSerialNumbers;
  m_bArchiveData = other.m_bArchiveData;
  m_bDelayWrite = other.m_bDelayWrite;
  m_instrumentPort = other.m_instrumentPort;
  m_bNmeaAppendToEveryScan = other.m_bNmeaAppendToEveryScan;
  m_bNmeaAddToNavFileOnCtrlF7 = other.m_bNmeaAddToNavFileOnCtrlF7;
  m_nTimeoutAtStartup = other.m_nTimeoutAtStartup;
  m_nTimeoutBetweenScans = other.m_nTimeoutBetweenScans;
  m_nAcqDataPort = other.m_nAcqDataPort;
  m_nAcqStatusPort = other.m_nAcqStatusPort;
  m_nAcqCommandPort = other.m_nAcqCommandPort;
  m_mainWindowPosition = other.m_mainWindowPosition;
  m_waterSampler = other.m_waterSampler;
  m_nRemoteBottleFireCommandPort = other.m_nRemoteBottleFireCommandPort;
  m_nRemoteBottleFireStatusPort = other.m_nRemoteBottleFireStatusPort;
  m_nRemoteRawDataPort = other.m_nRemoteRawDataPort;
  m_nRemoteProcessedDataPort = other.m_nRemoteProcessedDataPort;
  m_playback = other.m_playback;
  m_calcData = other.m_calcData;
  m_bEnablePumpControl = other.m_bEnablePumpControl;
  m_bMaximizedPlotMayCoverCastview = other.m_bMaximizedPlotMayCoverCastview;
  m_nNmeaPcSerialPort = other.m_nNmeaPcSerialPort;
  m_nNmeaPcBaudRate = other.m_nNmeaPcBaudRate;
  m_bResetDeckUnitToState1 = other.m_bResetDeckUnitToState1;
  m_headerForm = other.m_headerForm;
  return *this;
}

// Covers the same fields that operator= copies, and has to go on doing so. The setup file path
// counts too: two setups with the same options but read from different files are not equal.
bool CProgramSetupData::operator==(const CProgramSetupData& o) const {
  return m_strConfigurationFilePath == o.m_strConfigurationFilePath && m_strSetupFilePath == o.m_strSetupFilePath &&
         m_strDataFilePath == o.m_strDataFilePath && m_bStatusWindowIsVisible == o.m_bStatusWindowIsVisible &&
         m_nConfirmProgramSetupChange == o.m_nConfirmProgramSetupChange &&
         m_bConfirmInstrumentConfigurationChange == o.m_bConfirmInstrumentConfigurationChange &&
         m_bConfirmDisplaySetupChange == o.m_bConfirmDisplaySetupChange &&
         m_bOverwriteOutputFileWarning == o.m_bOverwriteOutputFileWarning &&
         m_bCheckScanLength == o.m_bCheckScanLength && m_bCompareSerialNumbers == o.m_bCompareSerialNumbers &&
         m_bArchiveData == o.m_bArchiveData && m_bDelayWrite == o.m_bDelayWrite &&
         m_instrumentPort == o.m_instrumentPort && m_bNmeaAppendToEveryScan == o.m_bNmeaAppendToEveryScan &&
         m_bNmeaAddToNavFileOnCtrlF7 == o.m_bNmeaAddToNavFileOnCtrlF7 &&
         m_nTimeoutAtStartup == o.m_nTimeoutAtStartup && m_nTimeoutBetweenScans == o.m_nTimeoutBetweenScans &&
         m_nAcqDataPort == o.m_nAcqDataPort && m_nAcqStatusPort == o.m_nAcqStatusPort &&
         m_nAcqCommandPort == o.m_nAcqCommandPort && SameRect(m_mainWindowPosition, o.m_mainWindowPosition) &&
         m_waterSampler == o.m_waterSampler &&
         m_nRemoteBottleFireCommandPort == o.m_nRemoteBottleFireCommandPort &&
         m_nRemoteBottleFireStatusPort == o.m_nRemoteBottleFireStatusPort &&
         m_nRemoteRawDataPort == o.m_nRemoteRawDataPort &&
         m_nRemoteProcessedDataPort == o.m_nRemoteProcessedDataPort && m_playback == o.m_playback &&
         m_calcData == o.m_calcData && m_bEnablePumpControl == o.m_bEnablePumpControl &&
         m_bMaximizedPlotMayCoverCastview == o.m_bMaximizedPlotMayCoverCastview &&
         m_nNmeaPcSerialPort == o.m_nNmeaPcSerialPort && m_nNmeaPcBaudRate == o.m_nNmeaPcBaudRate &&
         m_bResetDeckUnitToState1 == o.m_bResetDeckUnitToState1 && m_headerForm == o.m_headerForm;
}

// The setters apply the same limit as operator=, so a path set through them comes out of a later
// assignment unchanged.
void CProgramSetupData::SetConfigurationFilePath(const std::string& path) { m_strConfigurationFilePath = Capped(path); }
void CProgramSetupData::SetDataFilePath(const std::string& path) { m_strDataFilePath = Capped(path); }
void CProgramSetupData::SetSetupFilePath(const std::string& path) { m_strSetupFilePath = Capped(path); }

// A null position leaves the window's place as it was.
void CProgramSetupData::SetMainWindowPosition(const RECT* position) {
  if (position) m_mainWindowPosition = *position;
}

// A null node is refused before anything is reset. After that the result is 0 whatever the element
// lacks, so a caller cannot learn from it that a setting was missing.
LONG CProgramSetupData::ReadXML(TWLXML::CInputNode* node) {
  if (!node) return TWLXML::XML_E_FAIL;
  // A fresh start: only the path being opened stays.
  const std::string setupFilePath = m_strSetupFilePath;
  *this = CProgramSetupData();
  // The SetupFilePath element that WriteXML puts in the file is not read back here, so a setup
  // file that was moved or copied goes by the path it is opened from, not by the one it had when
  // written.
  m_strSetupFilePath = setupFilePath;
  // Keys that a file may lack and that do not take the new setup's default.
  m_nNmeaPcSerialPort = 0;

  for (auto& [name, field] : IntegerOptions(*this)) {
    int value = 0;
    // The value is read into a local and stored only on success, so a failed read cannot disturb
    // the default in the field.
    if (node->GetChildIntAttribute(name, &value, "value") == 0) *field = value;
  }
  node->ReadChildObject("InstrumentPortConfiguration", &m_instrumentPort);
  node->ReadChildObject("HeaderForm", &m_headerForm);
  node->ReadChildObject("ArchivedDataPlaybackSettings", &m_playback);
  // SetDefault has to come first; called after the read it would replace the values just taken
  // from the file.
  m_calcData.SetDefault();
  node->ReadChildObject("MiscellaneousCalcData", &m_calcData);
  // When this element is absent the path stays empty, as the reset above left it. WriteXML omits
  // the element for an empty path, so the two agree.
  ReadPath(node, "ConfigurationFilePath", &m_strConfigurationFilePath);
  // The mark of an empty path is no file name.
  if (ReadPath(node, "DataFilePath", &m_strDataFilePath) == 0 && m_strDataFilePath == kNoDataFileSelected)
    m_strDataFilePath.clear();
  node->ReadChildObject("WaterSamplerConfiguration", &m_waterSampler);
  node->GetChildIntAttribute("NMEAConfiguration", &m_bNmeaAppendToEveryScan, "AppendToEveryScan");
  node->GetChildIntAttribute("NMEAConfiguration", &m_bNmeaAddToNavFileOnCtrlF7, "AddToNavFileWhenCtrlF7IsPressed");
  node->GetChildIntAttribute("TimeoutParameters", &m_nTimeoutAtStartup, "SecondsAtStartup");
  node->GetChildIntAttribute("TimeoutParameters", &m_nTimeoutBetweenScans, "SecondsBetweenScans");
  node->GetChildIntAttribute("CastviewAcqCommunications", &m_nAcqDataPort, "DataPort");
  node->GetChildIntAttribute("CastviewAcqCommunications", &m_nAcqStatusPort, "StatusPort");
  node->GetChildIntAttribute("CastviewAcqCommunications", &m_nAcqCommandPort, "CommandPort");
  const int ports[3] = {m_nAcqDataPort, m_nAcqStatusPort, m_nAcqCommandPort};
  // The three ports have to be nonzero and all different; otherwise all three are replaced, not
  // just the offending one, since a single new number could collide with one that was kept. For
  // example 49170, 49170, 49164 fails on the first two being equal and becomes 49163, 49165,
  // 49164.
  if (ports[0] == 0 || ports[1] == 0 || ports[2] == 0 || ports[0] == ports[1] || ports[0] == ports[2] ||
      ports[1] == ports[2]) {
    m_nAcqDataPort = kDefaultAcqPorts[0];
    m_nAcqStatusPort = kDefaultAcqPorts[1];
    m_nAcqCommandPort = kDefaultAcqPorts[2];
  }
  RECT position{};
  // The chain stops at the first attribute that cannot be read and the partly filled local is
  // dropped, so the window's place is taken whole or stays at the zeros of the reset.
  if (node->GetChildIntAttribute("MainWindowPosition", &position.left, "left") == 0 &&
      node->GetChildIntAttribute("MainWindowPosition", &position.top, "top") == 0 &&
      node->GetChildIntAttribute("MainWindowPosition", &position.right, "right") == 0 &&
      node->GetChildIntAttribute("MainWindowPosition", &position.bottom, "bottom") == 0)
    m_mainWindowPosition = position;
  return 0;
}

// A failed element does not stop the writing of those after it, so a nonzero result can come with
// a partly filled node.
LONG CProgramSetupData::WriteXML(TWLXML::COutputNode* node) {
  if (!node) return TWLXML::XML_E_FAIL;
  LONG result = 0;
  // Keeps the first nonzero status and ignores later ones: 0, 5, 7 ends as 5. Because the call is
  // made before its status gets here, each element is attempted whatever went before.
  auto put = [&result](LONG status) {
    if (result == 0) result = status;
  };
  for (auto& [name, field] : IntegerOptions(*this)) put(node->PutChildWithIntAttribute(name, *field, "value"));
  put(node->WriteChildObject("InstrumentPortConfiguration", &m_instrumentPort));
  put(node->WriteChildObject("HeaderForm", &m_headerForm));
  put(node->WriteChildObject("ArchivedDataPlaybackSettings", &m_playback));
  put(node->WriteChildObject("MiscellaneousCalcData", &m_calcData));
  if (!m_strConfigurationFilePath.empty())
    put(node->PutChildWithStringAttribute("ConfigurationFilePath", m_strConfigurationFilePath.c_str(), "value"));
  // ReadXML turns this mark back into an empty path by comparing with the same constant; a change
  // to its text would make files written earlier read as having a data file of that name.
  put(node->PutChildWithStringAttribute(
      "DataFilePath", m_strDataFilePath.empty() ? kNoDataFileSelected : m_strDataFilePath.c_str(), "value"));
  put(node->WriteChildObject("WaterSamplerConfiguration", &m_waterSampler));
  // For elements that hold several integers as attributes of one child rather than a single
  // "value". The names have to match the GetChildIntAttribute calls in ReadXML, which are written
  // out separately and not tied to these by a shared table.
  auto attributes = [&](const char* element, std::initializer_list<std::pair<const char*, int>> values) {
    put(node->OpenChild(element, -1, "index"));
    for (const auto& [name, value] : values) put(node->PutIntAttribute(name, value));
    put(node->CloseChild());
  };
  attributes("NMEAConfiguration", {{"AppendToEveryScan", m_bNmeaAppendToEveryScan},
                                   {"AddToNavFileWhenCtrlF7IsPressed", m_bNmeaAddToNavFileOnCtrlF7}});
  attributes("TimeoutParameters",
             {{"SecondsAtStartup", m_nTimeoutAtStartup}, {"SecondsBetweenScans", m_nTimeoutBetweenScans}});
  attributes("CastviewAcqCommunications",
             {{"DataPort", m_nAcqDataPort}, {"StatusPort", m_nAcqStatusPort}, {"CommandPort", m_nAcqCommandPort}});
  attributes("MainWindowPosition",
             {{"left", static_cast<int>(m_mainWindowPosition.left)}, {"top", static_cast<int>(m_mainWindowPosition.top)},
              {"right", static_cast<int>(m_mainWindowPosition.right)},
              {"bottom", static_cast<int>(m_mainWindowPosition.bottom)}});
  put(node->PutChildWithStringAttribute("SetupFilePath", m_strSetupFilePath.c_str(), "value"));
  return result;
}

}  // namespace CV2004

namespace CV2004 {

namespace {

// Takes any nonzero flag as YES, so it also suits options read from a file with a value other than
// 1.
const char* YesNo(int flag) { return flag ? "YES" : "NO"; }

void Separator(FILE* stream) { std::fprintf(stream, "%s\n", std::string(45, '-').c_str()); }

}  // namespace

// Writes nothing for a null stream or for a section other than 0 and 1.
void CProgramSetupData::WriteReport(FILE* stream, CCTD* configuration, int section) const {
  if (!stream) return;
  if (section == 0) {
    Separator(stream);
    std::fprintf(stream, "Data Acquisition:\n");
    std::fprintf(stream, "   Archive data:                    %s\n", YesNo(m_bArchiveData));
    std::fprintf(stream, "   Delay archiving:                 %s\n", YesNo(m_bDelayWrite));
    std::fprintf(stream, "   Data archive:                    %s\n", m_strDataFilePath.c_str());
    std::fprintf(stream, "   Timeout (seconds) at startup:    %d\n", m_nTimeoutAtStartup);
    std::fprintf(stream, "   Timeout (seconds) between scans: %d\n", m_nTimeoutBetweenScans);
    Separator(stream);
    // The port block depends on the configuration: with a null one, or one whose computer
    // interface is not 0, both the block and its closing separator are left out, so no two
    // separators follow each other.
    if (configuration && configuration->GetComputerInterface() == 0) {
      std::fprintf(stream, "Instrument port configuration:\n");
      m_instrumentPort.WriteReport(stream);
      Separator(stream);
    }
    m_waterSampler.WriteReport(stream);
    Separator(stream);
    std::fprintf(stream, "Header information:\n");
    m_headerForm.WriteReport(stream);
    Separator(stream);
    std::fprintf(stream, "TCP/IP - port numbers:\n");
    std::fprintf(stream, "   Data acquisition:\n");
    std::fprintf(stream, "      Data port:            %d\n", m_nAcqDataPort);
    std::fprintf(stream, "      Status port:          %d\n", m_nAcqStatusPort);
    std::fprintf(stream, "      Command port:         %d\n", m_nAcqCommandPort);
    std::fprintf(stream, "   Remote bottle firing:\n");
    std::fprintf(stream, "      Command port:         %d\n", m_nRemoteBottleFireCommandPort);
    std::fprintf(stream, "      Status port:          %d\n", m_nRemoteBottleFireStatusPort);
    std::fprintf(stream, "   Remote data publishing: \n");
    std::fprintf(stream, "      Converted data port:  %d\n", m_nRemoteProcessedDataPort);
    std::fprintf(stream, "      Raw data port:        %d\n", m_nRemoteRawDataPort);
    Separator(stream);
    m_calcData.Report(stream);
    Separator(stream);
  } else if (section == 1) {
    const int confirm = m_nConfirmProgramSetupChange;
    const bool prompt = (confirm & kPromptToSaveSetupChanges) != 0;
    // The prompt bit outranks the save bit, so the report shows at most one YES of the two. A
    // value of 1 gives YES and NO, 2 gives NO and YES, 3 gives YES and NO, and 0 gives NO twice.
    const bool autoSave = !prompt && (confirm & kSaveSetupChangesOnExit) != 0;
    Separator(stream);
    std::fprintf(stream, "Options:\n");
    std::fprintf(stream, "   Prompt to save program setup changes: %s\n", YesNo(prompt));
    std::fprintf(stream, "   Automatically save program setup changes on exit: %s\n", YesNo(autoSave));
    std::fprintf(stream, "   Confirm instrument configuration change: %s\n", YesNo(m_bConfirmInstrumentConfigurationChange));
    std::fprintf(stream, "   Confirm display setup changes: %s\n", YesNo(m_bConfirmDisplaySetupChange));
    std::fprintf(stream, "   Confirm output file overwrite: %s\n", YesNo(m_bOverwriteOutputFileWarning));
    std::fprintf(stream, "   Check scan length: %s\n", YesNo(m_bCheckScanLength));
    std::fprintf(stream, "   Compare serial numbers: %s\n", YesNo(m_bCompareSerialNumbers));
    std::fprintf(stream, "   Maximized plot may cover Castview: %s\n", YesNo(m_bMaximizedPlotMayCoverCastview));
  }
}

}  // namespace CV2004
