// The files from the outside: the positional reading of a .con file by the
// auto-fire terminals, damaged and foreign files, files in the way, names
// whose case differs, the sensor document and the report.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/config/tests/TestConfigs.h"
#include "platform/os/Files.h"
#include "platform/testing/Sandbox.h"

using tw::testing::ReadFile;
using tw::testing::WriteFile;

namespace {

// A .con file read as the classic auto-fire terminal reads it: items end at
// a comma or a line end, with leading blanks and tabs dropped; an item's
// fields come from one left-to-right pass that turns each pair of blanks
// into one, then a split at every blank.
std::vector<std::string> Items(const std::string& bytes) {
  // Blanks inside an item stay for Field to handle: "a, \tb  c\r\n" gives "a" and "b  c".
  std::vector<std::string> items;
  std::string item;
  bool leading = true;
  for (char c : bytes) {
    // Dropping the carriage return makes "\r\n" one line end and keeps a stray '\r' off the last
    // item of a line.
    if (c == '\r') continue;
    if (c == ',' || c == '\n') {
      // An empty item is pushed too, because the tests count by position: "a,,b" must give three
      // items so that b stays at index 2.
      items.push_back(item);
      item.clear();
      leading = true;
      continue;
    }
    if (leading && (c == ' ' || c == '\t')) continue;
    leading = false;
    item += c;
  }
  if (!item.empty()) items.push_back(item);
  return items;
}

std::string Field(const std::string& item, int n) {
  std::string collapsed;
  for (std::size_t i = 0; i < item.size(); ++i) {
    if (item[i] == ' ' && i + 1 < item.size() && item[i + 1] == ' ') {
      collapsed += ' ';
      // Stepping over the second blank keeps the pass from joining further blanks: three in a row
      // become two, and the split then finds an empty field between them.
      ++i;
    } else {
      collapsed += item[i];
    }
  }
  std::vector<std::string> fields;
  std::size_t start = 0;
  while (true) {
    std::size_t blank = collapsed.find(' ', start);
    fields.push_back(collapsed.substr(start, blank == std::string::npos ? blank : blank - start));
    if (blank == std::string::npos) break;
    start = blank + 1;
  }
  return n >= 1 && n <= static_cast<int>(fields.size()) ? fields[n - 1] : "<none>";
}

double Number(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

// ASSERT macros need a function returning void, so a failed read is recorded with path and reason,
// and the empty pointer still goes back to the caller.
std::unique_ptr<CCTD> Loaded(const std::string& path) {
  std::string why;
  std::unique_ptr<CCTD> c = Config2004::CCTDImportExport::ReadConFile(path.c_str(), why);
  EXPECT_TRUE(c) << path << ": " << why;
  return c;
}

// Only the first occurrence changes. A pattern that is not found fails the test, since the case
// would otherwise run on undamaged text.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// Drops the first line that starts with `start` (after blanks).
std::string DropLine(const std::string& text, const std::string& start) {
  // The search is not tied to a line start: the line that holds the first occurrence of `start`
  // goes, whatever precedes it there.
  std::size_t at = text.find(start);
  EXPECT_NE(at, std::string::npos) << start;
  std::size_t begin = text.rfind('\n', at);
  begin = begin == std::string::npos ? 0 : begin + 1;
  std::size_t end = text.find('\n', at);
  return text.substr(0, begin) + text.substr(end + 1);
}

}  // namespace

TEST(ConfigFiles, ClassicTerminalReadsPressureCoefficientsAndInstrumentCodeByPosition) {
  struct Case {
    int type;
    int code;
  } strainGauges[] = {{CTD_69, 137}, {CTD_72, 139}};
  for (const Case& k : strainGauges) {
    std::unique_ptr<CCTD> c(CreateCTDObject(k.type));
    if (k.type == CTD_69) {
      ASSERT_TRUE(static_cast<C69OxbowCTD&>(*c).SetPressureSensorType(1));
    }
    int channel = c->FindSensor(SENSOR_PRESSURE_STRAIN_GAUGE, 0);
    // FindSensor gives -1 when the sensor is absent, and 0 and 1 belong to temperature and
    // conductivity. The check has to stop the test before GetSensor and the unchecked cast use the
    // index.
    ASSERT_GE(channel, 2);
    auto* p = static_cast<CPressureStrainGaugeSensor*>(c->GetSensor(channel));
    // The values differ in sign and size, and 1.0 / 69 has no finite decimal or binary form, so
    // the exact comparisons below notice both swapped positions and lost digits.
    p->A0 = -1.23456789012e2;
    p->A1 = 1.0 / 69;
    p->A2 = -3.2e-9;
    p->Offset = 0.25;
    // Some voltages and sensors on, so that later lines move and the fixed ones must not.
    c->SetNumVoltAdd(2);
    c->SetbNMEA_Added(1);
    ASSERT_TRUE(WriteConFile(c.get(), "ctd.con"));
    std::vector<std::string> items = Items(ReadFile("ctd.con"));
    ASSERT_GE(items.size(), 39u);
    EXPECT_EQ("Pressure sensor " + items[10] + " coefficients",
              "Pressure sensor Strain Gauge coefficients");
    // The order in the file is not that of the names: field 1 of item 12 is A1, field 2 is A0 and
    // field 4 is A2.
    EXPECT_EQ(Number(Field(items[12], 2)), p->A0);
    EXPECT_EQ(Number(Field(items[12], 1)), p->A1);
    EXPECT_EQ(Number(Field(items[12], 4)), p->A2);
    EXPECT_EQ(Number(Field(items[38], 4)), k.code);
  }

  // The deck-unit CTD with its Digiquartz: T1 to T4, C1 to C3, D, ADm and ADb.
  C264PlusCTD c;
  auto* q = static_cast<CPressureDigiquartzTC_Sensor*>(
      c.GetSensor(c.FindSensor(SENSOR_PRESSURE_DIGIQUARTZ_TC, 0)));
  q->T1 = 30.1;
  q->T2 = -4.5e-4;
  q->T3 = 3.6e-6;
  q->T4 = 1.0 / 7;
  q->C1 = -41234.5;
  q->C2 = -0.31;
  q->C3 = 1.2e-2;
  q->D1 = 0.0387;
  q->AD590M = 1.28e-2;
  q->AD590B = -9.3;
  ASSERT_TRUE(WriteConFile(&c, "deck.con"));
  std::vector<std::string> items = Items(ReadFile("deck.con"));
  EXPECT_EQ(items[10], "Digiquartz with Temp Comp");
  EXPECT_EQ(Number(Field(items[11], 1)), q->T1);
  EXPECT_EQ(Number(Field(items[11], 2)), q->T2);
  EXPECT_EQ(Number(Field(items[11], 3)), q->T3);
  EXPECT_EQ(Number(Field(items[11], 4)), q->T4);
  // Item 12 held A0 to A2 for the strain gauge; here it holds C1 to C3. What the item means
  // therefore depends on the pressure sensor named in item 10.
  EXPECT_EQ(Number(Field(items[12], 1)), q->C1);
  EXPECT_EQ(Number(Field(items[12], 2)), q->C2);
  EXPECT_EQ(Number(Field(items[12], 3)), q->C3);
  EXPECT_EQ(Number(Field(items[13], 1)), q->D1);
  EXPECT_EQ(Number(Field(items[13], 6)), q->AD590M);
  EXPECT_EQ(Number(Field(items[13], 7)), q->AD590B);
  EXPECT_EQ(Number(Field(items[38], 4)), 143);  // neither 137 nor 139: refused by set 1
}

TEST(ConfigFiles, DamagedAndForeignFilesAreRefusedWithTheirReason) {
  std::unique_ptr<CCTD> good = configtest::FullConfiguration(CTD_69);
  ASSERT_TRUE(WriteConFile(good.get(), "good.con"));
  ASSERT_TRUE(WriteConFile(good.get(), "good.xmlcon"));
  const std::string con = ReadFile("good.con");
  const std::string xml = ReadFile("good.xmlcon");
  struct Case {
    const char* what;
    std::string name;
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"empty", "a.con", "", "empty"},
      {"not a configuration", "b.con", "Temperature 12.5\r\n", "not an instrument configuration"},
      {"truncated in the fixed lines", "c.con", con.substr(0, 300), "truncated"},
      {"truncated in the sections", "d.con", con.substr(0, con.size() / 2), "truncated"},
      {"no end line", "e.con", con.substr(0, con.size() - 7), "'[End]' is missing"},
      {"unknown instrument type", "f.con",
       Replace(con, "instrument type = 2", "instrument type = 99"), "unknown instrument type 99"},
      {"missing coefficient", "g.con", DropLine(con, "G = "), "sensor 0 'G' is missing"},
      {"coefficient not a number", "h.con", Replace(con, "H = ", "H = x"), "'H' is not a number"},
      {"setting out of range", "i.con", Replace(con, "NumVoltAdd = 4", "NumVoltAdd = 5"),
       "'NumVoltAdd' = 5 lies outside 0 to 4"},
      {"unknown setting", "j.con", Replace(con, "[Sensor 1]", "Extra = 1\r\n[Sensor 1]"),
       "'Extra' is not known"},
      {"fixed line changed", "k.con",
       Replace(con, "instrument code = 137", "instrument code = 139"),
       "line 39: 'instrument code = 139' does not agree"},
      {"sensor of the wrong kind", "l.con", Replace(con, "SensorType = 49", "SensorType = 45"),
       "cannot stand on channel 'P'"},
      {"XML truncated", "m.xmlcon", xml.substr(0, xml.size() / 2), "not well-formed XML"},
      {"XML of another kind", "n.xmlcon", "<?xml version=\"1.0\"?>\r\n<InstrumentSettings/>\r\n",
       "the root element is <InstrumentSettings>"},
      {"XML unknown type", "o.xmlcon",
       Replace(xml, "InstrumentType=\"2\"", "InstrumentType=\"99\""), "unknown instrument type 99"},
      {"XML missing coefficient", "p.xmlcon", DropLine(xml, "<G value="),
       "sensor 0 'G' is missing"},
      {"XML missing sensor", "q.xmlcon", Replace(xml, "<Sensor index=\"2\"", "<Sensor index=\"7\""),
       "sensor 2 is missing"},
      {"XML text that is too long", "r.xmlcon",
       Replace(xml, "<SerialNumber value=\"", "<SerialNumber value=\"" + std::string(50, 'x')),
       "more than 40 characters"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(c.name, c.bytes);
    // A new holder per case, filled with good.con first, so that there is a path and an object for
    // a refused selection to leave alone.
    CConfigCTD holder;
    ASSERT_TRUE(holder.SelectConFile("good.con"));
    EXPECT_FALSE(holder.SelectConFile(c.name.c_str()));
    EXPECT_NE(std::string(holder.GetLastError()).find(c.reason), std::string::npos)
        << holder.GetLastError();
    // The holder keeps what it had.
    EXPECT_STREQ(holder.GetConFilePath(), "good.con");
    EXPECT_TRUE(CTD_ObjectsEqual(holder.GetCTD(), good.get()));
    // And the damaged file is never written over.
    EXPECT_FALSE(holder.WriteConFile(c.name.c_str()) && !c.bytes.empty());
    if (!c.bytes.empty()) {
      EXPECT_EQ(ReadFile(c.name), c.bytes);
      EXPECT_NE(std::string(holder.GetLastError()).find("left as it is"), std::string::npos);
    }
  }
  CConfigCTD holder;
  EXPECT_FALSE(holder.SelectConFile("missing.xmlcon"));
  EXPECT_STREQ(holder.GetLastError(), "the file does not exist");
  EXPECT_EQ(holder.GetCTD(), nullptr);
  EXPECT_EQ(holder.m_selCTD_ID, -1);
}

TEST(ConfigFiles, WritesReplaceReadableFilesOnlyAndRefuseValuesTheFilesCannotHold) {
  C69OxbowCTD c;
  WriteFile("empty.con", "");
  EXPECT_TRUE(WriteConFile(&c, "empty.con"));
  ASSERT_TRUE(Loaded("empty.con"));
  c.SetNumVoltAdd(1);
  EXPECT_TRUE(WriteConFile(&c, "empty.con"));  // a configuration may be replaced
  EXPECT_EQ(Loaded("empty.con")->GetNumVoltAdd(), 1);

  // A value set directly that no file may hold is refused, and nothing is written.
  ASSERT_TRUE(c.ReplaceSensor(3, new CFluorometerSensor));
  // With NumVoltAdd at 1, channel 3 is the added voltage channel behind temperature, conductivity
  // and pressure, which is why ReplaceSensor accepts it. The direct assignment passes no setter,
  // so the check has to happen when writing.
  static_cast<CFluorometerSensor*>(c.GetSensor(3))->m_nUnits = 7;
  EXPECT_FALSE(WriteConFile(&c, "empty.con"));
  EXPECT_NE(std::string(Config2004::CCTDImportExport::GetLastError()).find("'Units' = 7"),
            std::string::npos);
  // Channel 3 is still free in the file, as the earlier write left it, which shows that the
  // refused write did not change it.
  EXPECT_EQ(Loaded("empty.con")->GetSensor(3)->GetSensorID(), SENSOR_FREE);
  EXPECT_FALSE(WriteConFile(nullptr, "x.con"));
  EXPECT_FALSE(tw::os::FileExists("x.con"));

  // Both files get the permissions a new file gets; no temporary file stays beside them.
  C89DarterCTD fresh;
  ASSERT_TRUE(WriteConFile(&fresh, "perm.con"));
  ASSERT_TRUE(WriteConFile(&fresh, "perm.xmlcon"));
  EXPECT_EQ(std::filesystem::status("perm.xmlcon").permissions(),
            std::filesystem::status("perm.con").permissions());
  std::filesystem::remove("perm.con");
  std::filesystem::remove("perm.xmlcon");
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(tw::testing::SandboxDir()))
    if (entry.is_regular_file()) files.push_back(entry.path().filename().string());
  // One expected name avoids any dependence on the order in which the directory is listed. A
  // leftover temporary file or an x.con would also show up here.
  EXPECT_EQ(files, std::vector<std::string>{"empty.con"});
}

