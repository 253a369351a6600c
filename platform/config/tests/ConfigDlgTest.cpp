// The configuration library's dialogs through the headless driver: the
// configuration dialog (settings, sensors, coefficients, Save, Save As, the
// question about unsaved changes, refused entries), the instrument pick and
// the file dialog of SelectConFile.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "platform/config/ConfigDlg.h"
#include "platform/config/PickInstrumentDlg.h"
#include "platform/config/tests/TestConfigs.h"
#include "platform/mfc/TestDriver.h"
#include "platform/os/Files.h"
#include "platform/testing/Sandbox.h"

using namespace Config2004;
using D = tw::mfc::TestDriver;
using tw::testing::ReadFile;
using tw::testing::WriteFile;

namespace {

// Shows the configuration dialog (it reports being shown) and tells whether
// the configuration in memory changed.
int ShownAndChanged(CConfigCTD& holder, int confirm = 1) {
  // The copy is taken before the dialog runs because the dialog edits the configuration the holder
  // already has; with only the holder's pointer there would be no earlier state to compare with.
  // An empty holder gives a null copy.
  std::unique_ptr<CCTD> before(holder.GetCTD() != nullptr ? holder.GetCTD()->Clone() : nullptr);
  // The return value tells only that a dialog was shown: 1 is expected after Cancel too. Whether
  // anything changed has to come from the comparison below.
  EXPECT_EQ(holder.DispSelectedConFile(nullptr, confirm), before ? 1 : 0);
  return before != nullptr && !CTD_ObjectsEqual(before.get(), holder.GetCTD()) ? 1 : 0;
}

// The control of a field, as the dialogs number them: the n-th field visited.
class CKeyFinder : public CFieldVisitor {
 public:
  // The key is compared by its whole text, and m_id stays -1 when no visited field has it.
  explicit CKeyFinder(std::string key) : m_key(std::move(key)) {}
  void Int(const char* key, const char*, int&, int, int) override { See(key); }
  void Real(const char* key, const char*, double&, double, double) override { See(key); }
  void Text(const char* key, const char*, std::string&) override { See(key); }
  int m_id = -1;

 private:
  void See(const char* key) {
    // Ids go up in steps of two from IDC_CONFIG_FIELDS, so the first field visited has offset 0
    // and the third offset 4. The test for a negative m_id keeps the first match if a key comes
    // twice.
    if (m_key == key && m_id < 0) m_id = static_cast<int>(IDC_CONFIG_FIELDS) + 2 * m_n;
    // Each visited field counts, whatever its kind and whether or not it matched; skipping one
    // would shift the ids of those after it.
    ++m_n;
  }
  std::string m_key;
  int m_n = 0;
};

// The id depends on the order in which this configuration visits its fields, so it should be taken
// from a configuration of the type the dialog shows.
int SettingId(CCTD& c, const char* key) {
  CKeyFinder finder(key);
  c.Fields(finder);
  return finder.m_id;
}

// Numbering starts afresh for each sensor, so the same key can have different ids in two sensor
// classes. That is why the tests look up SerialNumber separately for each sensor they edit.
int SensorFieldId(CSensor& s, const char* key) {
  CKeyFinder finder(key);
  s.Fields(finder);
  return finder.m_id;
}

// Reads the file without going through a holder, so a test compares what is really on disk and not
// what a holder remembers. The reader's reason goes into the failure message.
std::unique_ptr<CCTD> Load(const std::string& path) {
  std::string why;
  std::unique_ptr<CCTD> c = CCTDImportExport::ReadConFile(path.c_str(), why);
  EXPECT_TRUE(c) << path << ": " << why;
  return c;
}

// The tests first queue their answers and dialog handlers with the driver and then make the call
// that opens the dialog. The handlers run during that call, so whatever they capture by reference
// must live until it returns.
class ConfigDialogs : public ::testing::Test {
 protected:
  // Whatever the driver reports as unexpected fails the test, so the queued answers also state
  // which dialogs and boxes may appear.
  void SetUp() override { driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; }; }
  // GoogleTest calls this before the fixture's members are destroyed, so the driver and the holder
  // still exist while the windows go.
  void TearDown() override { tw::mfc::DestroyThreadWindows(); }

