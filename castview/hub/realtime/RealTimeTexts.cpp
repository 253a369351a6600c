/*
 * Turns the acquisition program's status numbers into string-table ids, and those ids into text.
 * StatusTextId covers the statuses that end a cast and ProgressTextId those of its start; both
 * give 0 for a status they don't know, which RealTimeText turns into an empty string. RealTimeText
 * registers the table itself before it loads from it, so callers need no set-up call. The serial
 * port failure is the exception to the table: its text is put together from the current
 * configuration and program setup.
 */
#include "castview/hub/realtime/RealTimeTexts.h"

#include <cstdio>

#include "castview/hub/ClientManager.h"
#include "castview/hub/ProgramSetupManager.h"
#include "platform/config/CTD.h"
#include "platform/config/ConfigCTD.h"

namespace CV2004 {

void RegisterRealTimeTexts() {
  // The initializer of a function-local static runs once, even when several threads arrive
  // together, so the table is added a single time and later calls cost almost nothing.
  static const bool registered = [] {
    tw::mfc::AddStringResources({
        {129, "Failed to create pipes for communication with CastviewAcq."},
        {130, "Failed to establish communication with CastviewAcq via pipes."},
        {61284, "\r\nLaunching CastviewAcq.exe..."},
        {61285, "\r\nInitializing the water sampler..."},
        {61286, "\r\nInitializing NMEA..."},
        {61287, "\r\nWaiting for data from the TWL 264plus CTD.."},
        {61290, "\r\nData acquisition is canceled -- failed to initialize NMEA."},
        {61291, "\r\nData acquisition is canceled -- failed to initialize the water sampler."},
        {61293, "\r\nData acquisition is canceled - timed out."},
        {61295, "\r\nData acquisition has been canceled at user's request."},
        {61296, "\r\nWaiting for data from the TWL 87 Thermosalinograph..."},
        {61297, "\r\nWaiting for data from the TWL 89 Darter..."},
        {61298, "\r\nWaiting for data from the TWL 66 Oxbow..."},
        {61299, "\r\nWaiting for data from the TWL 66plus Oxbow..."},
        {61300, "\r\nPlease turn on the TWL 69\r\nusing the magnetic switch."},
        {61301, "Waiting for data from TWL 69plus (turn on using\r\nmagnetic switch, applying external power, or\r\n"
                "starting logging in Portalk as applicable)."},
        {61302, "\r\nWaiting for data from the TWL 71 Thermosalinograph..."},
        {61303, "\r\nPlease turn on the TWL 72\r\nusing the magnetic switch."},
        {61304, "Data acquisition has stopped."},
        {61305, "Error creating the data file."},
        {61306, "Error opening the instrument configuration file."},
        {61307, "Error opening the ascii program setup (.PSA) file."},
        {61310, "Error: temperature coefficient TA0 is zero."},
        {61311, "Instrument is not supported."},
        {61313, "CastviewAcq.exe has shut down."},
        {61314, "\r\nEstablishing communication with the instrument."},
        {61321, "Failed to initialize the .bl file."},
        {61322, "The system is low on memory."},
        {61330, "Failed to launch CastviewAcq.exe.  Real-time data acquisition is canceled."},
        {61337, "Failed to write the data to the archive."},
        {61338, "Waiting for data from TWL 69plus V2 (turn on using\r\nmagnetic switch, applying external power, or\r\n"
                "starting logging in Portalk as applicable)."},
        {61339, "\r\nWaiting for data from the TWL 66plus V2 Oxbow..."},
        {61340, "\r\nWaiting for data from the TWL 71 V2 Thermosalinograph..."},
        {61341, "\r\nData acquisition is canceled -- failed to initialize SPAR."},
        {61342, "\r\nInitializing SPAR..."},
        {61343, "\r\nData acquisition is canceled -- invalid custom configuration."},
        {61344, "\r\nData acquisition is cancelled -- failed to initialize water sampling or 264 pump control."},
        {61345, "\r\nData acquisition is cancelled -- failed to initialize NMEA.  Please remove NMEA time from your "
                "instrument configuration file, or configure your NMEA device to send $GPRMC sentences."},
        {61346, "Data acquisition is cancelled -- failed to initalize NMEA.  Please remove NMEA depth from your "
                "instrument configuration file, or configure your NMEA device to send $GPDBT or $GPDPT sentences."},
        {61347, "\r\nPlease turn on the TWL 72plus\r\nusing the magnetic switch."},
    });
    return true;
  }();
  (void)registered;
}

namespace {

// Null when there is no configuration holder, and the holder's own answer otherwise; callers have
// to test it.
CCTD* CurrentConfiguration() {
  CConfigCTD* holder = GetConfigCTD();
  return holder ? holder->GetCTD() : nullptr;
}

}  // namespace

UINT StatusTextId(int statusId) {
  switch (statusId) {
    case 3: return 61304;
    case 13: return 61313;
    case 14: return 61305;
    case 15: return 61306;
    case 16: return 61307;
    // This id has no entry in the table above; RealTimeText composes its text.
    case 18: return 61309;
    case 19: {
      CClientManager* hub = GetClientManager();
      CProgramSetupManager* manager = GetProgramSetupManager();
      // The setup is read at the time of the call. With CTD id 8 and pump control on, the status
      // gives 61344, which names water sampling or pump control; a missing hub or manager, another
      // id or no pump control gives 61291, the water sampler alone.
      const bool pump = hub && hub->GetSelectedCTDID() == 8 && manager &&
                        manager->GetCurrentSetup().m_bEnablePumpControl;
      return pump ? 61344 : 61291;
    }
    case 20: return 61290;
    case 21: return 61310;
    case 22: return 61311;
    case 37: return 61337;
    case 40: return 61341;
    case 42: return 61343;
    case 43: return 61345;
    case 44: return 61346;
    default: return 0;
  }
}

std::string RealTimeText(UINT textId) {
  if (textId == 0) return std::string();
  RegisterRealTimeTexts();
  // Handled before the table lookup, which would find nothing for this id.
  if (textId == IDS_SERIAL_PORT_FAILED) {
    const CCTD* configuration = CurrentConfiguration();
    // Interface 1 is reported as GPIB, with no port number. Any other value, or no configuration
    // at all, falls through to the serial port text.
    if (configuration && configuration->GetComputerInterface() == 1)
      return "Data Acquisition is canceled - failed to initialize GPIB.";
    CProgramSetupManager* manager = GetProgramSetupManager();
    // The setup counts ports from zero and the text from one: a stored 3 is shown as COM4. Without
    // a setup manager the text says COM1.
    const int port = manager ? manager->GetCurrentSetup().m_instrumentPort.m_nPort + 1 : 1;
    // The fixed words and the longest possible int come to under 90 characters, so the text is not
    // cut short.
    char text[128];
    std::snprintf(text, sizeof text, "Data Acquisition is canceled - failed to initialize CTD Serial Port, COM%d.", port);
    return text;
  }
  CString text;
  // An id that is not in the string table gives an empty text, not an error.
  return text.LoadString(textId) ? std::string(static_cast<const char*>(text)) : std::string();
}

// The instrument type matters only for status 33, the wait for data, because some instruments must
// be switched on by hand: type 5 gives 61303, which asks for the magnetic switch, while type 4
// gives 61302, a plain waiting text.
UINT ProgressTextId(int statusId, int instrumentType) {
  switch (statusId) {
    // The ids do not follow the order of the statuses: 31 is NMEA with 61286, and 32 is the water
    // sampler with 61285.
    case 31: return 61286;
    case 32: return 61285;
    case 34: return 61314;
    case 39: return 61342;
    case 33:
      switch (instrumentType) {
        case 0: return 61298;
        case 1: return 61299;
        case 2: return 61300;
        case 3: return 61301;
        case 4: return 61302;
        case 5: return 61303;
        case 6: return 61296;
        case 7: return 61297;
        case 8: return 61287;
        case 10: return 61339;
        case 11: return 61338;
        case 12: return 61340;
        case 15: return 61347;
        // Types 9, 13 and 14 end here along with unknown ones, as they have no waiting text.
        default: return 0;
      }
    default: return 0;
  }
}

}  // namespace CV2004
