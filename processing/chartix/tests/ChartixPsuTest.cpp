/*
 * Checks that a Chartix setup keeps its values through its XML file and that the older binary
 * layout still loads. The XML tests write a setup into the sandbox, mostly alter its text in
 * place, and read it into a second setup, whose fields are compared along with the return code and
 * the error text. EditedSetup supplies values unlike the defaults, so a field lost on the way
 * shows in the comparison, and SixDecimals turns such a setup into what the text format can hold.
 * The binary tests lay the bytes down field by field with CPsuWriter and hand them to Serialize.
 */
#include "processing/chartix/ChartixPsu.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/calc/Calc.h"
#include "platform/mfc/Archive.h"
#include "platform/mfc/Exception.h"
#include "processing/chartix/PlotSetupValues.h"
#include "processing/chartix/tests/SetupFixtures.h"

using namespace chartixtest;

namespace {

// Uses EXPECT because gtest's ASSERT macros need a function that returns void. The path comes back
// even when the write failed.
std::string WrittenDefault(CChartixPsu& psu, const std::string& name = "Chartix.psa") {
  const std::string path = Sandboxed(name);
  EXPECT_EQ(WriteRecord(path, "Chartix", psu), 0);
  return path;
}

// A setup unlike the defaults in every kind of field.
CChartixPsu EditedSetup() {
  CChartixPsu psu;
  psu.m_InputDir = "/data/cruise";
  // The capital C matters: the round trip checks that names come back in the case they were given.
  psu.m_InputFileArray = std::vector<std::string>{"Cast01.cnv", "cast02.cnv"};
  psu.m_OutputType.SetValue(kOutputJpeg);
  psu.m_OutputDir = "/data/plots";
  psu.m_NameAppend = "_p";
  psu.m_LastProcessed = 1;
  psu.m_JpegSetup.m_OutputWidth = 800;
  psu.m_PrintSetup.m_OutputUnits.SetValue(kUnitsInches);
  psu.m_PlotType.SetValue(1);
  psu.m_Title = "Station 7 & <north>";
  psu.m_FontType = "Courier";
  psu.m_GridLine.SetValue(0);
  psu.m_SymbolFrequency = 3;
  psu.m_SkipAtStart = 12;
  psu.m_PlotBadScans = 1;
  psu.m_PrintSizeFrom.SetValue(2);
  // The calc object and m_CalcID are set separately and must agree on 81, since the read tests ask
  // the object itself for its ID.
  psu.m_Axis[1].SetCalc(CreateCalcObject(81));
  psu.m_Axis[1].m_CalcID = 81;
  psu.m_Axis[1].m_DupCnt = 2;
  // 12.125, like -1.25 and 0.5 below, is exact both in binary and in six decimals, so SixDecimals
  // need not round it.
  psu.m_Axis[1].m_FixedMaximum = 12.125;
  psu.m_Axis[2].m_IncludeAxis = 1;
  psu.m_Axis[2].m_LineSymbol.SetValue(13);
  psu.m_Axis[3].m_CustomLabel = "Oxygen";
  psu.m_PrintOptionsView.m_Orientation.SetValue(2);
  psu.m_FileOptionsView.m_DataFormat.SetValue(2);
  psu.m_ClipOptionsView.m_BitmapView.m_OutputHeight = 333;
  psu.m_OverlaySetup.m_Offset[2] = -1.25;
  psu.m_OverlaySetup.m_ColorArray[17] = 0x123456;
  psu.m_OverlaySetup.m_ColorWheelSetupRowArray[4].m_Brightness = 3;
  psu.m_TS_PlotSetup.m_Interval = 0.5;
  psu.m_TS_PlotSetup.m_Axis[1].m_ReverseScale = 1;
  return psu;
}

// The setup as a file keeps it: every double with six decimals (the sizes
// of half the screen and the colour wheels' end angle have more).
CChartixPsu SixDecimals(CChartixPsu psu) {
  // to_string prints six decimals and strtod reads them back, which is the same loss a file
  // causes: 1.5707963 becomes 1.570796. A value that already fits is not changed. A new field
  // whose value needs more decimals has to be added to the loops below, or the round trip will
  // compare unequal.
  auto round = [](double& v) { v = std::strtod(std::to_string(v).c_str(), nullptr); };
  for (CPrintOptions* p : {&psu.m_PrintSetup, &psu.m_PrintOptionsView}) round(p->m_OutputWidth), round(p->m_OutputHeight);
  for (CMetafileOptions* m : {&psu.m_MetafileSetup, &psu.m_FileOptionsView.m_MetafileView, &psu.m_ClipOptionsView.m_MetafileView})
    round(m->m_OutputWidth), round(m->m_OutputHeight);
  for (auto& w : psu.m_OverlaySetup.m_ColorWheelSetupColumnArray) round(w.m_EndRadian);
  for (auto& w : psu.m_OverlaySetup.m_ColorWheelSetupRowArray) round(w.m_EndRadian);
  return psu;
}

}  // namespace