  // A TWL 69 with values in every sensor, written to `path` and loaded.
  void LoadCast(const std::string& path) {
    std::unique_ptr<CCTD> c = configtest::FullConfiguration(CTD_69);
    // One external voltage gives the five channels the tests count on: temperature, conductivity,
    // pressure, one voltage and surface PAR. Row and sensor indexes such as 3 for the user
    // polynomial rest on this.
    ASSERT_TRUE(c->SetNumVoltAdd(1));
    ASSERT_TRUE(WriteConFile(c.get(), path.c_str()));
    // The holder reads the file back instead of being given the object, so its configuration and
    // its path belong together as after a user's choice.
    ASSERT_TRUE(holder.SelectConFile(path.c_str()));
    bytes = ReadFile(path);
  }

  // Declared before the holder and therefore destroyed after it.
  tw::mfc::TestDriver driver;
  CConfigCTD holder;
  std::string bytes;  // the file as loaded
};

TEST_F(ConfigDialogs, CoefficientEditedAndSavedRoundTrips) {
  // The same steps run for both file formats, with one holder serving both rounds.
  for (const char* path : {"cast.xmlcon", "cast.con"}) {
    SCOPED_TRACE(path);
    LoadCast(path);
    CCTD* shown = holder.GetCTD();
    CTemperatureSensor* t = static_cast<CTemperatureSensor*>(shown->GetSensor(0));
    const int g = SensorFieldId(*t, "G"), serial = SensorFieldId(*t, "SerialNumber");
    // Copied now, since t points into the live configuration, which the dialog will change.
    const double oldG = t->G;
    driver.OnDialog(path, [&](HWND dlg) {
      EXPECT_EQ(D::Text(dlg, IDC_CONFIG_INSTRUMENT), "Instrument: TWL 69 Oxbow CTD");
      const std::vector<std::string> rows = D::Items(dlg, IDC_CONFIG_SENSORS);
      ASSERT_EQ(rows.size(), 5u);  // T, C, P, one voltage, surface PAR
      EXPECT_EQ(rows[0], "1\tFrequency 0\tTemperature\t" + std::string(t->GetSerialNum()));
      // Eleven characters are the digit, a tab, the eight letters of Pressure and a tab, so the
      // kind of pressure sensor after them is left open.
      EXPECT_EQ(rows[2].substr(0, 11), "3\tPressure\t");
      EXPECT_EQ(rows[3].rfind("4\tA/D voltage\tUser Polynomial\t", 0), 0u) << rows[3];
      EXPECT_EQ(D::Text(dlg, SettingId(*shown, "HalfSecondIntervals")), "240");
      EXPECT_FALSE(D::IsEnabled(dlg, IDC_CONFIG_SENSOR_TYPE)) << "temperature stays temperature";
      EXPECT_EQ(D::Items(dlg, IDC_CONFIG_SENSOR_TYPE), std::vector<std::string>{"Temperature"});
      EXPECT_EQ(D::Selection(dlg, IDC_CONFIG_SENSOR_TYPE), 0);

      // Queued from inside the outer dialog's handler, and before the click that opens the inner
      // dialog; queued after that click it would come too late.
      driver.OnDialog("Temperature Coefficients", [&](HWND sensor) {
        EXPECT_EQ(D::Text(sensor, IDC_SENSOR_CHANNEL), "Channel 1: Frequency 0");
        EXPECT_EQ(D::Text(sensor, g), FormatReal(oldG));
        // The blanks around the number must be accepted and dropped: the value is later compared
        // exactly with 4.3512e-3.
        EXPECT_TRUE(driver.SetText(sensor, g, " 4.3512e-3 "));
        EXPECT_TRUE(driver.SetText(sensor, serial, "T-5001"));
        EXPECT_TRUE(driver.Click(sensor, IDOK));
      });
      EXPECT_TRUE(driver.Click(dlg, IDC_CONFIG_COEFFICIENTS));
      // OK in the sensor dialog reaches the outer dialog's list at once, while the file still
      // waits for Save.
      EXPECT_EQ(D::Items(dlg, IDC_CONFIG_SENSORS)[0], "1\tFrequency 0\tTemperature\tT-5001");
      EXPECT_EQ(ReadFile(path), bytes) << "nothing written before Save";
      EXPECT_TRUE(driver.Click(dlg, IDC_CONFIG_SAVE));
      EXPECT_TRUE(driver.Click(dlg, IDOK));  // saved: no question
    });
    EXPECT_EQ(ShownAndChanged(holder), 1);
    // The edit must go into the existing object. A replacement would leave shown, and the pointers
    // of other callers, dangling.
    ASSERT_EQ(holder.GetCTD(), shown) << "callers keep their pointer to the configuration";
    EXPECT_EQ(static_cast<CTemperatureSensor*>(shown->GetSensor(0))->G, 4.3512e-3);
    EXPECT_STREQ(shown->GetSensor(0)->GetSerialNum(), "T-5001");
    EXPECT_TRUE(CTD_ObjectsEqual(Load(path).get(), shown));
    EXPECT_STREQ(holder.GetConFilePath(), path);
    // Saving does not clear the flag: it tells the caller that the configuration changed while the
    // dialog was open, not that it still has to be written.
    EXPECT_TRUE(holder.GetModifyFlag());
    EXPECT_TRUE(driver.Boxes().empty());
    // Both rounds share the holder, so the flag is reset to keep the first round from satisfying
    // the second round's check.
    holder.SetModifyFlag(0);
  }
}

