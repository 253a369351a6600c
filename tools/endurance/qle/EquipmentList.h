#pragma once
// The firmware ranges of every model and interface, as the wizard offers them
// and as the model lines and scripts name them.
#include <string>
#include <vector>

class CEquipmentList {
 public:
  static constexpr int kModels = 9;
  static constexpr int kInterfaces = 4;

  // Number of ranges of the model and interface; 0 outside the tables.
  static int GetNumberOfFirmwareRevs(int nModel, int nComm);
  // The range text, or "" outside the tables; bShort gives the form that the
  // wizard's list shows.
  static std::string GetFirmwareVersionString(int nModel, int nComm, int nRev, bool bShort);

 private:
  struct FirmRev {
    std::vector<std::string> comm[kInterfaces];
  };

  CEquipmentList();
  static std::string Shorten(const std::string& text);

  FirmRev m_models[kModels];
};