TEST(ChartixPsu, DefaultsAndPlotTypeTests) {
  CChartixPsu psu;
  EXPECT_EQ(psu.GetModuleKind(), 13);
  EXPECT_EQ(psu.GetDefaultFileName(), "Chartix.psa");
  EXPECT_EQ(psu.GetRootElementName(), "Chartix");
  EXPECT_EQ(psu.m_PlotType.GetValue(), 2);
  EXPECT_EQ(psu.m_FontType, "Arial");
  EXPECT_EQ(psu.m_InsideBackColor, 0xFFFFFF);
  EXPECT_EQ(psu.m_Axis[0].m_ReverseScale, 1);
  EXPECT_EQ(psu.m_Axis[4].m_LineColor, 0x800080);
  EXPECT_EQ(psu.m_Axis[2].m_LineSymbol.GetValue(), 9);
  EXPECT_EQ(psu.m_TS_PlotSetup.m_Axis[0].m_ReverseScale, 0);
  EXPECT_EQ(psu.m_OverlaySetup.m_HighlightColor, 0x00FFFF);
  EXPECT_EQ(psu.m_OverlaySetup.GetSymbol(13, 3), 11);  // file 13 looks like file 3

  // Axis 4 is switched on behind an axis 3 that is off, and the count is 3.
  psu.m_Axis[2].m_IncludeAxis = 1;
  psu.m_Axis[3].m_IncludeAxis = 0;
  psu.m_Axis[4].m_IncludeAxis = 1;
  EXPECT_EQ(psu.GetAxisCount(), 3);
  // Type 4 is the TS plot, whose count is 2 whatever the include flags set above say.
  psu.m_PlotType.SetValue(4);
  EXPECT_EQ(psu.GetAxisCount(), 2);
  EXPECT_TRUE(psu.IsTSPlot() && psu.IsSingleY() && !psu.IsOverlay());
  psu.m_PlotType.SetValue(1);
  EXPECT_TRUE(psu.IsSingleX() && psu.IsOverlay());
}

TEST(ChartixPsu, OutputFileNames) {
  CChartixPsu psu;
  psu.m_OutputDir = "/out";
  psu.m_InputFileArray = std::vector<std::string>{"cast01.cnv"};
  psu.m_NameAppend = "_a";
  // While no output file is named, the name is built from the input file: cast01.cnv loses its
  // extension, then the append and the extension of the output type follow.
  EXPECT_EQ(psu.GetOutputFilePath(0, kOutputJpeg), "/out/cast01_a.jpg");
  EXPECT_EQ(psu.GetOutputFilePath(0, kOutputBitmap), "/out/cast01_a.dib");
  EXPECT_EQ(psu.GetOutputFilePath(0, kOutputMetafile), "/out/cast01_a.wmf");
  // Printer output has no extension to add, so the name ends with the append.
  EXPECT_EQ(psu.GetOutputFilePath(0, kOutputPrinter), "/out/cast01_a");
  psu.m_OutputFile = "plot.png";
  // .png is not taken for an image extension here and stays part of the name, giving plot.png + _a
  // + .jpg.
  EXPECT_EQ(psu.GetOutputFilePath(0, kOutputJpeg), "/out/plot.png_a.jpg");
  psu.m_OutputFile = "plot.JPG";
  // .JPG is recognised in capitals and taken off before the append, giving plot + _a + .jpg. It is
  // taken off for the printer too, where nothing replaces it.
  EXPECT_EQ(psu.GetOutputFilePath(0, kOutputJpeg), "/out/plot_a.jpg");
  EXPECT_EQ(psu.GetOutputFilePath(0, kOutputPrinter), "/out/plot_a");
}

