/*
 * Answers for a memory module that holds one simulated cast, made from a configuration with
 * typical calibrations. MakeMemory builds both before the base class is constructed. ExecuteMore
 * then sends stretches of the cast's scans or takes deployment settings, whose values it neither
 * checks nor keeps.
 */
#include "platform/instruments/HoldfastDevice.h"

#include <cctype>
#include <cstdlib>

#include "platform/config/CTD.h"
#include "platform/instruments/Calibration.h"

namespace tw::instruments {

namespace {

constexpr int kTwl2plusConfiguration = 8;

std::unique_ptr<CCTD> Twl2plusConfiguration() {
  std::unique_ptr<CCTD> configuration(CreateCTDObject(kTwl2plusConfiguration));
  FillTypicalCalibration(*configuration);
  return configuration;
}

}  // namespace

CHoldfastDevice::SMemory CHoldfastDevice::MakeMemory(const SCastPlan& plan) {
  SMemory memory;
  // The configuration comes first because the cast is made from it. It lives on the heap, so
  // moving SMemory leaves its address unchanged.
  memory.configuration = Twl2plusConfiguration();
  memory.cast = std::make_unique<CSimulatedCast>(*memory.configuration, plan);
  return memory;
}

CHoldfastDevice::CHoldfastDevice(const STextDialectModel& model, const SRs232Settings& settings, uint32_t casts,
                                 const SCastPlan& plan)
    : CHoldfastDevice(model, settings, casts, MakeMemory(plan)) {}

// The base is initialised first and needs the scan count, so the memory comes in ready made, and
// memory.cast is read before it is moved from.
CHoldfastDevice::CHoldfastDevice(const STextDialectModel& model, const SRs232Settings& settings, uint32_t casts,
                                 SMemory memory)
    : CTextDialectDevice(model, settings, casts, static_cast<uint32_t>(memory.cast->GetScanCount())),
      m_configuration(std::move(memory.configuration)),
      m_cast(std::move(memory.cast)) {}

CHoldfastDevice::~CHoldfastDevice() = default;

bool CHoldfastDevice::IsDeploymentSetting(const std::string& command) {
  if (command == "bby" || command == "bbn") return true;
  if (command.rfind("bs ", 0) == 0 || command.rfind("bc ", 0) == 0) return command.find(',') != std::string::npos;
  const std::size_t equals = command.find('=');
  if (equals == std::string::npos || equals + 1 == command.size()) return false;
  static const char* const kNames[] = {"pc1", "pc2", "pc3", "pt1", "pt2", "pt3", "pt4", "pd", "padm", "padb",
                                       "batterytype", "bbt", "bbp", "bup", "bud", "nb"};
  // The name must match whole and in lower case: pt1=5 is taken, pt1= and pt10=5 are not.
  const std::string name = command.substr(0, equals);
  for (const char* known : kNames)
    if (name == known) return true;
  return false;
}

bool CHoldfastDevice::ExecuteMore(const std::string& command, std::string* reply) {
  if (IsDeploymentSetting(command)) {
    reply->clear();
    return true;
  }
  if (command.size() < 3 || std::toupper(static_cast<unsigned char>(command[0])) != 'D' ||
      std::toupper(static_cast<unsigned char>(command[1])) != 'D' || command[2] != ':')
    return false;
  long first = 0, last = 0;
  // Scans count from 0, so with 100 of them the last may be 99 at most and DD:0,100 gets ?CMD.
  // True is still returned, since the command itself is known.
  if (!ReadScanRange(command.substr(3), &first, &last) || first > last || last >= m_cast->GetScanCount()) {
    *reply = "?CMD";
    return true;
  }
  reply->clear();
  for (long i = first; i <= last; ++i) {
    // CR LF goes between scans, not after the last.
    if (i > first) *reply += "\r\n";
    *reply += m_cast->ScanText(static_cast<int>(i));
  }
  return true;
}

}  // namespace tw::instruments
