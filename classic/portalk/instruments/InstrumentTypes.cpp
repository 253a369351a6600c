/*
 * Holds the fixed table of instrument types, expands it once into a shared vector and answers
 * lookups in it by number and by name. Build turns compact rows into full records, and
 * InstrumentTypes keeps the result, so whichever lookup comes first pays for the building and
 * later ones only read. The lookup by number uses the number as an index, while the lookup by name
 * scans and returns the number stored in the row. The two agree only while each row stands at the
 * index equal to its number. Callers get references into the shared vector, not copies.
 */
#include "classic/portalk/instruments/InstrumentTypes.h"

namespace portalk {
namespace {

// The form in which a type is written in the table: the switches are strings of T and F, so that a
// type's whole set fits on one line, and Build expands them into the bool arrays of
// SInstrumentType. It is a plain aggregate, so the values of a row are matched to the members by
// position, and reordering the members means reordering all the rows. The nested record uses
// designated initialisers instead, which C++20 requires in the order in which ConfigInfo declares
// its fields.
struct SRow {
  // Must equal the row's place in the table, counted from 0: InstrumentTypeOf indexes by place and
  // does not look at this field, while InstrumentNumberOf returns it. TWL66plus, the sixth row,
  // therefore carries 5. The deck unit classes pass the same numbers as constants to their base,
  // 13 for TWL79 and 11 for TWL77, so a renumbering has to reach them as well.
  int16_t number;
  // The key of the lookup by name, compared character by character: "TWL66plus" finds row 5, but
  // "TWL 66plus", as the captions spell it, finds nothing. MakeInstrument compares against some of
  // the same spellings, so a name changed here must be changed there too.
  const char* typeName;
  // Display text only; neither lookup reads it. It may therefore differ from the name, as "TWL 86
  // IM..." does for TWL86, and can be reworded without changing which type is found.
  const char* configureCaption;
  // The character at index i stands for button i + 1. In "TFFFFFTFFFFT", the modem's row, the
  // letters T at indexes 0, 6 and 11 allow buttons 1, 7 and 12.
  const char* buttons;  // T or F for buttons 1 to 12
  // Read in the same way, but one character longer: "FTFFTFFFFFFFF" allows commands 2 and 5. The
  // two strings have the same C++ type, so swapping them in a row still compiles; the thirteenth
  // character would then be dropped from the buttons, and command 13 would always be off.
  const char* menus;    // T or F for menu commands 1 to 13
  // Numbers and their texts are separate fields, and nothing here derives one from the other:
  // TWL66 has UpBaud 9600 beside UpBaudText "19200". Changing a default may therefore need both
  // edits. SetCat reads UpBaud, OptRS485Value and OptIMValue from a record of this same type. No
  // row names OptRS485Value, so it starts false for all types, and OptIMValue starts true only for
  // TWL83IM and TWL86.
  ConfigInfo defaults;
};

// Expands a string of T and F into an array whose length the caller fixes at compile time. Only a
// capital T counts as true; a small t or any other character gives false. A string shorter than N
// leaves the remaining entries false and a longer one is cut at N, both without an error, so the
// length of each string in the table has to be checked by eye. The text must not be null, as its
// characters are read directly.
template <std::size_t N>
std::array<bool, N> Flags(const char* text) {
  // The empty braces set all entries to false. They are needed because the loop can stop before N,
  // and entries it did not reach would otherwise hold indeterminate values.
  std::array<bool, N> flags{};
  // The bound is tested before the character, so nothing is read or written past N entries, and
  // the terminating zero ends a short string. For the TWL86 buttons "TFTFFFTFFFFT", indexes 0, 2,
  // 6 and 11 become true, which are buttons 1, 3, 7 and 12.
  for (std::size_t i = 0; i < N && text[i]; ++i) flags[i] = text[i] == 'T';
  return flags;
}

// Fields not named are zero, false or empty. Some records disagree with
// themselves (TWL 72 baud 9600 beside the baud text "600", TWL 67 parity N
// and 8 bits beside options for E and 7, TWL 86 upload baud 0, TWL 71 two
// upload choices): the records hold them so, and the program's defaults are
// normalised from them at start.
std::vector<SInstrumentType> Build() {
  // A new type goes at the end with the next number, and kInstrumentTypeCount must rise with it: a
  // constant above the number of rows would let InstrumentTypeOf index past the vector, and one
  // below it would hide the last types behind the first. A choice's Enabled and Value fields are
  // set independently; TWL64Interface enables both OptData7 and OptData8 but gives a true Value
  // only to OptData8. Rows without a version choice set both version captions to one blank, which
  // is not the same as leaving them out, since an unnamed caption would be empty.
  const SRow rows[] = {
      {0, "TWL64Interface", "TWL 64 Interface...", "FFFFFFTFFFFF", "FTFFTFFFFFFFF",
          {.Baud = 19200, .Parity = "N", .Databits = 8, .Mode = "NULL",
           .FormCaption = "TWL 64 Interface Configuration Options", .OptVerLessEnabled = true,
           .OptVerLessCaption = "Version less than 5.0", .OptVerGreatEnabled = true, .OptVerGreatValue = true,
           .OptVerGreatCaption = "Version 5.0 or greater", .OptRS232Enabled = true, .OptRS232Value = true,
           .cbBaudEnabled = true, .BaudText = "19200", .OptData7Enabled = true, .OptData8Enabled = true,
           .OptData8Value = true, .OptParityEEnabled = true, .OptParityOEnabled = true, .OptParityNEnabled = true,
           .OptParityNValue = true, .UpBaudText = "9600", .TempSerial = "-9", .CondSerial = "-9"}},
      {1, "TWL64Modem", "TWL 64 Modem...", "TFFFFFTFFFFT", "TTFFTFFFFFFFF",
          {.Baud = 300, .Parity = "N", .Databits = 8, .Mode = "NULL",
           .FormCaption = "TWL 64 Modem Configuration Options", .OptVerLessCaption = " ", .OptVerGreatCaption = " ",
           .OptRS232Enabled = true, .OptRS232Value = true, .BaudText = "300", .OptData8Enabled = true,
           .OptData8Value = true, .OptParityNEnabled = true, .OptParityNValue = true, .UpBaudText = "9600",
           .TempSerial = "-9", .CondSerial = "-9"}},
      {2, "TWL64Remote", "TWL 64 Remote Out...", "TFFFFFTFFFFT", "TTFFTFFFFFFFF",
          {.Baud = 9600, .Parity = "N", .Databits = 8, .Mode = "NULL",
           .FormCaption = "TWL 64 Remote Output Configuration Options", .OptVerLessCaption = " ",
           .OptVerGreatCaption = " ", .OptRS232Enabled = true, .OptRS232Value = true, .cbBaudEnabled = true,
           .BaudText = "9600", .OptData8Enabled = true, .OptData8Value = true, .OptParityNEnabled = true,
           .OptParityNValue = true, .UpBaudText = "9600", .TempSerial = "-9", .CondSerial = "-9"}},
      {3, "TWL64Uplink", "TWL 64 9600 Baud Uplink...", "TFFFFFTFFFFT", "TFFFFFFFFFFFF",
          {.Baud = 19200, .Parity = "N", .Databits = 8, .Mode = "NULL",
           .FormCaption = "TWL 64 9600 Baud Uplink Configuration Options", .OptVerLessCaption = " ",
           .OptVerGreatCaption = " ", .OptRS232Enabled = true, .OptRS232Value = true, .BaudText = "19200",
           .OptData8Enabled = true, .OptData8Value = true, .OptParityNEnabled = true, .OptParityNValue = true,
           .UpBaudText = "9600", .TempSerial = "-9", .CondSerial = "-9"}},
      {4, "TWL66", "TWL 66...", "TFTTFTTTFTTT", "TTTTFTTTFTTFT",
          {.Baud = 600, .UpBaud = 9600, .Parity = "E", .Databits = 7, .Mode = "NULL",
           .FormCaption = "TWL 66 Configuration Options", .OptVerLessEnabled = true,
           .OptVerLessCaption = "Version less than 4.0", .OptVerGreatEnabled = true, .OptVerGreatValue = true,
           .OptVerGreatCaption = "Version 4.0 or greater", .OptRS232Enabled = true, .OptRS232Value = true,
           .OptRS485Enabled = true, .OptIMEnabled = true, .cbBaudEnabled = true, .BaudText = "600",
           .OptData7Enabled = true, .OptData7Value = true, .OptData8Enabled = true, .OptParityEEnabled = true,
           .OptParityEValue = true, .OptParityOEnabled = true, .OptParityNEnabled = true, .Tab2Enabled = true,
           .cbUpBaudEnabled = true, .UpBaudText = "19200", .OptByScanRangeEnabled = true,
           .OptByScanRangeValue = true, .Opt1FileEnabled = true, .Tab3Enabled = true,
           .OptHeaderPromptEnabled = true, .OptHeaderPromptValue = true, .OptHeaderDefaultEnabled = true,
           .OptHeaderNoEnabled = true, .TempSerial = "-9", .CondSerial = "-9"}},
      {5, "TWL66plus", "TWL 66plus...", "TFTTTTTTFTTT", "TTTTTTFTFTTTT",
          {.Baud = 9600, .UpBaud = 9600, .Parity = "N", .Databits = 8, .Mode = "MOORED",
           .FormCaption = "TWL 66plus Configuration Options", .OptVerLessCaption = " ", .OptVerGreatCaption = " ",
           .OptRS232Enabled = true, .OptRS232Value = true, .OptRS485Enabled = true, .OptIMEnabled = true,
           .cbBaudEnabled = true, .BaudText = "9600", .OptData8Enabled = true, .OptData8Value = true,
           .OptParityNEnabled = true, .OptParityNValue = true, .Tab2Enabled = true, .UpBaudText = "9600",
           .OptByScanRangeEnabled = true, .OptByScanRangeValue = true, .Opt1FileEnabled = true, .Tab3Enabled = true,
           .OptHeaderPromptEnabled = true, .OptHeaderPromptValue = true, .OptHeaderDefaultEnabled = true,
           .OptHeaderNoEnabled = true, .TempSerial = "-9", .CondSerial = "-9"}},
      {6, "TWL67", "TWL 67...", "TFTTFTTTFFTT", "TTTTFTTTFTTFT",
          {.Baud = 9600, .UpBaud = 9600, .Parity = "N", .Databits = 8, .Mode = "NULL",
           .FormCaption = "TWL 67 Configuration Options", .OptVerLessEnabled = true,
           .OptVerLessCaption = "Version less than 3.0", .OptVerGreatEnabled = true, .OptVerGreatValue = true,
           .OptVerGreatCaption = "Version 3.0 or greater", .OptRS232Enabled = true, .OptRS232Value = true,
           .cbBaudEnabled = true, .BaudText = "9600", .OptData7Enabled = true, .OptData7Value = true,
           .OptData8Enabled = true, .OptParityEEnabled = true, .OptParityEValue = true, .OptParityOEnabled = true,
           .OptParityNEnabled = true, .Tab2Enabled = true, .cbUpBaudEnabled = true, .UpBaudText = "19200",
           .OptByScanRangeEnabled = true, .Opt1FileEnabled = true, .Opt1CastEnabled = true, .Opt1CastValue = true,
           .OptByCastEnabled = true, .OptByCastRangeEnabled = true, .fraTCSensorsVisible = true,
           .Tab3Enabled = true, .OptHeaderPromptEnabled = true, .OptHeaderPromptValue = true,
           .OptHeaderDefaultEnabled = true, .OptHeaderNoEnabled = true, .TempSerial = "-9", .CondSerial = "-9"}},
      {7, "TWL69", "TWL 69...", "TFTTFTTTFTTT", "TTTTFTTTFTTFT",
          {.Baud = 600, .UpBaud = 9600, .Parity = "E", .Databits = 7, .Mode = "PROFILE",
           .FormCaption = "TWL 69 Configuration Options", .OptVerLessEnabled = true,
           .OptVerLessCaption = "Version less than 3.0", .OptVerGreatEnabled = true, .OptVerGreatValue = true,
           .OptVerGreatCaption = "Version 3.0 or greater", .OptRS232Enabled = true, .OptRS232Value = true,
           .cbBaudEnabled = true, .BaudText = "600", .OptData7Enabled = true, .OptData7Value = true,
           .OptData8Enabled = true, .OptParityEEnabled = true, .OptParityEValue = true, .OptParityOEnabled = true,
           .OptParityNEnabled = true, .Tab2Enabled = true, .cbUpBaudEnabled = true, .UpBaudText = "19200",
           .OptByScanRangeEnabled = true, .Opt1FileEnabled = true, .Opt1CastEnabled = true, .Opt1CastValue = true,
           .OptByCastEnabled = true, .OptByCastRangeEnabled = true, .Tab3Enabled = true,
           .OptHeaderPromptEnabled = true, .OptHeaderPromptValue = true, .OptHeaderDefaultEnabled = true,
           .OptHeaderNoEnabled = true, .TempSerial = "-9", .CondSerial = "-9"}},
      {8, "TWL69plus", "TWL69 plus...", "TFTTTTTTFTTT", "TTTTTTFTFTTFT",
          {.Baud = 9600, .UpBaud = 9600, .Parity = "N", .Databits = 8, .Mode = "PROFILE",
           .FormCaption = "TWL 69plus Configuration Options", .OptVerLessCaption = " ", .OptVerGreatCaption = " ",
           .OptRS232Enabled = true, .OptRS232Value = true, .cbBaudEnabled = true, .BaudText = "9600",
           .OptData8Enabled = true, .OptData8Value = true, .OptParityNEnabled = true, .OptParityNValue = true,
           .Tab2Enabled = true, .UpBaudText = "9600", .OptByScanRangeEnabled = true, .Opt1FileEnabled = true,
           .Opt1CastEnabled = true, .Opt1CastValue = true, .OptByCastEnabled = true, .OptByCastRangeEnabled = true,
           .Tab3Enabled = true, .OptHeaderPromptEnabled = true, .OptHeaderPromptValue = true,
           .OptHeaderDefaultEnabled = true, .OptHeaderNoEnabled = true, .TempSerial = "-9", .CondSerial = "-9"}},
      {9, "TWL71", "TWL 71...", "TFTTFTTTFTTT", "TTTTFTTTFTTFT",
          {.Baud = 9600, .UpBaud = 9600, .Parity = "E", .Databits = 7, .Mode = "NULL",
           .FormCaption = "TWL 71 Configuration Options", .OptVerLessCaption = " ", .OptVerGreatCaption = " ",
           .OptRS232Enabled = true, .OptRS232Value = true, .OptRS485Enabled = true, .cbBaudEnabled = true,
           .BaudText = "9600", .OptData7Enabled = true, .OptData7Value = true, .OptData8Enabled = true,
           .OptParityEEnabled = true, .OptParityEValue = true, .OptParityOEnabled = true, .OptParityNEnabled = true,
           .Tab2Enabled = true, .UpBaudText = "9600", .OptByScanRangeEnabled = true, .OptByScanRangeValue = true,
           .Opt1FileEnabled = true, .Opt1FileValue = true, .Tab3Enabled = true, .OptHeaderPromptEnabled = true,
           .OptHeaderPromptValue = true, .OptHeaderDefaultEnabled = true, .OptHeaderNoEnabled = true,
           .TempSerial = "-9", .CondSerial = "-9"}},
      {10, "TWL72", "TWL 72...", "TFTTFTTTFTTT", "TTTTFTTTFTTFT",
          {.Baud = 9600, .UpBaud = 9600, .Parity = "E", .Databits = 7, .Mode = "NULL",
           .FormCaption = "TWL 72 Configuration Options", .OptVerLessEnabled = true,
           .OptVerLessCaption = "Version less than 3.0", .OptVerGreatEnabled = true, .OptVerGreatValue = true,
           .OptVerGreatCaption = "Version 3.0 or greater", .OptRS232Enabled = true, .OptRS232Value = true,
           .cbBaudEnabled = true, .BaudText = "600", .OptData7Enabled = true, .OptData7Value = true,
           .OptData8Enabled = true, .OptParityEEnabled = true, .OptParityEValue = true, .OptParityOEnabled = true,
           .OptParityNEnabled = true, .Tab2Enabled = true, .cbUpBaudEnabled = true, .UpBaudText = "19200",
           .OptByScanRangeEnabled = true, .Opt1FileEnabled = true, .Opt1CastEnabled = true, .Opt1CastValue = true,
           .OptByCastEnabled = true, .OptByCastRangeEnabled = true, .fraTCSensorsVisible = true,
           .Tab3Enabled = true, .OptHeaderPromptEnabled = true, .OptHeaderPromptValue = true,
           .OptHeaderDefaultEnabled = true, .OptHeaderNoEnabled = true, .TempSerial = "-9", .CondSerial = "-9"}},
      {11, "TWL77", "TWL77...", "FFFFFFTFFFFF", "FTFFTFFFFFFFF",
          {.Baud = 9600, .Parity = "E", .Databits = 7, .Mode = "NULL",
           .FormCaption = "TWL 77 Configuration Options", .OptVerLessCaption = " ", .OptVerGreatCaption = " ",
           .OptRS232Enabled = true, .OptRS232Value = true, .cbBaudEnabled = true, .BaudText = "9600",
           .OptData7Enabled = true, .OptData7Value = true, .OptData8Enabled = true, .OptParityEEnabled = true,
           .OptParityEValue = true, .OptParityNEnabled = true, .UpBaudText = "9600", .TempSerial = "-9",
           .CondSerial = "-9"}},
      {12, "TWL78", "TWL 78...", "TFTFTFTTFFFT", "TTTFTFFTFFFFT",
          {.Baud = 300, .UpBaud = 300, .Parity = "N", .Databits = 8, .Mode = "NULL",
           .FormCaption = "TWL 78 Configuration Options", .OptVerLessCaption = " ", .OptVerGreatCaption = " ",
           .OptRS232Enabled = true, .OptRS232Value = true, .BaudText = "300", .OptData8Enabled = true,
           .OptData8Value = true, .OptParityNEnabled = true, .OptParityNValue = true, .Tab2Enabled = true,
           .UpBaudText = "300", .OptByScanRangeEnabled = true, .OptByScanRangeValue = true, .Opt1FileEnabled = true,
           .Tab3Enabled = true, .OptHeaderPromptEnabled = true, .OptHeaderPromptValue = true,
           .OptHeaderDefaultEnabled = true, .OptHeaderNoEnabled = true, .TempSerial = "-9", .CondSerial = "-9"}},
      {13, "TWL79", "TWL79...", "FFFFFFTFFFFF", "FTFFTFFFFFFFF",
          {.Baud = 9600, .Parity = "E", .Databits = 7, .Mode = "NULL",
           .FormCaption = "TWL 79 Configuration Options", .OptVerLessCaption = " ", .OptVerGreatCaption = " ",
           .OptRS232Enabled = true, .OptRS232Value = true, .cbBaudEnabled = true, .BaudText = "9600",
           .OptData7Enabled = true, .OptData7Value = true, .OptData8Enabled = true, .OptParityEEnabled = true,
           .OptParityEValue = true, .OptParityNEnabled = true, .UpBaudText = "9600", .TempSerial = "-9",
           .CondSerial = "-9"}},
      {14, "TWL81", "TWL 81...", "TFTFTFTTTTTT", "TTTFTFFTTTTTT",
          {.Baud = 9600, .UpBaud = 9600, .Parity = "N", .Databits = 8, .Mode = "NULL",
           .FormCaption = "TWL 81 Configuration Options", .OptVerLessCaption = " ", .OptVerGreatCaption = " ",
           .OptRS232Enabled = true, .OptRS232Value = true, .OptRS485Enabled = true, .OptIMEnabled = true,
           .cbBaudEnabled = true, .BaudText = "9600", .OptData8Enabled = true, .OptData8Value = true,
           .OptParityNEnabled = true, .OptParityNValue = true, .Tab2Enabled = true, .UpBaudText = "9600",
           .OptByScanRangeEnabled = true, .OptByScanRangeValue = true, .Opt1FileEnabled = true, .Tab3Enabled = true,
           .OptHeaderPromptEnabled = true, .OptHeaderPromptValue = true, .OptHeaderDefaultEnabled = true,
           .OptHeaderNoEnabled = true, .TempSerial = "-9", .CondSerial = "-9"}},
      {15, "TWL82", "TWL 82...", "TFTFTFTFFFFT", "TTTFTFFFFFFFF",
          {.Baud = 9600, .UpBaud = 9600, .Parity = "N", .Databits = 8, .Mode = "NULL",
           .FormCaption = "TWL 82 Configuration Options", .OptVerLessCaption = " ", .OptVerGreatCaption = " ",
           .OptRS232Enabled = true, .OptRS232Value = true, .OptRS485Enabled = true, .cbBaudEnabled = true,
           .BaudText = "9600", .OptData8Enabled = true, .OptData8Value = true, .OptParityNEnabled = true,
           .OptParityNValue = true, .UpBaudText = "9600", .TempSerial = "-9", .CondSerial = "-9"}},
      {16, "TWL83", "TWL 83...", "TFTFTFTTTTTT", "TTTFTFFTTTTTT",
          {.Baud = 9600, .UpBaud = 9600, .Parity = "N", .Databits = 8, .Mode = "NULL",
           .FormCaption = "TWL 83 Configuration Options", .OptVerLessCaption = " ", .OptVerGreatCaption = " ",
           .OptRS232Enabled = true, .OptRS232Value = true, .cbBaudEnabled = true, .BaudText = "9600",
           .OptData8Enabled = true, .OptData8Value = true, .OptParityNEnabled = true, .OptParityNValue = true,
           .Tab2Enabled = true, .UpBaudText = "9600", .OptByScanRangeEnabled = true, .OptByScanRangeValue = true,
           .Opt1FileEnabled = true, .chkBinaryVisible = true, .chkBinaryValue = 1, .Tab3Enabled = true,
           .OptHeaderPromptEnabled = true, .OptHeaderPromptValue = true, .OptHeaderDefaultEnabled = true,
           .OptHeaderNoEnabled = true, .TempSerial = "-9", .CondSerial = "-9"}},
      {17, "TWL83IM", "TWL83IM", "TFTFTFTTTTTT", "TTTFTFFTTTTTT",
          {.Baud = 9600, .UpBaud = 9600, .Parity = "N", .Databits = 8, .Mode = "NULL",
           .FormCaption = "TWL 83IM Configuration Options", .OptVerLessCaption = " ", .OptVerGreatCaption = " ",
           .OptRS232Enabled = true, .OptIMEnabled = true, .OptIMValue = true, .OptPromptIDEnabled = true,
           .OptPromptIDValue = true, .OptAutoIDEnabled = true, .cbBaudEnabled = true, .BaudText = "9600",
           .OptData8Enabled = true, .OptData8Value = true, .OptParityNEnabled = true, .OptParityNValue = true,
           .Tab2Enabled = true, .UpBaudText = "9600", .OptByScanRangeEnabled = true, .OptByScanRangeValue = true,
           .Opt1FileEnabled = true, .Tab3Enabled = true, .OptHeaderPromptEnabled = true,
           .OptHeaderPromptValue = true, .OptHeaderDefaultEnabled = true, .OptHeaderNoEnabled = true,
           .TempSerial = "-9", .CondSerial = "-9"}},
      {18, "TWL86", "TWL 86 IM...", "TFTFFFTFFFFT", "TTTFFFFFFFFFF",
          {.Baud = 9600, .Parity = "N", .Databits = 8, .Mode = "NULL",
           .FormCaption = "TWL 86 Configuration Options", .OptVerLessCaption = " ", .OptVerGreatCaption = " ",
           .OptIMEnabled = true, .OptIMValue = true, .OptPromptIDEnabled = true, .OptAutoIDEnabled = true,
           .OptAutoIDValue = true, .cbBaudEnabled = true, .BaudText = "9600", .OptData8Enabled = true,
           .OptData8Value = true, .OptParityNEnabled = true, .OptParityNValue = true, .UpBaudText = "9600",
           .TempSerial = "-9", .CondSerial = "-9"}},
      {19, "TWL87", "TWL 87 TSG...", "TFTFTFTFFTFT", "TTTFTFFFFTFFF",
          {.Baud = 9600, .UpBaud = 9600, .Parity = "N", .Databits = 8, .Mode = "NULL",
           .FormCaption = "TWL 87 Configuration Options", .OptVerLessCaption = " ", .OptVerGreatCaption = " ",
           .OptRS232Enabled = true, .OptRS232Value = true, .OptRS485Enabled = true, .cbBaudEnabled = true,
           .BaudText = "9600", .OptData8Enabled = true, .OptData8Value = true, .OptParityNEnabled = true,
           .OptParityNValue = true, .UpBaudText = "9600", .TempSerial = "-9", .CondSerial = "-9"}},
      {20, "TWL89", "TWL 89...", "TFTFTFTFFTTT", "TTTFTFFFFTTFF",
          {.Baud = 9600, .UpBaud = 9600, .Parity = "N", .Databits = 8, .Mode = "NULL",
           .FormCaption = "TWL 89 Configuration Options", .OptVerLessCaption = " ", .OptVerGreatCaption = " ",
           .OptRS232Enabled = true, .OptRS232Value = true, .cbBaudEnabled = true, .BaudText = "9600",
           .OptData8Enabled = true, .OptData8Value = true, .OptParityNEnabled = true, .OptParityNValue = true,
           .UpBaudText = "9600", .TempSerial = "-9", .CondSerial = "-9"}},
      {21, "TWL91", "TWL91...", "TFTFTFTFFFFT", "TTTFTFFFFFFFF",
          {.Baud = 9600, .UpBaud = 9600, .Parity = "N", .Databits = 8, .Mode = "NULL",
           .FormCaption = "TWL 91 Configuration Options", .OptVerLessCaption = " ", .OptVerGreatCaption = " ",
           .OptRS232Enabled = true, .OptRS232Value = true, .OptRS485Enabled = true, .cbBaudEnabled = true,
           .BaudText = "9600", .OptData8Enabled = true, .OptData8Value = true, .OptParityNEnabled = true,
           .OptParityNValue = true, .UpBaudText = "9600", .TempSerial = "-9", .CondSerial = "-9"}},
  };
  // Owns copies of everything in the rows, so it does not depend on the local table, which ends
  // with this function. Growing may move the elements, which does no harm here because no
  // reference to one is handed out before the vector is complete.
  std::vector<SInstrumentType> types;
  // Walking the rows in table order is what makes the index in the vector equal to the row's
  // place. The values follow the member order of SInstrumentType, and the 12 and 13 must match its
  // array sizes, since arrays of different lengths are different types and would not compile. Row
  // 3 becomes number 3, "TWL64Uplink", with buttons 1, 7 and 12 and menu command 1. Name and
  // caption become std::string objects here, so neither may be null in a row.
  for (const SRow& row : rows)
    types.push_back({row.number, row.typeName, row.configureCaption, Flags<12>(row.buttons), Flags<13>(row.menus),
                     row.defaults});
  // Returning the local by name lets it be moved or built in place, so the records are not copied
  // a second time on their way into the static vector.
  return types;
}

}  // namespace

// Gives the same constant vector on each call. References to its elements stay valid until static
// objects are destroyed at program end, because nothing adds or removes elements after the
// building. A caller that wants to normalise or edit a default record has to work on a copy.
const std::vector<SInstrumentType>& InstrumentTypes() {
  // Built on the first call and not at program start, so the static initialisers of other source
  // files can use the table whatever order they run in. The language makes the initialisation
  // happen once even when threads arrive together, and repeats it at the next call if Build
  // throws. Build must not call this function or either lookup, since entering the initialisation
  // again from within is undefined.
  static const std::vector<SInstrumentType> types = Build();
  return types;
}

// Gives a usable record for every argument, so the caller cannot tell an unknown number from 0.
// Passing on the -1 that InstrumentNumberOf returns for an unknown name yields TWL64Interface; a
// caller that needs to notice this must test the number first.
const SInstrumentType& InstrumentTypeOf(int number) {
  // Bound by reference: with a copy of the vector, the returned reference would point into a local
  // that is gone after the return.
  const auto& types = InstrumentTypes();
  // The sign is tested before the cast, because -1 as a std::size_t would be a huge index. The
  // upper bound is the constant, not the vector's size: 21 gives TWL91, and 22 falls back to the
  // first row.
  return number >= 0 && number < kInstrumentTypeCount ? types[static_cast<std::size_t>(number)] : types.front();
}

// Scans the table from the front and returns the number stored in the matching row, so "TWL69plus"
// gives 8. Case and blanks count: "twl69plus" and "TWL69 plus" both give -1. An empty name gives
// -1 too, as every row has a name.
int InstrumentNumberOf(const std::string& typeName) {
  // Takes each record by reference to avoid copying its strings and defaults for every comparison.
  // The names in the table are distinct, so the first match is the only one.
  for (const SInstrumentType& type : InstrumentTypes())
    if (type.typeName == typeName) return type.number;
  // Cannot be mistaken for a type, since the numbers begin at 0. MakeInstrument relies on this to
  // recognise an unknown name and choose its fallback.
  return -1;
}

}  // namespace portalk