TEST_F(ConfigDialogs, CancelLeavesMemoryAndFileAlone) {
  LoadCast("cast.xmlcon");
  // A copy of the test's own, so that the final comparison does not depend on the one inside
  // ShownAndChanged.
  const std::unique_ptr<CCTD> before(holder.GetCTD()->Clone());
  CCTD& c = *holder.GetCTD();
  driver.OnDialog("cast.xmlcon", [&](HWND dlg) {
    // The channels follow a setting as soon as the user leaves it.
    EXPECT_TRUE(driver.SetText(dlg, SettingId(c, "NumVoltAdd"), "3", IDC_CONFIG_SENSORS));
    // Going from one voltage to three adds two rows to the five.
    ASSERT_EQ(D::Items(dlg, IDC_CONFIG_SENSORS).size(), 7u);
    // The rows are now T, C, P, voltages 0 to 2 and surface PAR, so index 5 is the third voltage,
    // numbered from 0. The 16 characters end with the tab after its name.
    EXPECT_EQ(D::Items(dlg, IDC_CONFIG_SENSORS)[5].substr(0, 16), "6\tA/D voltage 2\t");
    // A voltage channel takes another sensor.
    EXPECT_TRUE(driver.SelectList(dlg, IDC_CONFIG_SENSORS, {5}));
    EXPECT_TRUE(D::IsEnabled(dlg, IDC_CONFIG_SENSOR_TYPE));
    // A channel that has just been added starts with the Free sensor.
    EXPECT_EQ(D::Items(dlg, IDC_CONFIG_SENSOR_TYPE)[D::Selection(dlg, IDC_CONFIG_SENSOR_TYPE)], "Free");
    EXPECT_TRUE(driver.SelectCombo(dlg, IDC_CONFIG_SENSOR_TYPE, "Transmissometer"));
    // The row ends in a tab because the new sensor has no serial number yet.
    EXPECT_EQ(D::Items(dlg, IDC_CONFIG_SENSORS)[5], "6\tA/D voltage 2\tTransmissometer\t");
    EXPECT_TRUE(driver.Check(dlg, SettingId(c, "SPAR_Added"), BST_UNCHECKED));
    EXPECT_EQ(D::Items(dlg, IDC_CONFIG_SENSORS).size(), 6u);
    EXPECT_TRUE(driver.Click(dlg, IDCANCEL));
  });
  EXPECT_EQ(ShownAndChanged(holder), 0);
  EXPECT_TRUE(CTD_ObjectsEqual(holder.GetCTD(), before.get()));
  EXPECT_EQ(ReadFile("cast.xmlcon"), bytes);
  EXPECT_FALSE(holder.GetModifyFlag());
  EXPECT_TRUE(driver.Boxes().empty()) << "Cancel asks nothing";

  CConfigCTD empty;
  EXPECT_EQ(empty.DispSelectedConFile(), 0) << "nothing loaded, nothing shown";
  // Still the one dialog from above: the empty holder opened none.
  EXPECT_EQ(driver.Dialogs().size(), 1u);
}

