// Fonts, text metrics and extents, and where text lands for each alignment.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/gdi/Fonts.h"
#include "platform/mfc/TextMetrics.h"
#include "platform/gdi/tests/Canvas.h"

using tw::gdi::testing::Canvas;
using tw::gdi::testing::Describe;

namespace {

// height keeps its sign: negative asks for a character height, positive for a cell height. The
// structure starts zeroed and one byte less than the face field is copied, so a name too long is
// cut and still ends in a null.
LOGFONT Font(const char* face, int height, int weight = FW_NORMAL) {
  LOGFONT lf{};
  lf.lfHeight = height;
  lf.lfWeight = weight;
  std::strncpy(lf.lfFaceName, face, sizeof(lf.lfFaceName) - 1);
  return lf;
}

}  // namespace

TEST(Text, WindowsFacesMapToInstalledFamiliesOfTheSameRole) {
  struct { const char* face; BYTE pitch; const char* family; } cases[] = {
      {"Arial", 0, "Liberation Sans"},
      {"MS Sans Serif", 0, "Liberation Sans"},
      {"Microsoft Sans Serif", 0, "Liberation Sans"},
      {"courier new", 0, "Liberation Mono"},
      {"Times New Roman", 0, "Liberation Serif"},
      {"DejaVu Sans Mono", 0, "DejaVu Sans Mono"},
      {"No Such Face", FIXED_PITCH | FF_MODERN, "Liberation Mono"},
      {"No Such Face", VARIABLE_PITCH | FF_ROMAN, "Liberation Serif"},
      {"", 0, "Liberation Sans"},
  };
  // The lower-case "courier new" checks that case does not matter, and the two "No Such Face" rows
  // that an unknown name is decided by its pitch and family bits.
  for (const auto& c : cases) EXPECT_EQ(tw::gdi::MapFontFamily(c.face, c.pitch), c.family) << c.face;

  const std::vector<std::string> families = tw::gdi::FontFamilies();
  for (const char* f : {"Arial", "Courier New", "Times New Roman", "Liberation Sans", "DejaVu Sans"})
    EXPECT_NE(std::find(families.begin(), families.end(), f), families.end()) << f;
  EXPECT_TRUE(std::is_sorted(families.begin(), families.end()));
  // The list holds Windows names next to installed ones, in sorted order, but "Sans Serif" must
  // not be offered as a family.
  EXPECT_EQ(std::find(families.begin(), families.end(), "Sans Serif"), families.end());

  int listed = 0;
  // The counter's address travels through the LPARAM, and returning 1 asks for the next font. An
  // entry of another type than TrueType would leave the total short.
  auto count = [](const LOGFONT*, const TEXTMETRIC*, DWORD type, LPARAM data) {
    *reinterpret_cast<int*>(data) += type == TRUETYPE_FONTTYPE;
    return 1;
  };
  EnumFontFamiliesEx(nullptr, nullptr, count, reinterpret_cast<LPARAM>(&listed), 0);
  EXPECT_EQ(listed, static_cast<int>(families.size()));
}

TEST(Text, HeightsAreCharacterHeightsWhenNegativeAndCellHeightsWhenPositive) {
  for (int h : {8, 12, 16, 24, 40}) {
    const TEXTMETRIC em = tw::gdi::DeviceTextMetrics(Font("Arial", -h));
    EXPECT_EQ(em.tmHeight, em.tmAscent + em.tmDescent);
    // For -16 the height without internal leading is exactly 16, while for +16 the whole cell is
    // about 16, with one pixel allowed for rounding.
    EXPECT_EQ(em.tmHeight - em.tmInternalLeading, h) << h;
    const TEXTMETRIC cell = tw::gdi::DeviceTextMetrics(Font("Arial", h));
    EXPECT_NEAR(cell.tmHeight, h, 1) << h;
    EXPECT_GT(cell.tmAveCharWidth, 0);
    EXPECT_GE(cell.tmMaxCharWidth, cell.tmAveCharWidth);
  }
}