TEST(ConfigFiles, NamesWhoseCaseDiffersFindTheOneFile) {
  C72StowlogCTD c;
  ASSERT_TRUE(WriteConFile(&c, "Cast.XMLCON"));
  CConfigCTD holder;
  ASSERT_TRUE(holder.SelectConFile("cast.xmlcon")) << holder.GetLastError();
  EXPECT_EQ(holder.m_selCTD_ID, CTD_72);
  // The holder keeps the name it was asked for, not the spelling on disk.
  EXPECT_STREQ(holder.GetTypeFilePath(CTD_72), "cast.xmlcon");
  c.SetNumVoltAdd(3);
  ASSERT_TRUE(WriteConFile(&c, "CAST.xmlcon"));  // writes the file that is there
  // FileExists goes by the exact spelling, so false here means that no second file was created
  // beside Cast.XMLCON.
  EXPECT_FALSE(tw::os::FileExists("CAST.xmlcon"));
  EXPECT_EQ(Loaded("Cast.XMLCON")->GetNumVoltAdd(), 3);
  // Other extensions are told by their first characters.
  ASSERT_TRUE(WriteConFile(&c, "cast.txt"));
  EXPECT_EQ(Loaded("cast.txt")->GetCTD_ID(), CTD_72);
  // The renamed file holds XML under an extension that does not say so; reading back 3 shows that
  // the content decided the format.
  std::rename("Cast.XMLCON", "cast.cfg");
  EXPECT_EQ(Loaded("cast.cfg")->GetNumVoltAdd(), 3);
}

