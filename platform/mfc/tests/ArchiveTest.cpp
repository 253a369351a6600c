// The older binary setup files: numbers, counted strings and string lists
// round-trip byte for byte, and broken files raise the archive's errors.
#include <gtest/gtest.h>

#include "platform/mfc/Archive.h"
#include "platform/testing/Sandbox.h"

namespace {

// Lets the callback write into a fresh setup.psu and returns the file's bytes. The file stays in
// the sandbox, where both tests open it again for loading. The archive is closed before its file,
// so what it still buffers reaches the disk.
std::string Stored(const std::function<void(CArchive&)>& write) {
  const auto path = (tw::testing::SandboxDir() / "setup.psu").string();
  CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
  {
    CArchive ar(&file, CArchive::store);
    write(ar);
    ar.Close();
  }
  file.Close();
  return tw::testing::ReadFile(path);
}

TEST(Archive, WritesTheLayoutsAndReadsThemBack) {
  CString longText('x', 300);
  CStringArray files;
  files.Add("/data/a.cnv");
  files.Add("b.cnv");
  const std::string bytes = Stored([&](CArchive& ar) {
    ar << int32_t{2} << CString("Filter") << 2.5 << longText;
    SerializeElements(ar, files);
  });
  // Numbers are little-endian. A short string has a one-byte length, while 300 needs 0xFF and then
  // two bytes, 0x012C. The list starts with a two-byte count. Explicit sizes keep the zero bytes,
  // and "\x06" stands apart from "Filter" because the F would otherwise be read as another hex
  // digit.
  const std::string expected = std::string("\x02\x00\x00\x00", 4) + "\x06" "Filter" +
                               std::string("\x00\x00\x00\x00\x00\x00\x04\x40", 8) + "\xFF" + std::string("\x2C\x01", 2) +
                               std::string(300, 'x') + std::string("\x02\x00", 2) + "\x0B/data/a.cnv" + "\x05" "b.cnv";
  EXPECT_EQ(bytes, expected);

  const auto path = (tw::testing::SandboxDir() / "setup.psu").string();
  CFile file(path.c_str(), CFile::modeRead);
  CArchive ar(&file, CArchive::load);
  int32_t version = 0;
  CString name, text;
  double value = 0;
  CStringArray back;
  ar >> version >> name >> value >> text;
  SerializeElements(ar, back);
  EXPECT_EQ(version, 2);
  EXPECT_EQ(name, "Filter");
  EXPECT_EQ(value, 2.5);
  EXPECT_EQ(text.GetLength(), 300);
  ASSERT_EQ(back.GetSize(), 2);
  EXPECT_EQ(back[1], "b.cnv");
}

TEST(Archive, AShortFileAWrongDirectionAndABadLengthRaiseTheArchivesErrors) {
  // Three bytes in all: a number that reads back properly, then a string length of 200 with no
  // text behind it.
  Stored([](CArchive& ar) { ar << int16_t{7} << BYTE{200}; });
  const auto path = (tw::testing::SandboxDir() / "setup.psu").string();
  CFile file(path.c_str(), CFile::modeRead);
  CArchive ar(&file, CArchive::load);
  // Gives the cause of the archive exception that the call raises, or -1 when none is raised, so a
  // missing error fails the comparison.
  auto causeOf = [](const std::function<void()>& f) {
    try {
      f();
    } catch (CArchiveException* e) {
      const int cause = e->m_cause;
      e->Delete();
      return cause;
    }
    return -1;
  };
  int16_t small = 0;
  ar >> small;
  CString text;
  EXPECT_EQ(causeOf([&] { ar >> text; }), CArchiveException::endOfFile) << "a length of 200 with nothing after it";
  EXPECT_EQ(causeOf([&] { ar << int32_t{1}; }), CArchiveException::readOnly);
  CFileException error;
  CFile missing;
  // Given an error object, Open reports the failure through its result and that object, not by
  // throwing.
  EXPECT_FALSE(missing.Open("/no/such/folder/x.psu", CFile::modeRead, &error));
  EXPECT_EQ(error.m_cause, CFileException::badPath);
}

}  // namespace
