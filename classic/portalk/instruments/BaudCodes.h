#pragma once
// The codes by which the older instruments' upload commands name the rate
// the instrument is to send its memory at, and the refusal of a rate that
// has no code: the command would name another rate than the one the port
// switches to, and the upload would arrive garbled.
#include <cstdint>
#include <string>
#include <vector>

namespace portalk {

struct SBaudCode {
  int32_t baud;
  const char* code;
};

// The one-digit codes of the TWL 69, TWL 67 and TWL 66: 600 "1", 1200 "2",
// 9600 "3", 19200 "4", 38400 "5".
const std::vector<SBaudCode>& DigitBaudCodes();
// The TWL 72's cast codes: 600 and 1200 "dc", 9600 "db", 19200 "de", 38400 "da".
const std::vector<SBaudCode>& CastBaudCodes();
// The code of `baud`; `fallback` for a rate the table does not hold.
std::string BaudCodeOf(const std::vector<SBaudCode>& codes, int32_t baud, const char* fallback);
bool HasBaudCode(const std::vector<SBaudCode>& codes, int32_t baud);
// The rates of a table, in its order.
std::vector<int32_t> BaudsOf(const std::vector<SBaudCode>& codes);
// "The TWL69 cannot upload at 4800 baud: its upload rates are 600, 1200,
// 9600, 19200 and 38400."
std::string UploadRateRefusal(const std::string& type, int32_t baud, const std::vector<SBaudCode>& codes);

}  // namespace portalk