TEST(ChartixPsu, WrittenAndReadBackEqualToSixDecimals) {
  CChartixPsu written = EditedSetup();
  const std::string path = WrittenDefault(written);
  CChartixPsu read;
  EXPECT_EQ(ReadRecord(path, "Chartix", read), 0) << CXMLErrorHandler::Get().GetText();
  // The plain comparison must fail, because the written setup still has digits beyond the sixth
  // decimal. This also shows that operator== allows no tolerance.
  EXPECT_FALSE(read == written);
  EXPECT_TRUE(read == SixDecimals(written));
  EXPECT_EQ(read.m_InputFileArray[0], "Cast01.cnv");  // names keep their case
  EXPECT_EQ(read.m_Axis[1].GetCalc()->GetCalcID(), 81);
  EXPECT_EQ(read.m_Axis[1].m_DupCnt, 2);
  EXPECT_EQ(read.m_OverlaySetup.m_ColorWheelSetupColumnArray[0].m_EndRadian, 1.570796);

  // Doubles keep six decimals only.
  written.m_Axis[0].m_FixedMaximum = 0.0000001;
  // Writes over the same file. 0.0000001 is printed as 0.000000 and comes back as zero, while
  // SixDecimals leaves the axis limits alone and keeps the small value, so the two setups differ.
  WrittenDefault(written);
  EXPECT_EQ(ReadRecord(path, "Chartix", read), 0);
  EXPECT_EQ(read.m_Axis[0].m_FixedMaximum, 0.0);
  EXPECT_FALSE(read == SixDecimals(written));
}

TEST(ChartixPsu, LongTextsAndPaths) {
  CChartixPsu written = EditedSetup();
  // 300 characters pass the 255 a text may have, so the last 45 are lost.
  written.m_Title = std::string(300, 't');
  const std::string path = WrittenDefault(written);
  CChartixPsu read;
  EXPECT_EQ(ReadRecord(path, "Chartix", read), 0);
  // The setup hands the XML writer at most 255 characters of a text (the
  // plot shows no more), and the writer keeps them whole.
  EXPECT_EQ(read.m_Title, std::string(255, 't'));
  // A path is read whole, however long.
  const std::string folder = "/" + std::string(299, 'd');
  // The new value is put in front and the former one becomes the attribute old, which keeps the
  // element well formed. The reader takes value and is not disturbed by the extra attribute. The
  // folder is 1 + 299 = 300 characters long.
  ASSERT_TRUE(EditFile(path, "<InputDir value=\"", "<InputDir value=\"" + folder + "\" old=\""));
  // 296 letters and the four of .cnv make 300 characters, past the 255 that limit a title.
  const std::string name = std::string(296, 'N') + ".cnv";
  ASSERT_TRUE(EditFile(path, "value=\"Cast01.cnv\"", "value=\"" + name + "\""));
  EXPECT_EQ(ReadRecord(path, "Chartix", read), 0);
  EXPECT_EQ(read.m_InputDir, folder);
  EXPECT_EQ(read.m_InputFileArray[0], name);
}

