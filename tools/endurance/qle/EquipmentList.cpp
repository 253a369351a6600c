/*
 * Answers how many firmware ranges a model and interface have and how a range is worded, from
 * tables that the constructor fills. Both static queries check their indexes, build a temporary
 * list and read one vector of it, so no state outlives a call. A range's position in its vector is
 * also the firmware index by which the instrument factory picks a class, so the two must keep the
 * same order.
 */
#include "tools/endurance/qle/EquipmentList.h"

// Model 8 and interface 3 get no entries, so their vectors stay empty and report 0 ranges although
// both indexes pass the bounds checks.
CEquipmentList::CEquipmentList() {
  m_models[0].comm[0] = {"all revisions"};
  m_models[1].comm[0] = {"Less than 2.0", "2.0 and higher, less than 2.4c",
                         "2.4c and higher, less than 2.5", "2.5 and higher"};
  m_models[1].comm[1] = {"1.2 or less"};
  m_models[1].comm[2] = {"Less than 2.0", "2.0 and higher, less than 2.3", "2.3 and higher"};
  m_models[2].comm[0] = {"Less than 2.0", "2.0 and higher, less than 2.5", "2.5 and higher"};
  m_models[3].comm[0] = {"Less than 2.0", "2.0 and higher, less than 2.6",
                         "2.6 and higher, less than 3.0, no external power option",
                         "2.6 and higher, less than 3.0, with external power option",
                         "3.0 and higher"};
  m_models[3].comm[1] = {"Less than 2.0", "2.0 and higher, less than 3.0", "3.0 and higher"};
  m_models[3].comm[2] = {"Less than 2.0", "2.0 and higher, less than 3.0", "3.0 and higher"};
  m_models[4].comm[0] = {"less than 2.6",
                         "2.6 and higher, less than 3.0, no external power option",
                         "2.6 and higher, less than 3.0, with external power option",
                         "3.0 and higher, less than 4.0", "4.0 and higher"};
  m_models[4].comm[1] = {"less than 2.3", "2.3 and higher, less than 3.0", "3.0 and higher"};
  m_models[4].comm[2] = {"2.0 and higher, less than 3.0", "3.0 and higher, less than 4.0",
                         "4.0 and higher"};
  m_models[5].comm[0] = {"1.0 and higher"};
  m_models[5].comm[2] = {"4.0 (prototype version, 2009)",
                         "1.1 and higher (production version, 2010 & later)"};
  m_models[6].comm[0] = {"1.0 and higher"};
  m_models[6].comm[2] = {"1.0 and higher"};
  m_models[7].comm[0] = {"less than 2.0", "2.0 and higher, less than 3.1", "3.1 and higher"};
  m_models[7].comm[2] = {"less than 1.1", "1.1 and higher"};
}

int CEquipmentList::GetNumberOfFirmwareRevs(int nModel, int nComm) {
  // The cast turns a negative index into a huge unsigned value, so one comparison rejects both
  // ends: -1 fails just as 9 does.
  if (static_cast<unsigned>(nModel) >= kModels || static_cast<unsigned>(nComm) >= kInterfaces)
    return 0;
  CEquipmentList list;
  return static_cast<int>(list.m_models[nModel].comm[nComm].size());
}

std::string CEquipmentList::GetFirmwareVersionString(int nModel, int nComm, int nRev,
                                                     bool bShort) {
  std::string text;
  if (static_cast<unsigned>(nModel) < kModels && static_cast<unsigned>(nComm) < kInterfaces) {
    CEquipmentList list;
    const std::vector<std::string>& revs = list.m_models[nModel].comm[nComm];
    if (nRev >= 0 && nRev < static_cast<int>(revs.size())) text = revs[static_cast<size_t>(nRev)];
  }
  return bShort ? Shorten(text) : text;
}

// The list shows the power option on a line of its own and drops the
// prototype's note; a text without the cut character stays whole.
std::string CEquipmentList::Shorten(const std::string& text) {
  const char* suffix = nullptr;
  char cut = ',';
  if (text.find("no external power option") != std::string::npos) {
    suffix = "\r\nNo External Power Option";
  } else if (text.find("with external power option") != std::string::npos) {
    suffix = "\r\nExternal Power Option";
  } else if (text.find("(pro") != std::string::npos) {
    // This matches "(prototype" and "(production" alike. Both notes hold a comma, so the cut is at
    // the bracket: "4.0 (prototype version, 2009)" becomes "4.0 " with its trailing space.
    suffix = "";
    cut = '(';
  } else {
    return text;
  }
  // The last comma is the one before the power option; the range's own comma must survive. "2.6
  // and higher, less than 3.0, no external power option" keeps "2.6 and higher, less than 3.0" and
  // gains the second line.
  std::size_t at = text.rfind(cut);
  if (at == std::string::npos || at == 0) return text;
  return text.substr(0, at) + suffix;
}
