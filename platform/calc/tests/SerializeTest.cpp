// Variable lists in the older binary setup files: a list and the settings
// its variables stand for round-trip through a real archive file, bytes laid
// out by hand read as the layout says, and damaged files raise the
// archive's errors without leaking what was read.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "platform/calc/CalcClasses.h"
#include "platform/calc/StaticData.h"
#include "platform/mfc/Archive.h"
#include "platform/mfc/Exception.h"
#include "platform/testing/Sandbox.h"

namespace {

using namespace CalcCTD;

// Store and Load share this one path, so the file left by the last Store can be read back by the
// test, and each Load overwrites it.
std::string Path() { return (tw::testing::SandboxDir() / "setup.psu").string(); }

// Runs the callback on a storing archive and returns the bytes that reached the disk. The archive
// is closed, and its scope ended, before the file is closed, because it buffers its output and
// writes the rest through that file.
std::string Store(const std::function<void(CArchive&)>& write) {
  CFile file(Path().c_str(), CFile::modeCreate | CFile::modeWrite);
  {
    CArchive ar(&file, CArchive::store);
    write(ar);
    ar.Close();
  }
  file.Close();
  return tw::testing::ReadFile(Path());
}

// The file is declared before the archive that refers to it, so the archive is destroyed first,
// also when the callback throws.
void Load(const std::string& bytes, const std::function<void(CArchive&)>& read) {
  tw::testing::WriteFile(Path(), bytes);
  CFile file(Path().c_str(), CFile::modeRead);
  CArchive ar(&file, CArchive::load);
  read(ar);
}

// Lays the value out lowest byte first by shifting, whatever the byte order of the machine: 17
// gives 11 00 00 00 in hexadecimal. The cast to unsigned keeps the shifts plain for negative
// values, so -1 gives four FF bytes.
std::string I32(int32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[static_cast<std::size_t>(i)] = static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
  return s;
}

// The bit pattern is copied out with memcpy, as reading a double through an integer pointer is
// undefined, and is then written lowest byte first: 1.0 gives six 00 bytes, then F0 3F.
std::string F64(double v) {
  uint64_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  std::string s(8, '\0');
  for (int i = 0; i < 8; ++i) s[static_cast<std::size_t>(i)] = static_cast<char>((bits >> (8 * i)) & 0xFF);
  return s;
}

// The settings live in the library and not in the list, so they outlast a test. Writing a default
// structure before and after each one keeps a latitude or window size from reaching the next.
class CalcSerialize : public ::testing::Test {
 protected:
  void SetUp() override { SCalcStaticData().SetCalcLibraryStaticData(); }
  void TearDown() override { SCalcStaticData().SetCalcLibraryStaticData(); }
};

TEST_F(CalcSerialize, ListAndItsSettingsRoundTrip) {
  CCalcArray list;
  // The pointer stays usable after Add, which lets the two named variables below receive their
  // names when they are already in the list.
  auto add = [&](int id, int unit, int ordinal) {
    CCalc* calc = CreateCalcObject(id);
    calc->SetUnitID(unit);
    calc->SetOrdinal(ordinal);
    list.Add(calc);
    return calc;
  };
  add(81, 9, 1);
  add(17, 15, 0);
  add(0, 20, 0);
  add(55, 61, 1);
  add(51, 40, 0);
  add(61, 6, 0);
  add(63, 8, 0);
  add(2, 24, 0);
  static_cast<CUserPolynomialCalc*>(add(87, -1, 2))->SetSensorName("Gas Tension");
  static_cast<CUserDefinedCalc*>(add(86, -1, 0))->SetUserName("my variable");
  add(8004, 81, 1);
  // An empty entry is part of the list: it is counted and comes back as null at index 11, making
  // twelve entries in all.
  list.Add(nullptr);

  SCalcStaticData settings;
  settings.m_dLatitude = 33.5;
  settings.m_dDescentRateWindowSize = 3.0;
  settings.m_dOxygenWindowSize = 4.5;
  settings.m_bApplyHysteresisCorrection = 0;
  settings.m_bApplyTauCorrection = 0;
  settings.m_dAvgSVMinimumPressure = 7.0;
  settings.m_dAvgSVMinimumSalinity = 21.0;
  settings.m_dPlumeThetaB = 1.25;
  settings.m_dPlumeSalinityB = 34.5;
  settings.m_dPlumeThetaZSalinityZRatio = -0.5;
  settings.m_dPlumeReferencePressure = 1500.0;
  settings.m_dPotentialTempAnomalyA0 = 0.75;
  settings.m_dPotentialTempAnomalyA1 = 0.125;
  settings.m_nPotentialTempAnomalyA1Multiplier = 1;
  // This must come before storing, because the list writes the settings it finds in the library
  // and knows nothing of this structure.
  settings.SetCalcLibraryStaticData();
  Store([&](CArchive& ar) { list.Serialize(ar); });

  // Reading the list puts the variables' settings back into the library.
  SCalcStaticData().SetCalcLibraryStaticData();
  CCalcArray read;
  read.Add(CreateCalcObject(70));  // replaced, not appended to
  Load(tw::testing::ReadFile(Path()), [&](CArchive& ar) { read.Serialize(ar); });
  // Twelve entries and not thirteen: the variable added before the read must be gone.
  ASSERT_EQ(read.GetSize(), list.GetSize());
  EXPECT_TRUE(read.IsEqual(list));
  EXPECT_EQ(static_cast<CUserPolynomialCalc*>(read.GetAt(8))->GetSensorName(), "Gas Tension");
  EXPECT_EQ(read.GetAt(9)->FullName(), "my variable");
  EXPECT_EQ(read.GetAt(11), nullptr);
  SCalcStaticData back;
  // Fetched from the library after it was reset to defaults, so the values assigned above can only
  // have come from the file. Settings not assigned above are defaults on both sides.
  back.GetCalcLibraryStaticData();
  EXPECT_TRUE(back == settings);
}

// The values are chosen so that misplaced fields show: the two oxygen flags differ, 0 then 1, and
// the empty entry is a bare -1 with no version, unit or ordinal after it.
TEST_F(CalcSerialize, ReadsTheLayoutWrittenByHand) {
  // Count; then per entry the identifier, version 1, unit, ordinal and the
  // variable's own settings: depth (latitude), oxygen (window size,
  // hysteresis and tau flags), the user-defined variable (counted name),
  // an empty entry.
  const std::string bytes = I32(4) + I32(17) + I32(1) + I32(15) + I32(0) + F64(-12.25) +  //
                            I32(55) + I32(1) + I32(61) + I32(1) + F64(6.0) + I32(0) + I32(1) +  //
                            I32(86) + I32(1) + I32(-1) + I32(0) + "\x05" "mixed" +           //
                            I32(-1);
  CCalcArray list;
  Load(bytes, [&](CArchive& ar) { list.Serialize(ar); });
  ASSERT_EQ(list.GetSize(), 4);
  EXPECT_EQ(list[0]->GetCalcID(), 17);
  EXPECT_EQ(list[0]->GetUnitID(), 15);
  EXPECT_EQ(list[1]->GetCalcID(), 55);
  EXPECT_EQ(list[1]->GetUnitID(), 61);
  EXPECT_EQ(list[1]->GetOrdinal(), 1);
  EXPECT_EQ(list[2]->FullName(), "mixed");
  EXPECT_EQ(list[3], nullptr);
  EXPECT_EQ(CDepthCalc::GetLatitude(), -12.25);
  EXPECT_EQ(COxTWL_Calc::GetWindowSize(), 6.0);
  EXPECT_EQ(LibraryStaticData().m_bApplyHysteresisCorrection, 0);
  EXPECT_EQ(LibraryStaticData().m_bApplyTauCorrection, 1);

  // Storing the same list gives the same bytes.
  EXPECT_EQ(Store([&](CArchive& ar) { list.Serialize(ar); }), bytes);
}

TEST_F(CalcSerialize, DamagedFilesRaiseTheArchiveErrors) {
  struct Case {
    const char* what;
    std::string bytes;
    int cause;
  };
  // The short record stops after the unit, so reading the ordinal runs into the end of the file.
  // The count of 1000 has only four bytes behind it and is reported as a bad index, not as an end
  // of file. The last case uses an identifier that exists, 70, with version 2, so that the version
  // alone is at fault.
  const Case cases[] = {
      {"short record", I32(1) + I32(17) + I32(1) + I32(15), CArchiveException::endOfFile},
      {"count beyond the file", I32(1000) + I32(-1), CArchiveException::badIndex},
      {"negative count", I32(-2), CArchiveException::badIndex},
      {"unknown identifier", I32(1) + I32(123456) + I32(1) + I32(0) + I32(0), CArchiveException::badSchema},
      {"unknown version", I32(1) + I32(70) + I32(2) + I32(49) + I32(0), CArchiveException::badSchema},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CCalcArray list;
    // Stays -1 if nothing is thrown, which matches no expected cause, so a damaged file that reads
    // without an error fails the case.
    int cause = -1;
    Load(c.bytes, [&](CArchive& ar) {
      try {
        list.Serialize(ar);
      } catch (CArchiveException* e) {
        cause = e->m_cause;
        // MFC exceptions are thrown as pointers, and the handler that ends one has to release it
        // with Delete.
        e->Delete();
      }
    });
    EXPECT_EQ(cause, c.cause);
  }
}

}  // namespace
