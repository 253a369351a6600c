// The reading of a text upload block: the reference length of its lines,
// the lines that are no scans, the skipped scans, and a line split between
// two reads (the instrument halted in the middle of it).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classic/portalk/upload/TextBlockReader.h"

using portalk::CTextBlockReader;

namespace {

// A scan line of `length` characters, its CR and LF counted.
std::string LineOf(int length, char fill = 'A') { return std::string(static_cast<std::size_t>(length - 2), fill) + "\r\n"; }

// Each length counts the line's CR and LF, so it must be at least 2. LinesOf({30, 30, 30}) gives
// 90 characters, the total the tests below cut and bound.
std::string LinesOf(const std::vector<int>& lengths) {
  std::string text;
  for (const int length : lengths) text += LineOf(length);
  return text;
}

struct SCase {
  const char* name;
  std::vector<int> lengths;
  int reference;
  int errors;
};

}  // namespace

TEST(TextBlockReader, TheReferenceLengthIsTheMostFrequentOfTheFirstTenLines) {
  const SCase cases[] = {
      {"the example: only line 12 is bad", {40, 40, 41, 40, 40, 40, 39, 40, 40, 40, 40, 41}, 40, 1},
      {"the 11th line is checked against the reference taken at it", {40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 41}, 40, 1},
      {"a tie goes to the shortest", {41, 41, 41, 41, 41, 40, 40, 40, 40, 40, 41, 40}, 40, 1},
      {"ten lines of 100 or more give 0: every later line is bad", {100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 40}, 0, 2},
      {"ten lines or fewer are never bad", {40, 41, 39, 80, 20, 40, 40}, 0, 0},
  };
  for (const SCase& c : cases) {
    CTextBlockReader reader;
    reader.Start(0);
    const std::string text = LinesOf(c.lengths);
    reader.Add(text.data(), text.size());
    EXPECT_EQ(reader.ReferenceLength(), c.reference) << c.name;
    EXPECT_EQ(reader.Errors(), c.errors) << c.name;
    // A bad line is counted, not dropped: it is still a scan and stays in the text.
    EXPECT_EQ(reader.Scans(), static_cast<int>(c.lengths.size())) << c.name;
    EXPECT_EQ(reader.Text(), text) << c.name;
  }
}

TEST(TextBlockReader, LinesOfFourCharactersOrLessAreNoScansAndSkippedScansAreDropped) {
  CTextBlockReader reader;
  reader.Start(2);
  // The lines of 2 and 4 characters do not use up the skip of 2 either: it falls on the a and b
  // lines, and the c line is the one kept.
  const std::string text = "\r\nS>\r\n" + LineOf(30, 'a') + LineOf(30, 'b') + "dd\r\n" + LineOf(30, 'c') + "S>";
  reader.Add(text.data(), text.size());
  EXPECT_EQ(reader.Scans(), 1);
  EXPECT_EQ(reader.Text(), LineOf(30, 'c'));
  EXPECT_EQ(reader.Pending(), 2u);  // the prompt, no line
}

TEST(TextBlockReader, ALineSplitBetweenTwoReadsIsJoined) {
  const std::string text = LinesOf({30, 30, 30});
  // The cuts run from 0 to 90, both ends included, so either read may be empty, and a cut at 29
  // parts a CR from its LF.
  for (std::size_t cut = 0; cut <= text.size(); ++cut) {
    CTextBlockReader reader;
    reader.Start(0);
    reader.Add(text.data(), cut);
    reader.Add(text.data() + cut, text.size() - cut);
    EXPECT_EQ(reader.Text(), text) << cut;
    EXPECT_EQ(reader.Scans(), 3) << cut;
  }
}

TEST(TextBlockReader, TheWholeTextOfACastStreamKeepsItsShortLines) {
  CTextBlockReader reader;
  reader.Start(0, true);
  const std::string text = "hdr 1\r\n\r\n" + LineOf(30);
  reader.Add(text.data(), text.size());
  EXPECT_EQ(reader.Text(), text);
}

TEST(TextBlockReader, WhatComesPastTheBlocksBoundIsDroppedAndMarked) {
  CTextBlockReader reader;
  // The bound of 70 falls inside the third line, which would end at 90. The first 50 characters
  // stay under it; after the rest only the two whole lines, 60 characters, count as scans.
  reader.Start(0, false, 70);
  const std::string text = LinesOf({30, 30, 30});
  reader.Add(text.data(), 50);
  EXPECT_FALSE(reader.Overflowed());
  reader.Add(text.data() + 50, text.size() - 50);
  EXPECT_TRUE(reader.Overflowed());
  EXPECT_EQ(reader.Scans(), 2);
}