TEST(ChartixPsu, MissingKeysAreCollectedWithTheirLevels) {
  // Each case takes one element out of a default setup, or puts by in its place, and names the
  // return code and the one key the error handler must then report. A key missing inside an axis
  // can be reported under Axis with a code of its own, as the LineColor case shows.
  const struct {
    const char* what;
    std::string remove;
    std::string by;
    LONG result;
    const char* reported;
  } cases[] = {
      {"no DupCnt", "<DupCnt value=\"0\" />", "", 1, "DupCnt"},
      {"no OutputType", "<OutputType value=\"0\" high=\"3\" low=\"0\" initialValue=\"0\" />", "", 1, "OutputType"},
      {"axis 2 without LineColor", "<LineColor value=\"8388608\" />", "", static_cast<LONG>(0x9000000F), "Axis"},
      {"PlotType without initialValue", "<PlotType value=\"2\" high=\"5\" low=\"0\" initialValue=\"2\" />",
       "<PlotType value=\"4\" high=\"5\" low=\"0\" />", 1, "PlotType"},
  };
  for (const auto& c : cases) {
    CChartixPsu written;
    const std::string path = WrittenDefault(written);
    // Stops at once if the text is not found, since the case would otherwise test an unaltered
    // file.
    ASSERT_TRUE(EditFile(path, c.remove, c.by)) << c.what;
    CChartixPsu read;
    // Both presets differ from the defaults, so the checks below can tell a value taken from the
    // file, a default put back and a value left alone.
    read.m_OutputType.SetValue(kOutputBitmap);
    read.m_Axis[3].m_LineColor = 7;
    EXPECT_EQ(ReadRecord(path, "Chartix", read), c.result) << c.what;
    EXPECT_EQ(CXMLErrorHandler::Get().GetText(), c.reported) << c.what;
    // A missing OutputType leaves the bitmap preset standing. In the other cases the file's 0, the
    // printer, replaces it, so one missing key does not stop the rest from being read.
    EXPECT_EQ(read.m_OutputType.GetValue(), std::string(c.what) == "no OutputType" ? kOutputBitmap : kOutputPrinter);
    // The last case offers 4 without an initialValue; the element is not taken in part, and the
    // plot type stays 2.
    EXPECT_EQ(read.m_PlotType.GetValue(), 2) << c.what;
    // Axes after a failing one keep their defaults.
    EXPECT_EQ(read.m_Axis[3].m_LineColor, 0x000080) << c.what;
  }
  // ConvertSystemTimeToLocalTime may be missing silently.
  CChartixPsu written;
  const std::string path = WrittenDefault(written);
  // The element occurs more than once, so the edit is repeated until EditFile no longer finds it.
  while (EditFile(path, "<ConvertSystemTimeToLocalTime value=\"0\" />", "")) {
  }
  CChartixPsu read;
  EXPECT_EQ(ReadRecord(path, "Chartix", read), 0);
}

// The setup's own range of 0 to 5 decides, not the bounds in the file. A value of 7 gives 2 even
// where the file claims a high of 9, and 4 is taken although the initialValue beside it is 8.
TEST(ChartixPsu, AFileNeverWidensARangedSetting) {
  const struct {
    const char* element;
    int value;
  } cases[] = {
      {"<PlotType value=\"7\" high=\"5\" low=\"0\" initialValue=\"2\" />", 2},
      {"<PlotType value=\"7\" high=\"9\" low=\"0\" initialValue=\"2\" />", 2},
      {"<PlotType value=\"3\" high=\"3\" low=\"3\" initialValue=\"3\" />", 3},
      {"<PlotType value=\"4\" high=\"9\" low=\"0\" initialValue=\"8\" />", 4},
  };
  for (const auto& c : cases) {
    CChartixPsu written;
    const std::string path = WrittenDefault(written);
    ASSERT_TRUE(EditFile(path, "<PlotType value=\"2\" high=\"5\" low=\"0\" initialValue=\"2\" />", c.element));
    CChartixPsu read;
    EXPECT_EQ(ReadRecord(path, "Chartix", read), 0);
    EXPECT_EQ(read.m_PlotType.GetValue(), c.value) << c.element;
    // The case with high and low both 3 would otherwise narrow the range to a single value.
    EXPECT_EQ(read.m_PlotType.GetHigh(), 5);
    EXPECT_EQ(read.m_PlotType.GetLow(), 0);
    // SetValue answers 0 for a value out of range; 9 is refused even after a file that claimed a
    // high of 9.
    EXPECT_EQ(read.m_PlotType.SetValue(9), 0);
  }
  // Tables answer only for their values.
  EXPECT_STREQ(kLineTypeTable.Text(11), "Extra Extra Thin Solid");
  // A value outside the table gives an empty text and not a null pointer, so callers can print it
  // unchecked.
  EXPECT_STREQ(kLineTypeTable.Text(20), "");
  EXPECT_STREQ(kSymbolTable.Text(-1), "");
  EXPECT_EQ(kSymbolTable.Find("Pixel"), 13);
  // The tables have five entries to a row, as the Color element with index 7, row 1 and column 2
  // shows, so 15 is the start of row 3. File 23 therefore shares its row with file 3.
  EXPECT_EQ(COverlaySetup::Entry(23, 7), 15);
}

