#pragma once
// What CastviewAcq needs of the program setup (.psa) whose copy Castview
// names with command 7: the files, whether and when to archive, NMEA and
// the water sampler.
#include <string>

namespace tw::acq {

struct SAcqProgramSetup {
  std::string configurationPath;  // ConfigurationFilePath
  std::string dataPath;           // DataFilePath; empty for "<none selected>"
  bool archiveData = true;        // ArchiveData
  bool delayWrite = false;        // DelayWrite
  bool appendNmeaToEveryScan = false;  // NMEAConfiguration AppendToEveryScan
  int samplerType = 0;            // WaterSamplerConfiguration Type, 0 none
  int bottles = 12;               // NumberOfWaterBottles
  bool pumpControl = false;       // EnablePumpControl
  int secondsBetweenScans = 20;   // TimeoutParameters SecondsBetweenScans: no data for longer is told (25)
};

// Reads the setup through the XML library; false (with the reason) when
// the file does not read as a program setup.
bool ReadAcqProgramSetup(const std::string& path, SAcqProgramSetup* setup, std::string* reason);

}  // namespace tw::acq