TEST(Text, ExtentsAddUpTheCharacterWidthsAndFixedPitchIsFixed) {
  Canvas canvas(10, 10);
  CFont courier;
  const LOGFONT mono = Font("Courier New", -20);
  courier.CreateFontIndirect(&mono);
  canvas.dc.SelectObject(&courier);
  TEXTMETRIC tm{};
  ASSERT_TRUE(canvas.dc.GetTextMetrics(&tm));
  EXPECT_EQ(canvas.dc.GetTextExtent("iiii", 4).cx, canvas.dc.GetTextExtent("WWWW", 4).cx);
  EXPECT_EQ(canvas.dc.GetTextExtent("WWWW", 4).cx, 4 * tm.tmAveCharWidth);
  EXPECT_EQ(canvas.dc.GetTextExtent("WWWW", -1).cy, tm.tmHeight);

  CFont arial;
  const LOGFONT sans = Font("Arial", -16);
  arial.CreateFontIndirect(&sans);
  canvas.dc.SelectObject(&arial);
  int widths[256] = {};
  ASSERT_TRUE(canvas.dc.GetCharWidth(0, 255, widths));
  const char* text = "Salinity 34.5";
  int sum = 0;
  // The cast keeps a character above 127 from becoming a negative index. The plain sum equals the
  // extent only if no kerning is applied between characters.
  for (const char* c = text; *c; ++c) sum += widths[static_cast<unsigned char>(*c)];
  EXPECT_EQ(canvas.dc.GetTextExtent(text, -1).cx, sum);
  EXPECT_GT(canvas.dc.GetTextExtent("WWW", 3).cx, canvas.dc.GetTextExtent("iii", 3).cx);
  char face[32] = {};
  // The name given is the one asked for, not the family it is drawn with, and the count of 5
  // leaves out the terminating null.
  EXPECT_EQ(canvas.dc.GetTextFace(sizeof(face), face), 5);
  EXPECT_STREQ(face, "Arial");
}

TEST(Text, TheWindowLayerMeasuresTextAtLeastAsWideAsItIsDrawn) {
  // Dialogs are laid out from the window layer's model of the fonts; the
  // text drawn in them must fit, in every size and weight of every family.
  for (const char* face : {"MS Sans Serif", "Arial", "Courier New", "Times New Roman"}) {
    for (int weight : {FW_NORMAL, FW_BOLD}) {
      for (int height = 6; height <= 40; ++height) {
        LOGFONT lf = tw::mfc::LogFontFromPoints(face, 8, weight);
        // The helper supplies the other fields for 8 points; the height is then replaced in
        // pixels, as the loop tests the sizes from 6 to 40.
        lf.lfHeight = -height;
        const HFONT font = tw::mfc::CreateFontObject(lf);
        std::string all;
        for (int c = 32; c < 127; ++c) all += static_cast<char>(c);
        for (const std::string& text : {all, std::string("Instrument configuration file"), std::string("W")}) {
          const int drawn = tw::gdi::DeviceTextExtent(lf, text.data(), static_cast<int>(text.size())).cx;
          const int measured = tw::mfc::TextExtent(font, text).cx;
          EXPECT_GE(measured, drawn) << face << " " << weight << " " << height << " " << text;
          // And not much wider in the sans-serif family that draws the dialogs.
          if (std::string(face) == "Arial" && height >= 8) {
            // A text drawn 80 wide may be measured up to 80 + 10 + 1 = 91.
            EXPECT_LE(measured, drawn + drawn / 8 + 1) << face << " " << weight << " " << height << " " << text;
          }
        }
        tw::mfc::DeleteFontObject(font);
      }
    }
  }
}