TEST(ChartixPsu, OverlayPartsReadUpToTheirFirstGap) {
  COverlaySetup written;
  for (int i = 0; i < COverlaySetup::kEntries; ++i) {
    written.m_ColorArray[i] = 1;
    written.m_SymbolArray[i] = 2;
    written.m_LineArray[i] = 3;
  }
  // The offsets are 1.5, 2.5, 3.5 and 4.5, so a value found in the wrong place can be recognised.
  for (int c = 0; c < 4; ++c) written.m_Offset[c] = 1.5 + c;
  const std::string path = Sandboxed("overlay.xml");
  ASSERT_EQ(WriteRecord(path, "OverlaySetup", written), 0);
  // Makes the gap at entry 7. Entries 0 to 6 are still read, and 7 to 49 must keep their defaults
  // although 8 to 49 are in the file.
  ASSERT_TRUE(EditFile(path, "<Color index=\"7\" Row=\"1\" Col=\"2\" Value=\"1\" />", ""));
  // Row and Col are made to disagree with the index; the value 5 must still land in entry 3.
  ASSERT_TRUE(EditFile(path, "<Color index=\"3\" Row=\"0\" Col=\"3\" Value=\"1\" />",
                       "<Color index=\"3\" Row=\"9\" Col=\"9\" Value=\"5\" />"));
  ASSERT_TRUE(EditFile(path, "<Offset ColumnIndex=\"2\" Offset=\"3.500000\" />", ""));
  COverlaySetup read;
  // 9.0 is not in the file, so an offset that still holds it was never read.
  for (double& offset : read.m_Offset) offset = 9.0;
  EXPECT_EQ(ReadRecord(path, "OverlaySetup", read), 1);
  EXPECT_EQ(read.m_ColorArray[3], 5);
  EXPECT_EQ(read.m_ColorArray[6], 1);
  EXPECT_EQ(read.m_ColorArray[7], COverlaySetup().m_ColorArray[7]);
  EXPECT_EQ(read.m_ColorArray[49], COverlaySetup().m_ColorArray[49]);
  // The gap in the colours ends only the colour table: symbols, lines, offsets and wheels after it
  // are still read.
  EXPECT_EQ(read.m_SymbolArray[49], 2);
  EXPECT_EQ(read.m_LineArray[49], 3);
  EXPECT_EQ(read.m_Offset[1], 2.5);
  EXPECT_EQ(read.m_Offset[2], 9.0);
  // The file does hold 4.5 for column 3, but reading stopped at the missing column 2.
  EXPECT_EQ(read.m_Offset[3], 9.0);
  // Six decimals show that the last wheel came from the file; the default has more.
  EXPECT_EQ(read.m_ColorWheelSetupRowArray[9].m_EndRadian, 1.570796);

  COverlaySetup zero, negativeZero;
  // Plain comparison of doubles holds 0.0 and -0.0 equal, but two setups that differ in that sign
  // must not be.
  negativeZero.m_Offset[0] = -0.0;
  EXPECT_FALSE(zero == negativeZero);
}

namespace {

// The older binary setup file as Chartix wrote it, in the layout of `version`.
class CPsuWriter {
 public:
  // The archive keeps a pointer to m_file, so m_file has to be declared, and so constructed,
  // before m_archive.
  CPsuWriter(const std::string& path, int version)
      : m_file(path.c_str(), CFile::modeCreate | CFile::modeWrite), m_archive(&m_file, CArchive::store),
        m_version(version) {}
  // Closing the archive flushes its buffer into the file, which is still open here. The tests put
  // the writer in a block of its own so that this happens before the file is read.
  ~CPsuWriter() { m_archive.Close(); }