TEST_F(ConfigDialogs, WrongEntriesAreRefusedAndTheDialogStays) {
  LoadCast("cast.xmlcon");
  CCTD& c = *holder.GetCTD();
  const int volts = SettingId(c, "NumVoltAdd"), half = SettingId(c, "HalfSecondIntervals");
  struct Case {
    int id;
    const char* text;
    const char* message;
  } const settings[] = {
      {volts, "9", "External voltage channels must lie between 0 and 4."},
      {volts, "two", "External voltage channels: \"two\" is not a whole number."},
      {half, "1.5", "0.5 second intervals: \"1.5\" is not a whole number."},
      {half, "", "0.5 second intervals: \"\" is not a whole number."},
  };
  for (const Case& k : settings) {
    SCOPED_TRACE(k.text);
    driver.AnswerBox("Invalid Entry", k.message, IDOK);
    driver.OnDialog("cast.xmlcon", [&](HWND dlg) {
      EXPECT_TRUE(driver.SetText(dlg, k.id, k.text));
      EXPECT_TRUE(driver.Click(dlg, IDOK));
      // The refusal must come before the dialog closes, and the handler then has to end the dialog
      // itself with Cancel, or the call that shows it would not return.
      EXPECT_TRUE(IsWindowVisible(dlg)) << "a refused entry keeps the dialog";
      EXPECT_EQ(D::Text(dlg, k.id), k.text) << "and what the user typed";
      EXPECT_TRUE(driver.Click(dlg, IDCANCEL));
    });
    EXPECT_EQ(ShownAndChanged(holder), 0);
  }

  const int serial = SensorFieldId(*c.GetSensor(3), "SerialNumber");  // the user polynomial's
  // Looks the sensor up again on each call, so the check after the loop reads whatever object the
  // configuration holds by then.
  auto conductivity = [&] { return static_cast<CConductivitySensor*>(holder.GetCTD()->GetSensor(1)); };
  const int pcor = SensorFieldId(*conductivity(), "PCOR"), cserial = SensorFieldId(*conductivity(), "SerialNumber");
  const std::string oldPcor = FormatReal(conductivity()->PCOR);
  struct Coefficient {
    const char* text;
    const char* message;
  } const coefficients[] = {
      {"1.2.3", "PCOR: \"1.2.3\" is not a number."},
      {"nan", "PCOR: \"nan\" is not a number."},
      {"1e999", "PCOR: \"1e999\" is not a number."},
  };
  for (const Coefficient& k : coefficients) {
    SCOPED_TRACE(k.text);
    driver.AnswerBox("Invalid Entry", k.message, IDOK);
    driver.OnDialog("cast.xmlcon", [&](HWND dlg) {
      EXPECT_TRUE(driver.SelectList(dlg, IDC_CONFIG_SENSORS, {1}));
      driver.OnDialog("Conductivity Coefficients", [&](HWND sensor) {
        // A valid edit goes in ahead of the bad coefficient. If fields were taken one by one until
        // the first error, this serial number would stay behind and the configuration would count
        // as changed.
        EXPECT_TRUE(driver.SetText(sensor, cserial, "changed first"));
        EXPECT_TRUE(driver.SetText(sensor, pcor, k.text));
        EXPECT_TRUE(driver.Click(sensor, IDOK));
        EXPECT_TRUE(IsWindowVisible(sensor));
        EXPECT_TRUE(driver.Click(sensor, IDCANCEL));
      });
      // Double-clicking the row opens the same dialog as the coefficients button, which the other
      // tests use.
      EXPECT_TRUE(driver.DoubleClick(dlg, IDC_CONFIG_SENSORS));
      // With confirmation on, OK would ask about any change; no such question is queued, so a
      // partly taken edit would show up here as well.
      EXPECT_TRUE(driver.Click(dlg, IDOK));
    });
    EXPECT_EQ(ShownAndChanged(holder), 0) << "the refused sensor edit was not taken, not even in part";
  }
  EXPECT_EQ(FormatReal(conductivity()->PCOR), oldPcor);

  // Texts longer than a configuration keeps are refused too.
  driver.AnswerBox("Invalid Entry", "Serial number may hold at most 40 characters and no control characters.", IDOK);
  driver.OnDialog("cast.xmlcon", [&](HWND dlg) {
    EXPECT_TRUE(driver.SelectList(dlg, IDC_CONFIG_SENSORS, {3}));
    driver.OnDialog("User Polynomial Coefficients", [&](HWND sensor) {
      // One character over the limit of 40.
      EXPECT_TRUE(driver.SetText(sensor, serial, std::string(41, 'x')));
      EXPECT_TRUE(driver.Click(sensor, IDOK));
      EXPECT_TRUE(driver.Click(sensor, IDCANCEL));
    });
    EXPECT_TRUE(driver.Click(dlg, IDC_CONFIG_COEFFICIENTS));
    EXPECT_TRUE(driver.Click(dlg, IDCANCEL));
  });
  EXPECT_EQ(ShownAndChanged(holder), 0);
  EXPECT_EQ(ReadFile("cast.xmlcon"), bytes);
}