// The file dialog of SelectConFile is tested with the other dialogs.
TEST(ConfigFiles, HolderFlagsAndUploadedXML) {
  C72PlusCTD plus;
  ASSERT_TRUE(plus.SetMode(0));
  ASSERT_TRUE(WriteConFile(&plus, "plus.xmlcon"));
  CConfigCTD holder;
  EXPECT_TRUE(holder.SelectConFile("plus.xmlcon"));
  EXPECT_TRUE(holder.IsSelected72XML());
  static_cast<C72PlusCTD*>(holder.GetCTD())->SetMode(1);
  EXPECT_FALSE(holder.IsSelected72XML());
  // Without a name the write goes to the selected path, so plus.xmlcon can be read back afresh on
  // the next line.
  ASSERT_TRUE(holder.WriteConFile());
  EXPECT_EQ(Loaded("plus.xmlcon")->GetScanLen(), 22);
  holder.DeleteCTD();
  EXPECT_EQ(holder.m_selCTD_ID, -1);
  EXPECT_STREQ(holder.GetConFilePath(), "plus.xmlcon");
}

TEST(ConfigFiles, SensorDocumentAndSensorExport) {
  std::unique_ptr<CCTD> c = configtest::FullConfiguration(CTD_69);
  Config2004::CCommandLineIniOptions options;
  options.m_t0pcor = 0.5;
  options.m_bPump = 1;
  ASSERT_TRUE(Config2004::CSensorHeaderInsert::WriteSensorsXML(c.get(), "sensors.xml", &options));
  std::string doc = ReadFile("sensors.xml");
  // rfind with position 0 can match only at the start, so this tests for a prefix; the result is
  // npos, not 0, when the document starts otherwise.
  EXPECT_EQ(doc.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Sensors count=\"", 0), 0u);
  EXPECT_NE(doc.find("<!-- sensor options: t0pcor = 5e-001, pump = yes -->"), std::string::npos);
  EXPECT_NE(doc.find("  <sensor Channel=\"1\" >\r\n    <!-- Frequency 0, Temperature -->\r\n"
                     "    <Sensor SensorType=\"3\" Name=\"Temperature\" >\r\n"),
            std::string::npos);
  EXPECT_NE(doc.find("<G>3.333333333333333e-001</G>"), std::string::npos);
  EXPECT_NE(doc.find("<!-- A/D voltage 0, "), std::string::npos);
  EXPECT_EQ(doc.find("\n\n"), std::string::npos);
  // Free channels are left out.
  C72PlusCTD plus;
  ASSERT_TRUE(Config2004::CSensorHeaderInsert::WriteSensorsXML(&plus, "plus.xml", nullptr));
  std::string plusDoc = ReadFile("plus.xml");
  // Temperature, conductivity and pressure are the three; the free voltage channels of a new TWL
  // 72plus are not counted.
  EXPECT_NE(plusDoc.find("<Sensors count=\"3\" >"), std::string::npos);
  EXPECT_EQ(plusDoc.find("Free"), std::string::npos);
  EXPECT_EQ(plusDoc.find("sensor options"), std::string::npos);

  COxTWL_F_Sensor oxygen;
  oxygen.Soc = 0.4567;
  oxygen.SetSerialNum("0123");
  ASSERT_TRUE(Config2004::CSensorImportExport::ExportSensor(&oxygen, "ox.xml"));
  std::string ox = ReadFile("ox.xml");
  EXPECT_NE(ox.find("<Sensor SensorType=\"66\" Name=\"Oxygen, TWL 85F\" >\r\n  "
                    "<SerialNumber>0123</SerialNumber>"),
            std::string::npos);
  EXPECT_NE(ox.find("<Soc>4.567e-001</Soc>"), std::string::npos);
}

