#pragma once
// The TWL 89 pumped CTD: the TWL 69plus's commands, always in the profiling
// mode, with a longer wait for the short header, eight characters of echo
// before its header lines, "outputformat=0" sent before an upload and three
// lines skipped at the start of every block after the first.
#include "classic/portalk/instruments/TWL69p.h"

namespace portalk {

class TWL89 : public TWL69p {
 public:
  explicit TWL89(IPortalkHost& host);
  int16_t HelpFileBaseContext() const override { return 7501; }
  int16_t ParseShortStatus() override;
  int16_t ParseShortHeader(int32_t castnum) override;
  int16_t ParseCastHeaders(std::string& text) override { return KeepHeaderLines(text, 8); }
  int32_t UpLoadInit(int16_t code, int32_t first, int32_t last) override;
  int32_t UpLoadCommand(int16_t code, std::string& command) override;
};

}  // namespace portalk