// The cases run in turn on one holder, and each types a new value so that there is always a change
// to ask about. No keeps the edit in memory and leaves the file alone, Yes also writes it, and
// Cancel returns to the dialog.
TEST_F(ConfigDialogs, UnsavedChangesAskWhenConfirmationIsOn) {
  LoadCast("cast.con");
  CCTD& c = *holder.GetCTD();
  const int half = SettingId(c, "HalfSecondIntervals");
  const char* question = "Do you want to save the changes to cast.con?";
  struct Case {
    int confirm;
    int answer;  // 0: no question
    int result;
    bool saved;
    const char* value;
  } const cases[] = {
      {1, IDCANCEL, 0, false, "7"},  // back to the dialog, then Cancel
      {1, IDNO, 1, false, "8"},
      {0, 0, 1, false, "9"},
      {1, IDYES, 1, true, "10"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.value);
    // Read anew for each case, as the reference for those that must not write.
    const std::string onDisk = ReadFile("cast.con");
    if (k.answer) driver.AnswerBox("Instrument Configuration Changed", question, k.answer);
    driver.OnDialog("cast.con", [&](HWND dlg) {
      EXPECT_TRUE(driver.SetText(dlg, half, k.value));
      EXPECT_TRUE(driver.Click(dlg, IDOK));
      if (k.answer == IDCANCEL) {
        EXPECT_TRUE(IsWindowVisible(dlg));
        EXPECT_TRUE(driver.Click(dlg, IDCANCEL));
      }
    });
    // The driver's list of boxes keeps growing over the cases, so only the increase tells whether
    // this one asked.
    const std::size_t boxes = driver.Boxes().size();
    EXPECT_EQ(ShownAndChanged(holder, k.confirm), k.result);
    EXPECT_EQ(driver.Boxes().size(), boxes + (k.answer ? 1 : 0));
    if (k.result) {
      // The setting counts half seconds: 8 gives an interval of 4 seconds.
      EXPECT_EQ(c.GetScanInterval(), 0.5 * std::atoi(k.value));
    }
    if (k.saved) {
      EXPECT_TRUE(CTD_ObjectsEqual(Load("cast.con").get(), &c));
    } else {
      EXPECT_EQ(ReadFile("cast.con"), onDisk);
    }
  }
}

// The dialog's caption shows the file name without its folder, or the instrument's name while
// there is no file.
std::string Caption(HWND window) {
  char text[256] = {};
  ::GetWindowText(window, text, sizeof text);
  return text;
}

