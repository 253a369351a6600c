// The sequential files of the classic forms: what Write # puts on a line and
// what Input # takes back, through real files.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "classic/portalk/common/SequentialFile.h"
#include "platform/os/Files.h"
#include "platform/testing/Sandbox.h"

using classic::CSequentialReader;
using classic::CSequentialWriter;

TEST(SequentialFile, WriteAndInputTakeEachKindBackAsWritten) {
  struct SRow {
    enum EKind { kText, kBoolean, kNumber, kSingle } kind;
    std::string text;
    bool boolean;
    double number;
    std::string line;  // as written
  };
  // Quotes inside a text are written as they are, not doubled, and commas need no escape. The last
  // row shows a single cut to seven significant digits with an exponent.
  const std::vector<SRow> rows = {
      {SRow::kText, "TWL69", false, 0, "\"TWL69\""},
      {SRow::kText, "9600,N,8", false, 0, "\"9600,N,8\""},
      {SRow::kText, "Ship, cruise and \"leg\":", false, 0, "\"Ship, cruise and \"leg\":\""},
      {SRow::kText, "", false, 0, "\"\""},
      {SRow::kText, "  blanks kept  ", false, 0, "\"  blanks kept  \""},
      {SRow::kBoolean, "", true, 0, "#TRUE#"},
      {SRow::kBoolean, "", false, 0, "#FALSE#"},
      {SRow::kNumber, "", false, 0, "0"},
      {SRow::kNumber, "", false, -9, "-9"},
      {SRow::kNumber, "", false, 255, "255"},
      {SRow::kSingle, "", false, 525, "525"},
      {SRow::kSingle, "", false, 11075, "11075"},
      {SRow::kSingle, "", false, 1.5, "1.5"},
      {SRow::kSingle, "", false, -0.25, "-0.25"},
      {SRow::kSingle, "", false, 0, "0"},
      {SRow::kSingle, "", false, 123456789, "1.234568E+08"},
  };
  CSequentialWriter writer;
  std::string expected;
  for (const SRow& row : rows) {
    switch (row.kind) {
      case SRow::kText: writer.Text(row.text); break;
      case SRow::kBoolean: writer.Boolean(row.boolean); break;
      // The table keeps both numeric kinds as double; the casts pass each value on as the integer
      // or the float its writer method is being tested with.
      case SRow::kNumber: writer.Number(static_cast<long long>(row.number)); break;
      case SRow::kSingle: writer.Single(static_cast<float>(row.number)); break;
    }
    expected += row.line + "\r\n";
  }
  EXPECT_EQ(writer.Contents(), expected);
  const std::string path = (tw::testing::SandboxDir() / "table.ini").string();
  ASSERT_TRUE(writer.Save(path));
  // A file that cannot be read becomes an empty text here, which fails the comparison instead of
  // ending the test with an exception.
  EXPECT_EQ(tw::os::ReadWholeFile(path).value_or(""), expected);

  std::optional<CSequentialReader> reader = CSequentialReader::Open(path);
  ASSERT_TRUE(reader);
  EXPECT_EQ(reader->LineCount(), rows.size());
  for (const SRow& row : rows) {
    std::string text;
    // The outputs start at values that are wrong for the row, the opposite truth value or -1, so a
    // read that reports success without storing anything is noticed.
    bool boolean = !row.boolean;
    double number = -1;
    switch (row.kind) {
      case SRow::kText:
        ASSERT_TRUE(reader->Text(&text)) << row.line;
        EXPECT_EQ(text, row.text) << row.line;
        break;
      case SRow::kBoolean:
        ASSERT_TRUE(reader->Boolean(&boolean)) << row.line;
        EXPECT_EQ(boolean, row.boolean);
        break;
      case SRow::kNumber:
      case SRow::kSingle:
        ASSERT_TRUE(reader->Number(&number)) << row.line;
        // The tolerance is relative because a single loses digits when written: 123456789 comes
        // back as 123456800, 11 off, with about 123 allowed. For a row of 0 the tolerance is 0 as
        // well, so it must match exactly.
        EXPECT_NEAR(number, row.number, std::abs(row.number) * 1e-6) << row.line;
        break;
    }
  }
  EXPECT_TRUE(reader->AtEnd());
  std::string text;
  EXPECT_FALSE(reader->Text(&text)) << "past the last line there is no record";
}

TEST(SequentialFile, ARecordOfTheWrongKindIsRefusedAndNotTaken) {
  // Six lines, read with ten calls. A refused call must leave its line in place for the next one,
  // so the order of the calls below matters: "AFM" is refused twice before Text takes it.
  CSequentialReader reader("\"AFM\"\r\n\"9600\"\r\n#TRUE#\r\nabc\r\n\"one\" and \"two\"\r\n1\r\n");
  bool boolean = false;
  double number = 0;
  std::string text;
  EXPECT_FALSE(reader.Boolean(&boolean)) << "a text is no truth value";
  EXPECT_FALSE(reader.Number(&number)) << "nor a number";
  ASSERT_TRUE(reader.Text(&text));
  ASSERT_TRUE(reader.Number(&number)) << "a quoted number reads as its number";
  EXPECT_EQ(number, 9600);
  EXPECT_FALSE(reader.Number(&number)) << "#TRUE# is no number";
  ASSERT_TRUE(reader.Boolean(&boolean));
  EXPECT_TRUE(boolean);
  EXPECT_FALSE(reader.Number(&number));
  ASSERT_TRUE(reader.Text(&text)) << "an unquoted line reads as its text";
  EXPECT_EQ(text, "abc");
  ASSERT_TRUE(reader.Text(&text));
  EXPECT_EQ(text, "one\" and \"two") << "between the first and the last quote of its line";
  ASSERT_TRUE(reader.Boolean(&boolean));
  EXPECT_TRUE(boolean) << "a number is a truth value";
  // Only the six successful calls count; the four refusals have not moved the reader on.
  EXPECT_EQ(reader.LinesRead(), 6u);
}

TEST(SequentialFile, AFailedWriteLeavesTheOldFileAndTellsTheFormsErrorNumber) {
  const std::filesystem::path folder = tw::testing::SandboxDir() / "locked";
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "PortalkAF.ini").string();
  // The old file has to exist before the folder loses its write permission. That mode forbids
  // creating or renaming entries in the folder but not writing into an existing file, so a Save
  // that overwrote the file in place would not fail here.
  tw::os::ReplaceFileContents(path, "\"old\"\r\n");
  ::chmod(folder.c_str(), 0500);
  CSequentialWriter writer;
  writer.Text("new");
  int error = 0;
  // The result is only kept here and checked once the folder's mode has been restored.
  const bool saved = writer.Save(path, &error);
  ::chmod(folder.c_str(), 0700);
  // The superuser is not held back by permission bits, so the refusal can be expected only of an
  // ordinary user.
  if (::geteuid() != 0) {
    EXPECT_FALSE(saved);
    EXPECT_EQ(error, 70) << "permission denied";
    EXPECT_EQ(tw::os::ReadWholeFile(path).value_or(""), "\"old\"\r\n");
  }
  // A missing folder gives an error number of its own, so the forms can tell it from a refused
  // permission.
  EXPECT_FALSE(writer.Save((folder / "no such folder" / "x.ini").string(), &error));
  EXPECT_EQ(error, 76) << "path not found";
  EXPECT_FALSE(CSequentialReader::Open((folder / "missing.ini").string()));
}