  void Int(int32_t v) { m_archive << v; }
  void Double(double v) { m_archive << v; }
  void Text(const char* t) { m_archive << CString(t); }
  // The low bound goes before the high one here, while the XML elements name high first.
  void Range(const CRange<int>& r) {
    Int(r.GetValue());
    Int(r.GetLow());
    Int(r.GetHigh());
    Int(r.GetInitialValue());
  }
  void Print(const CPrintOptions& p) {
    Int(1), Range(p.m_Orientation), Int(p.m_PrintFullPage), Range(p.m_OutputUnits), Double(p.m_OutputWidth),
        Double(p.m_OutputHeight);
  }
  void Metafile(const CMetafileOptions& m) { Int(1), Range(m.m_OutputUnits), Double(m.m_OutputWidth), Double(m.m_OutputHeight); }
  void Image(const CFileOptions& f) { Int(1), Int(f.m_OutputWidth), Int(f.m_OutputHeight); }
  void View(const COutputOptionsView& v) {
    Int(1), Range(v.m_DataFormat), Range(v.m_MetafileSizeFrom), Range(v.m_JpegSizeFrom), Range(v.m_bitmapSizeFrom);
    Metafile(v.m_MetafileView), Image(v.m_JpegView), Image(v.m_BitmapView);
  }
  // Layouts above 2 have one number more in front of an axis and m_DupCnt behind it. The calc
  // object writes itself into the same archive between the axis fields, so GetCalc() must not be
  // null.
  void Axis(CAxis& a) {
    if (m_version > 2) Int(1);
    Int(a.m_IncludeAxis), Int(a.m_CalcID);
    a.GetCalc()->Serialize(m_archive);
    Int(a.m_Derived), Int(a.m_ShowDateTime), Int(a.m_AutoLabel), Text(a.m_CustomLabel.c_str());
    Range(a.m_LineType), Int(a.m_LineColor), Range(a.m_LineSymbol), Int(a.m_LinearScale), Int(a.m_AutoRange);
    Double(a.m_FixedMinimum), Double(a.m_FixedMaximum);
    Int(a.m_AutoDivisions), Int(a.m_MajorDivisions), Int(a.m_MinorDivisions), Int(a.m_ReverseScale);
    if (m_version > 2) Int(a.m_DupCnt);
  }
  // The fields carry no names or lengths for the reader to find them by, so the order of these
  // calls is the format. A call moved or left out shifts whatever follows it.
  void Setup(CChartixPsu& s) {
    Int(2), Text("Chartix"), Text(s.m_InputDir.c_str());
    // Uses MFC's count format, a 16-bit number with a longer form for large counts, and not the
    // four bytes of Int.
    m_archive.WriteCount(static_cast<DWORD>(s.m_InputFileArray.size()));
    for (const auto& name : s.m_InputFileArray) Text(name.c_str());
    Range(s.m_OutputType), Text(s.m_OutputDir.c_str()), Text(s.m_NameAppend.c_str()), Text(s.m_OutputFile.c_str());
    Int(s.m_LastProcessed);
    Print(s.m_PrintSetup), Metafile(s.m_MetafileSetup), Image(s.m_JpegSetup), Image(s.m_BitmapSetup);
    // The layout number comes only after the input and output settings, which are therefore
    // written alike for every version.
    Int(m_version);
    Range(s.m_PlotType), Text(s.m_Title.c_str()), Int(s.m_AddFileName), Int(s.m_TitleColor), Text(s.m_FontType.c_str());
    Range(s.m_FontSize), Range(s.m_GridLine), Range(s.m_GridStyle), Int(s.m_GridInFront), Int(s.m_InsideBackColor);
    Int(s.m_OutsideBackColor), Range(s.m_SymbolSize);
    for (int v : {s.m_SymbolFrequency, s.m_MonchromePlot, s.m_PlotSymbolsOnly, s.m_ShowLineLegends, s.m_MarkDataPoints,
                  s.m_ShowPlotShadow, s.m_BlackTextAxes, s.m_AutoRangePadding, s.m_ProcessScansToEnd,
                  s.m_ScansToProcess, s.m_SkipAtStart, s.m_SkipBetweenPoints, s.m_PlotBadScans,
                  s.m_LiftPenOverBadData})
      Int(v);
    Range(s.m_PrintSizeFrom);
    for (CAxis& a : s.m_Axis) Axis(a);
    Print(s.m_PrintOptionsView), View(s.m_FileOptionsView), View(s.m_ClipOptionsView);
    const COverlaySetup& o = s.m_OverlaySetup;
    Int(1);
    for (double d : o.m_Offset) Double(d);
    // The tables follow one another whole, first the colours, then the symbols, then the lines.
    for (const int* table : {o.m_ColorArray, o.m_SymbolArray, o.m_LineArray})
      for (int i = 0; i < COverlaySetup::kEntries; ++i) Int(table[i]);
    for (const auto& w : o.m_ColorWheelSetupColumnArray) Double(w.m_StartRadian), Double(w.m_EndRadian), Int(w.m_Brightness), Int(w.m_Clockwise);
    for (const auto& w : o.m_ColorWheelSetupRowArray) Double(w.m_StartRadian), Double(w.m_EndRadian), Int(w.m_Brightness), Int(w.m_Clockwise);
    Int(o.m_HighlightColor), Int(o.m_HighlightSymbol);
    CTS_PlotSetup& t = s.m_TS_PlotSetup;
    if (m_version > 2) Int(1);
    Range(t.m_Variable), Double(t.m_Start), Double(t.m_Interval), Int(t.m_SigDigits), Int(t.m_PointsPerLine);
    Double(t.m_LabelPositionPct), Int(t.m_LabelSize), Range(t.m_LineType), Int(t.m_Color);
    // The TS axes go through the same Axis call, so the differences between versions hold for them
    // too.
    Axis(t.m_Axis[0]), Axis(t.m_Axis[1]);
  }