TEST_F(ConfigDialogs, SaveAsWritesTheNewFileAndTheHolderFollows) {
  LoadCast("cast.xmlcon");
  std::filesystem::create_directory("copies");
  WriteFile("notes.con", "not a configuration\r\n");
  // The first Save As uses this name, is asked about replacing the file, and fails even though the
  // answer is Yes. The second takes the next queued name.
  driver.AnswerFileDialog("notes.con");
  driver.AnswerBox("Save Instrument Configuration As", "notes.con already exists.\nDo you want to replace it?", IDYES);
  driver.AnswerBox("Cannot Save Instrument Configuration", "notes.con could not be saved.*", IDOK);
  driver.AnswerFileDialog("copies/deep");  // the dialog adds the extension
  driver.OnDialog("cast.xmlcon", [&](HWND dlg) {
    EXPECT_TRUE(driver.Click(dlg, IDC_CONFIG_SAVE_AS));
    EXPECT_EQ(Caption(dlg), "cast.xmlcon") << "a failed save changes nothing";
    EXPECT_TRUE(driver.Click(dlg, IDC_CONFIG_SAVE_AS));
    EXPECT_EQ(Caption(dlg), "deep.xmlcon");
    EXPECT_TRUE(driver.Click(dlg, IDCANCEL));
  });
  EXPECT_EQ(ShownAndChanged(holder), 0) << "memory holds what it held";
  ASSERT_EQ(driver.FileRequests().size(), 2u);
  // The second request is examined because it still has to propose cast.xmlcon, which shows that
  // the failed attempt did not change the current file.
  const tw::mfc::FileDialogRequest& request = driver.FileRequests()[1];
  EXPECT_FALSE(request.open);
  EXPECT_EQ(request.title, "Save Instrument Configuration As");
  EXPECT_EQ(request.filter, kConFileSaveFilter);
  EXPECT_EQ(request.fileName, "cast.xmlcon");
  EXPECT_EQ(request.defaultExtension, "xmlcon");
  EXPECT_EQ(ReadFile("notes.con"), "not a configuration\r\n");
  EXPECT_EQ(ReadFile("cast.xmlcon"), bytes);
  EXPECT_EQ(ReadFile("copies/deep.xmlcon"), bytes) << "the same configuration, the same bytes";
  // The path follows the save although the dialog ended with Cancel, which gives up edits but not
  // a file already written.
  EXPECT_STREQ(holder.GetConFilePath(), "copies/deep.xmlcon");
  EXPECT_STREQ(holder.GetTypeFilePath(CTD_69), "copies/deep.xmlcon");

  // A configuration of no file yet: Save asks for one.
  CConfigCTD fresh;
  // With no path set, the dialog is titled with the instrument's name and Save has to ask for a
  // file.
  fresh.SetCTD(CreateCTDObject(CTD_72));
  driver.AnswerFileDialog("new.con");
  driver.OnDialog("TWL 72 Stowlog CTD", [&](HWND dlg) {
    EXPECT_TRUE(driver.Click(dlg, IDC_CONFIG_SAVE));
    EXPECT_EQ(Caption(dlg), "new.con");
    EXPECT_TRUE(driver.Click(dlg, IDOK));
  });
  EXPECT_EQ(ShownAndChanged(fresh), 0);
  EXPECT_EQ(Load("new.con")->GetCTD_ID(), CTD_72);
  EXPECT_STREQ(fresh.GetConFilePath(), "new.con");
}

TEST_F(ConfigDialogs, TypeDialogsEditTheRememberedFileOrANewOne) {
  LoadCast("cast.xmlcon");
  const std::unique_ptr<CCTD> loaded(holder.GetCTD()->Clone());
  CCTD& c = *holder.GetCTD();
  const int half = SettingId(c, "HalfSecondIntervals");

  // A new file of a type: nothing remembered, a default configuration.
  CConfigCTD copy = holder;
  copy.SetTypeFilePath(CTD_69, "");
  driver.OnDialog("TWL 69 Oxbow CTD", [&](HWND dlg) { EXPECT_TRUE(driver.Click(dlg, IDCANCEL)); });
  // Unlike DispSelectedConFile, the type dialogs return 0 after Cancel and 1 after OK.
  EXPECT_EQ(Disp69OxbowConDlg(&copy), 0);
  EXPECT_STREQ(copy.GetTypeFilePath(CTD_69), "");
  // Without a file the question names the instrument, and Yes leads on to the file dialog.
  driver.AnswerBox("Instrument Configuration Changed", "Do you want to save the changes to TWL 69 Oxbow CTD?", IDYES);
  driver.AnswerFileDialog("new69.con");
  driver.OnDialog("TWL 69 Oxbow CTD", [&](HWND dlg) {
    EXPECT_EQ(D::Text(dlg, half), "2") << "the default";
    // Six half seconds, read back from the saved file as 3.0 seconds.
    EXPECT_TRUE(driver.SetText(dlg, half, "6"));
    EXPECT_TRUE(driver.Click(dlg, IDOK));
  });
  EXPECT_EQ(Disp69OxbowConDlg(&copy), 1);
  EXPECT_STREQ(copy.GetTypeFilePath(CTD_69), "new69.con");
  EXPECT_EQ(Load("new69.con")->GetScanInterval(), 3.0);
  EXPECT_TRUE(CTD_ObjectsEqual(copy.GetCTD(), loaded.get())) << "the loaded configuration is another";
  EXPECT_STREQ(copy.GetConFilePath(), "cast.xmlcon");

  // The remembered file of the type is edited in place; another type's file is not taken.
  driver.OnDialog("cast.xmlcon", [&](HWND dlg) {
    EXPECT_TRUE(driver.SetText(dlg, half, "12"));
    EXPECT_TRUE(driver.Click(dlg, IDC_CONFIG_SAVE));
    EXPECT_TRUE(driver.Click(dlg, IDOK));
  });
  EXPECT_EQ(holder.Disp69OxbowConDlg(), 1);
  EXPECT_EQ(Load("cast.xmlcon")->GetScanInterval(), 6.0);
  EXPECT_TRUE(CTD_ObjectsEqual(holder.GetCTD(), loaded.get())) << "the caller loads the saved file itself";
  // The remembered file holds a TWL 69, so the TWL 72 dialog opens with a new configuration
  // instead. Nothing is edited, so OK asks nothing and the remembered path stays.
  holder.SetTypeFilePath(CTD_72, "cast.xmlcon");
  driver.OnDialog("TWL 72 Stowlog CTD", [&](HWND dlg) { EXPECT_TRUE(driver.Click(dlg, IDOK)); });
  EXPECT_EQ(holder.Disp72StowlogConDlg(), 1);
  EXPECT_STREQ(holder.GetTypeFilePath(CTD_72), "cast.xmlcon");
  // Types run from 0 to 15, so 16 is the first number outside them and opens no dialog.
  EXPECT_EQ(holder.DispConDlg(16), 0);
}