TEST(Text, AlignmentPutsTheTextCellAroundTheReferencePoint) {
  CFont arial;
  const LOGFONT lf = Font("Arial", -20);
  arial.CreateFontIndirect(&lf);
  struct { UINT align; } cases[] = {{TA_LEFT | TA_TOP}, {TA_RIGHT | TA_BOTTOM}, {TA_CENTER | TA_BASELINE}};
  for (const auto& c : cases) {
    Canvas canvas(200, 100);
    canvas.dc.SelectObject(&arial);
    canvas.dc.SetBkMode(TRANSPARENT);
    canvas.dc.SetTextAlign(c.align);
    TEXTMETRIC tm{};
    canvas.dc.GetTextMetrics(&tm);
    const CSize size = canvas.dc.GetTextExtent("Hg", 2);
    canvas.dc.TextOut(100, 50, "Hg", 2);
    const RECT ink = canvas.Ink();
    // The cell the alignment gives; the glyphs' ink lies inside it.
    const int left = (c.align & TA_CENTER) == TA_CENTER ? 100 - size.cx / 2 : (c.align & TA_RIGHT) ? 100 - size.cx : 100;
    // TA_BASELINE (24) contains the bit of TA_BOTTOM (8), as TA_CENTER (6) contains that of
    // TA_RIGHT (2). So the wider value is compared whole and first; a simple bit test would take
    // baseline for bottom and centre for right.
    const int top = (c.align & TA_BASELINE) == TA_BASELINE ? 50 - tm.tmAscent : (c.align & TA_BOTTOM) ? 50 - tm.tmHeight : 50;
    // One pixel is allowed at the sides since a glyph's ink may overhang its cell a little; above
    // and below there is no slack.
    EXPECT_GE(ink.left, left - 1) << c.align << " " << Describe(ink);
    EXPECT_LE(ink.right, left + size.cx + 1) << c.align << " " << Describe(ink);
    EXPECT_GE(ink.top, top) << c.align << " " << Describe(ink);
    EXPECT_LE(ink.bottom, top + tm.tmHeight) << c.align << " " << Describe(ink);
    // "H" stands on the baseline; "g" reaches below it.
    EXPECT_EQ(ink.bottom > top + tm.tmAscent, true) << c.align;
  }
}

TEST(Text, OpaqueBackgroundFillsTheCellAndTheCurrentPositionAdvances) {
  Canvas canvas(200, 60);
  CFont arial;
  const LOGFONT lf = Font("Arial", -16);
  arial.CreateFontIndirect(&lf);
  canvas.dc.SelectObject(&arial);
  canvas.dc.SetBkColor(RGB(255, 255, 0));
  canvas.dc.SetBkMode(OPAQUE);
  canvas.dc.SetTextAlign(TA_UPDATECP);
  canvas.dc.MoveTo(10, 5);
  // With TA_UPDATECP the 0, 0 given here is ignored: the text starts at the current position, (10,
  // 5), and moves it on by its width, so "c" continues where "ab" ended.
  canvas.dc.TextOut(0, 0, "ab", 2);
  const CSize ab = canvas.dc.GetTextExtent("ab", 2);
  EXPECT_EQ(canvas.dc.GetCurrentPosition().x, 10 + ab.cx);
  canvas.dc.TextOut(0, 0, "c", 1);
  EXPECT_EQ(canvas.dc.GetCurrentPosition().x, 10 + ab.cx + canvas.dc.GetTextExtent("c", 1).cx);
  // The cells lie side by side: background yellow from x 10 to the end of "abc".
  EXPECT_EQ(canvas.At(10, 5), RGB(255, 255, 0));
  // The current position is the first column past the last cell: one to its left is still yellow,
  // the position itself white.
  EXPECT_EQ(canvas.At(canvas.dc.GetCurrentPosition().x - 1, 5), RGB(255, 255, 0));
  EXPECT_TRUE(canvas.White(canvas.dc.GetCurrentPosition().x, 5));
  EXPECT_TRUE(canvas.White(9, 5));
}