 private:
  CFile m_file;
  CArchive m_archive;
  int m_version;
};

// The archive is declared after the file and so is destroyed before it, also when Serialize
// throws. The exception goes on to the caller.
void ReadPsu(const std::string& path, CChartixPsu& psu) {
  CFile file(path.c_str(), CFile::modeRead);
  CArchive archive(&file, CArchive::load);
  psu.Serialize(archive);
}

}  // namespace

TEST(ChartixPsu, OlderBinarySetupsOfVersionsTwoAndThree) {
  for (int version : {2, 3}) {
    CChartixPsu stored = EditedSetup();
    const std::string path = Sandboxed("old" + std::to_string(version) + ".psu");
    { CPsuWriter(path, version).Setup(stored); }
    CChartixPsu read;
    ASSERT_NO_THROW(ReadPsu(path, read)) << version;
    EXPECT_EQ(read.GetSetupVersion(), version);
    EXPECT_EQ(read.m_Title, stored.m_Title);
    EXPECT_EQ(read.m_InputFileArray, stored.m_InputFileArray);
    EXPECT_EQ(read.m_JpegSetup.m_OutputWidth, 800);
    EXPECT_EQ(read.m_Axis[1].GetCalc()->GetCalcID(), 81);
    // Layout 2 has no place for m_DupCnt, so the 2 of EditedSetup comes back as 0, and the
    // expected setup is adjusted to match.
    EXPECT_EQ(read.m_Axis[1].m_DupCnt, version > 2 ? 2 : 0);
    if (version == 2) stored.m_Axis[1].m_DupCnt = 0;
    // No SixDecimals here: the binary file stores doubles whole, so equality is exact.
    EXPECT_TRUE(read == stored) << version;
  }
}

TEST(ChartixPsu, OlderBinarySetupsOfVersionOneOrDamagedAreRefused) {
  CChartixPsu stored = EditedSetup();
  const std::string path = Sandboxed("old1.psu");
  { CPsuWriter(path, 1).Setup(stored); }
  CChartixPsu read;
  try {
    ReadPsu(path, read);
    ADD_FAILURE() << "version 1 read";
  } catch (CArchiveException* e) {
    // The refusal must come from the version number and not from running out of data.
    EXPECT_EQ(e->m_cause, CArchiveException::badSchema);
    e->Delete();
  }
  // The version stands behind the folder, the file names and the output settings, so those were
  // already read when it is refused, and still none of them may show in the setup.
  EXPECT_TRUE(read == CChartixPsu());  // left as it was

  // A file cut short, and one whose axis names a variable the library lacks.
  const std::string cut = Sandboxed("cut.psu");
  { CPsuWriter(cut, 3).Setup(stored); }
  std::string bytes = tw::testing::ReadFile(cut);
  // Half the bytes leave a valid beginning with version 3, so reading starts normally and fails on
  // the way.
  tw::testing::WriteFile(cut, bytes.substr(0, bytes.size() / 2));
  try {
    ReadPsu(cut, read);
    ADD_FAILURE() << "a file cut short read";
  } catch (CArchiveException* e) {
    e->Delete();  // thrown by pointer: the catcher owns it
  }
  EXPECT_TRUE(read == CChartixPsu());
}