// Every control of a dialog lies inside it and none covers another (a
// group box only frames the controls inside it; a combo box counts closed).
void ExpectTidyLayout(HWND dialog) {
  RECT client{};
  ::GetClientRect(dialog, &client);
  std::vector<std::pair<RECT, std::string>> controls;
  ::EnumChildWindows(
      dialog,
      [](HWND child, LPARAM list) -> BOOL {
        // The callback captures nothing, as a Windows callback must, and reaches the list through
        // the LPARAM.
        char cls[64] = {}, text[128] = {};
        ::GetClassName(child, cls, sizeof cls);
        ::GetWindowText(child, text, sizeof text);
        RECT r{};
        ::GetWindowRect(child, &r);
        HWND parent = ::GetParent(child);
        // Window rectangles come in screen coordinates and must be converted before they can be
        // compared with the dialog's client area.
        POINT corner{r.left, r.top}, end{r.right, r.bottom};
        ::ScreenToClient(parent, &corner);
        ::ScreenToClient(parent, &end);
        // The low four bits of a button's style hold its kind, so they are compared as a number
        // and not tested as single flags.
        const bool box = std::string(cls) == WC_BUTTON && (::GetWindowLong(child, GWL_STYLE) & 0xF) == BS_GROUPBOX;
        // A combo box's window holds its open list, which covers what lies below while open.
        if (std::string(cls) == WC_COMBOBOX) end.y = corner.y + 20;
        if (!box)
          reinterpret_cast<std::vector<std::pair<RECT, std::string>>*>(list)->push_back(
              {RECT{corner.x, corner.y, end.x, end.y}, std::to_string(::GetDlgCtrlID(child)) + " " + text});
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&controls));
  // Without this, a dialog whose controls were not found would pass, since the loops below would
  // have nothing to check.
  ASSERT_GT(controls.size(), 3u);
  for (std::size_t i = 0; i < controls.size(); ++i) {
    const RECT& a = controls[i].first;
    // Right and bottom edges are exclusive, so a control may end exactly at the client area's
    // edge.
    EXPECT_TRUE(a.left >= 0 && a.top >= 0 && a.right <= client.right && a.bottom <= client.bottom)
        << controls[i].second << " lies outside the dialog";
    // Stopping before i compares each pair once and no control with itself.
    for (std::size_t j = 0; j < i; ++j) {
      const RECT& b = controls[j].first;
      // The strict comparisons let neighbours touch: one that ends at 100 does not cover one that
      // starts at 100.
      EXPECT_FALSE(a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom)
          << controls[i].second << " covers " << controls[j].second;
    }
  }
}

TEST_F(ConfigDialogs, EveryTypeAndItsLargestSensorAreLaidOutTidily) {
  for (int type = 0; type < kInstrumentTypeCount; ++type) {
    SCOPED_TRACE(type);
    // The holder takes over the object, hence release; the unique_ptr must not delete it as well.
    holder.SetCTD(configtest::FullConfiguration(type).release());
    driver.OnDialog(GetInstrumentName(type), [&](HWND dlg) {
      ExpectTidyLayout(dlg);
      EXPECT_TRUE(driver.SelectList(dlg, IDC_CONFIG_SENSORS, {1}));
      driver.OnDialog("Conductivity Coefficients", [&](HWND sensor) {
        ExpectTidyLayout(sensor);
        EXPECT_TRUE(driver.Click(sensor, IDCANCEL));
      });
      EXPECT_TRUE(driver.Click(dlg, IDC_CONFIG_COEFFICIENTS));
      EXPECT_TRUE(driver.Click(dlg, IDCANCEL));
    });
    EXPECT_EQ(ShownAndChanged(holder), 0);
  }
}