TEST(Text, EscapementTurnsTheTextCounterClockwise) {
  Canvas canvas(100, 100);
  LOGFONT lf = Font("Arial", -14);
  // Escapement counts tenths of a degree, so 900 is a quarter turn and the text climbs from (50,
  // 90).
  lf.lfEscapement = 900;
  CFont up;
  up.CreateFontIndirect(&lf);
  canvas.dc.SelectObject(&up);
  canvas.dc.SetBkMode(TRANSPARENT);
  canvas.dc.TextOut(50, 90, "Pressure", -1);
  const RECT ink = canvas.Ink();
  EXPECT_GT(ink.bottom - ink.top, 3 * (ink.right - ink.left)) << Describe(ink);
  EXPECT_LE(ink.bottom, 90);
  EXPECT_GE(ink.left, 50);  // reading upwards, the cell lies to the right of the reference point
}

TEST(Text, DrawTextCentresMeasuresBreaksAndUnderlinesThePrefix) {
  Canvas canvas(200, 100);
  CFont arial;
  const LOGFONT lf = Font("Arial", -16);
  arial.CreateFontIndirect(&lf);
  canvas.dc.SelectObject(&arial);
  TEXTMETRIC tm{};
  canvas.dc.GetTextMetrics(&tm);

  RECT calc{10, 10, 10, 10};
  // DT_CALCRECT adjusts the right and bottom of the rectangle, so the size is read as a difference
  // from the corner at 10, 10.
  EXPECT_EQ(canvas.dc.DrawText("Save as", -1, &calc, DT_SINGLELINE | DT_CALCRECT), tm.tmHeight);
  EXPECT_EQ(calc.right - calc.left, canvas.dc.GetTextExtent("Save as", -1).cx);
  EXPECT_EQ(calc.bottom - calc.top, tm.tmHeight);
  EXPECT_EQ(canvas.Ink().right, 0);  // measuring draws nothing

  // "&File" shows "File" with the F underlined.
  RECT withPrefix{0, 0, 200, 100};
  canvas.dc.DrawText("&File", -1, &withPrefix, DT_SINGLELINE | DT_CALCRECT);
  // The rectangle starts at x 0, so its right edge is the width; being that of "File", it shows
  // that the & takes no room.
  EXPECT_EQ(withPrefix.right, canvas.dc.GetTextExtent("File", -1).cx);

  RECT box{0, 0, 200, 100};
  canvas.dc.SetBkMode(TRANSPARENT);
  canvas.dc.DrawText("Centre", -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  const RECT ink = canvas.Ink();
  // Vertically it is the cell that is centred, and the ink can sit off the cell's middle, hence
  // half a cell of tolerance there against 2 pixels here.
  EXPECT_NEAR((ink.left + ink.right) / 2.0, 100, 2);
  EXPECT_NEAR((ink.top + ink.bottom) / 2.0, 50, tm.tmHeight / 2.0);

  // Word breaking: three words in a box two words wide make two lines.
  RECT narrow{0, 0, canvas.dc.GetTextExtent("alpha beta", -1).cx + 2, 0};
  // The 2 spare pixels let "alpha beta" fit, so the break falls before "gamma" and the height
  // returned is that of two lines.
  const int height = canvas.dc.DrawText("alpha beta gamma", -1, &narrow, DT_WORDBREAK | DT_CALCRECT);
  EXPECT_EQ(height, 2 * tm.tmHeight);
  // A clipped line stays in its rectangle.
  Canvas clipped(100, 40);
  clipped.dc.SelectObject(&arial);
  RECT small{10, 10, 30, 30};
  // Without DT_NOCLIP the text, much wider than the 20 pixels of the rectangle, is cut at its
  // right edge.
  clipped.dc.DrawText("A long line of text", -1, &small, DT_SINGLELINE);
  const RECT c = clipped.Ink();
  EXPECT_GE(c.left, 10);
  EXPECT_LE(c.right, 30) << Describe(c);
}
