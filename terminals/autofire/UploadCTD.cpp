#include "terminals/autofire/UploadCTD.h"

#include "platform/os/Clock.h"

namespace ptaf {

std::string CUploadCTD::GetUploadTimeLine() const { return UploadTimeLine(tw::os::CurrentTime()); }

int CUploadCTD::WriteDataFileHeader(const std::string& path, const std::string& castText) {
  std::string userHeader;
  if (!GetUserHeader(m_pSettings ? m_pSettings->m_HeaderOptionCTD : 2, userHeader)) return 0;
  if (!OpenOutput(dataFile, path)) return 0;
  std::string header = GetDataFileTitle();
  header += "* FileName = " + path + "\r\n";
  header += std::string("* Software Version PortalkAF ") + kUploadSoftwareVersion + "\r\n";
  header += serialNumberLines;
  header += GetUploadTimeLine() + "\r\n";
  header += userHeader;
  header += statusLines;
  header += castText;
  header += "\r\n*END*\r\n";
  if (WriteText(dataFile, header)) return 1;
  AbandonOutput(dataFile);
  return 0;
}

}  // namespace ptaf