TEST(ConfigFiles, ReportListsSettingsAndSensors) {
  C69OxbowCTD c;
  c.Setn0P5_SecInterval(1);
  c.SetbNMEA_Added(1);
  auto* p = static_cast<CPressureStrainGaugeSensor*>(c.GetSensor(2));
  p->A0 = -123.45;
  p->SetSerialNum("P-77");
  std::string text = c.GetReportText("ctd.con");
  // 32 characters are the 18 of a plain TWL 69 scan plus 14 for the NMEA position; 0.5000 seconds
  // is one half-second interval. Sensor numbers count from 1, so GetSensor(2) is listed as 3.
  for (const char* line :
       {"Instrument configuration: ctd.con\r\n", "Instrument type: TWL 69 Oxbow CTD\r\n",
        "Pressure sensor type: 1\r\n", "0.5 second intervals: 1\r\n",
        "NMEA position data added: Yes\r\n", "NMEA depth data added: No\r\n",
        "Scan length: 32 characters\r\n", "Scan interval: 0.5000 seconds\r\n",
        "  3. Pressure: Pressure, Strain Gauge\r\n", "      Serial number = P-77\r\n",
        "      A0 = -1.2345e+002\r\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line;
  // Binary mode keeps the C library from changing line ends, which the comparison with the "\r\n"
  // text needs.
  FILE* f = std::fopen("report.txt", "wb");
  ASSERT_TRUE(f);
  EXPECT_TRUE(c.Report(f, "ctd.con", 0));
  std::fclose(f);
  EXPECT_EQ(ReadFile("report.txt"), text);
}

TEST(ConfigFiles, TheReportNamesTheDeckUnitAndTheComputerInterfaceAsTheGridDoes) {
  C264PlusCTD c;
  c.SetDeckUnit(2);
  c.SetComputerInterface(1);
  const std::string text = c.GetReportText("ctd.xmlcon");
  EXPECT_NE(text.find("Deck unit or Holdfast: TWL 267plus\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Computer interface: IEEE-488 (GPIB)\r\n"), std::string::npos) << text;
  // The files keep the numbers.
  ASSERT_NE(WriteConFile(&c, "ctd.xmlcon"), 0);
  EXPECT_NE(ReadFile("ctd.xmlcon").find("<ComputerInterface value=\"1\" />"), std::string::npos);
  EXPECT_NE(ReadFile("ctd.xmlcon").find("<DeckUnit value=\"2\" />"), std::string::npos);
}

TEST(ConfigFiles, EveryShortenedFileIsRefused) {
  std::unique_ptr<CCTD> good = configtest::FullConfiguration(CTD_264PLUS);
  ASSERT_TRUE(WriteConFile(good.get(), "good.con"));
  ASSERT_TRUE(WriteConFile(good.get(), "good.xmlcon"));
  const std::string con = ReadFile("good.con");
  // The loop stops one short of the full size, so even a file lacking just its last byte must be
  // refused, and length 0 covers the empty one.
  for (std::size_t length = 0; length < con.size(); ++length) {
    std::string why;
    ASSERT_FALSE(Config2004::CConFileText::Parse(con.substr(0, length), why)) << length;
    ASSERT_FALSE(why.empty());
  }
  const std::string xml = ReadFile("good.xmlcon");
  // Here the lengths go 0, 97, 194 and so on, each written to disk and read through ReadConFile,
  // so the XML is sampled rather than cut at each byte.
  for (std::size_t length = 0; length < xml.size(); length += 97) {
    WriteFile("cut.xmlcon", xml.substr(0, length));
    std::string why;
    ASSERT_FALSE(Config2004::CCTDImportExport::ReadConFile("cut.xmlcon", why)) << length;
    ASSERT_FALSE(why.empty());
  }
}