TEST_F(ConfigDialogs, PickInstrumentGivesTheTypeOrMinusOne) {
  driver.OnDialog("Select Instrument Type", [&](HWND dlg) {
    const std::vector<std::string> names = D::Items(dlg, 1002);
    // Rows stand in the order of the type numbers, so the selected index is itself the result: row
    // 8 gives type 8.
    ASSERT_EQ(names.size(), 16u);
    EXPECT_EQ(names[2], "TWL 69 Oxbow CTD");
    EXPECT_EQ(names[15], GetInstrumentName(15));
    EXPECT_TRUE(driver.SelectList(dlg, 1002, {8}));
    EXPECT_TRUE(driver.Click(dlg, IDOK));
  });
  EXPECT_EQ(CPickInstrumentDlg::DisplayPickInstrumentDialog(nullptr), 8);
  driver.OnDialog("Select Instrument Type", [&](HWND dlg) {
    EXPECT_TRUE(driver.SelectList(dlg, 1002, {14}));
    EXPECT_TRUE(driver.DoubleClick(dlg, 1002));
  });
  EXPECT_EQ(CPickInstrumentDlg::DisplayPickInstrumentDialog(nullptr), 14);
  driver.OnDialog("Select Instrument Type", [&](HWND dlg) { EXPECT_TRUE(driver.Click(dlg, IDCANCEL)); });
  // Cancel cannot return 0, because 0 is a valid type.
  EXPECT_EQ(CPickInstrumentDlg::DisplayPickInstrumentDialog(nullptr), -1);
}

TEST_F(ConfigDialogs, SelectConFileAsksForAFileAndLoadsIt) {
  std::filesystem::create_directory("cfg");
  std::unique_ptr<CCTD> plus(CreateCTDObject(CTD_72PLUS));
  ASSERT_TRUE(WriteConFile(plus.get(), "cfg/Plus.XMLCON"));
  WriteFile("cfg/broken.con", "TWL instrument configuration\r\nformat version = 9\r\n");
  // Sets the path without loading anything; no such file exists, yet its folder and name are what
  // the file dialog must propose.
  holder.SetConFilePath("cfg/old.con");

  driver.CancelFileDialog();
  EXPECT_EQ(holder.SelectConFile(), 0);
  EXPECT_EQ(holder.GetCTD(), nullptr);
  const tw::mfc::FileDialogRequest& request = driver.FileRequests()[0];
  EXPECT_TRUE(request.open);
  EXPECT_EQ(request.title, "Select Instrument Configuration File");
  // The patterns of the first filter entry follow the first bar, so the entry offered first must
  // cover both formats.
  EXPECT_EQ(request.filter.find("*.xmlcon;*.con"), request.filter.find('|') + 1) << request.filter;
  EXPECT_EQ(request.initialFolder, "cfg/");
  EXPECT_EQ(request.fileName, "old.con");
  EXPECT_TRUE(request.flags & OFN_FILEMUSTEXIST);

  driver.AnswerFileDialog("cfg/Plus.XMLCON");
  EXPECT_EQ(holder.SelectConFile(), 1);
  EXPECT_EQ(holder.m_selCTD_ID, CTD_72PLUS);
  EXPECT_STREQ(holder.GetConFilePath(), "cfg/Plus.XMLCON");

  driver.AnswerFileDialog("cfg/broken.con");
  driver.AnswerBox("Cannot Read Instrument Configuration", "cfg/broken.con is not an instrument configuration*", IDOK);
  EXPECT_EQ(holder.SelectConFile(), 0);
  EXPECT_EQ(holder.m_selCTD_ID, CTD_72PLUS) << "a file that cannot be read leaves the holder as it was";
  EXPECT_STREQ(holder.GetConFilePath(), "cfg/Plus.XMLCON");

  // An existing folder is passed on whole with no file name, whereas cfg/old.con was split after
  // the slash.
  holder.SetConFilePath("cfg");  // a folder to start in
  driver.CancelFileDialog();
  EXPECT_EQ(holder.SelectConFile(), 0);
  EXPECT_EQ(driver.FileRequests().back().initialFolder, "cfg");
  EXPECT_EQ(driver.FileRequests().back().fileName, "");
}

}  // namespace
