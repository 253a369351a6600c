// The upload factory: one table from the configuration and the device to the
// upload class, and the one place that makes each class.
#include <new>

#include "platform/os/NumberFormat.h"
#include "terminals/autofire/ConfigurationTypes.h"
#include "terminals/autofire/Upload.h"
#include "terminals/autofire/Upload69.h"
#include "terminals/autofire/Upload69plus.h"
#include "terminals/autofire/Upload72.h"
#include "terminals/autofire/Upload72plus.h"
#include "terminals/autofire/UploadFC.h"
#include "terminals/autofire/UploadHoldfast.h"
#include "terminals/autofire/UploadV2.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace ptaf {

using TWUtility::CDiagnostics;

namespace {

// Null settings yield kTypeWithoutSettings, so the type can be asked for before anything else of
// the settings is read.
int TypeOf(const CSettings* settings) { return settings ? settings->m_ConfigurationType : kTypeWithoutSettings; }

// The options run from 0 to 4 without a gap, so testing the two ends is enough: -1 and 5 are
// unknown. An option added outside these ends has to move them.
bool KnownOption(int option) { return option >= UPLOAD_ALL_DATA_SEPARATED_BY_CAST && option <= UPLOAD_SCAN_RANGE; }

// What the user reads of a class this build does not make.
const char* UploadName(EUploadClass kind) {
  // CreateUpload puts the text in front of " is not part of this build of PortalkAF2.", so each
  // one begins a sentence and has no full stop.
  switch (kind) {
    case EUploadClass::kUploadFC: return "The fire log upload";
    case EUploadClass::kUpload69: return "The TWL 69 upload";
    case EUploadClass::kUpload69_BaudSwitch: return "The TWL 69 upload at its upload baud rate";
    case EUploadClass::kUpload69plus: return "The TWL 69plus upload";
    case EUploadClass::kUpload72_cast: return "The TWL 72 upload by cast";
    case EUploadClass::kUpload72_scans: return "The TWL 72 upload by scans";
    case EUploadClass::kUploadV2: return "The TWL 69plus V2 upload";
    case EUploadClass::kUpload72plus: return "The TWL 72plus file upload";
    case EUploadClass::kUploadHoldfast: return "The Holdfast upload";
    default: return "This upload";
  }
}

// The worker of a class, or null when this build does not make it.
std::unique_ptr<CUpload> MakeUpload(EUploadClass kind, const CSettings* settings) {
  // A kind without a case gives null, which CreateUpload turns into a refusal. A failed allocation
  // is no null: std::bad_alloc passes through to the caller.
  switch (kind) {
    case EUploadClass::kUploadFC:
      return std::make_unique<CUploadFC>(settings, ConfigurationTypeOf(TypeOf(settings)).sampler == kSamplerSipper);
    case EUploadClass::kUpload69: return std::make_unique<CUpload69>(settings);
    case EUploadClass::kUpload69_BaudSwitch: return std::make_unique<CUpload69_BaudSwitch>(settings);
    case EUploadClass::kUpload69plus: return std::make_unique<CUpload69plus>(settings);
    case EUploadClass::kUpload72_scans: return std::make_unique<CUpload72_scans>(settings);
    case EUploadClass::kUpload72_cast: return std::make_unique<CUpload72_cast>(settings);
    case EUploadClass::kUploadHoldfast: return std::make_unique<CUploadHoldfast>(settings);
    case EUploadClass::kUpload72plus: return std::make_unique<CUpload72plus>(settings);
    case EUploadClass::kUploadV2: return std::make_unique<CUploadV2>(settings);
    default: return nullptr;
  }
}

}  // namespace

// Only chooses, makes nothing: the type picks the case and fireLog picks between the sampler's
// upload and the CTD's. For kNone the user reads what NoUploadReason finds, so a change to the
// refusals here has to be matched there.
EUploadClass UploadClassFor(const CSettings* settings, bool fireLog) {
  const int type = TypeOf(settings);
  switch (type) {
    // The Holdfast takes the sampler's place: its scan upload answers the fireLog request, and the
    // CTD request is refused.
    case kHoldfast2plus: return fireLog ? EUploadClass::kUploadHoldfast : EUploadClass::kNone;
    case kAFM69:
    case kSipper69:
      if (fireLog) return EUploadClass::kUploadFC;
      // Equal rates need no switch: 9600 and 9600 give kUpload69, 9600 and 19200 give
      // kUpload69_BaudSwitch.
      return settings->m_BaudRate != settings->m_UploadBaudRate ? EUploadClass::kUpload69_BaudSwitch
                                                                : EUploadClass::kUpload69;
    case kAFM69plus:
    case kSipper69plus: return fireLog ? EUploadClass::kUploadFC : EUploadClass::kUpload69plus;
    case kAFM72:
    case kSipper72: {
      if (fireLog) return EUploadClass::kUploadFC;
      const int option = settings->m_UploadOption;
      // Has to come before the choice below, where -1 would pass as a cast option and 7 as a scan
      // option.
      if (!KnownOption(option)) return EUploadClass::kNone;
      // Leans on the order of EUploadOption: 0 to 2 go by cast, 3 and 4 by scans. A firmware
      // version of 0 or less sends the cast options to the scans too, so option 1 with version 0
      // gives kUpload72_scans.
      const bool byCast = option <= UPLOAD_CAST_RANGE && settings->m_FirmwareVersion > 0;
      return byCast ? EUploadClass::kUpload72_cast : EUploadClass::kUpload72_scans;
    }
    case kAFM91:
    case kSipper91:
    case kAFMNoCTD:
    case kSipperNoCTD: return fireLog ? EUploadClass::kUploadFC : EUploadClass::kNone;
    case kAFM69plusV2:
    case kSipper69plusV2: return fireLog ? EUploadClass::kUploadFC : EUploadClass::kUploadV2;
    case kAFM72plus:
    case kSipper72plus: return fireLog ? EUploadClass::kUploadFC : EUploadClass::kUpload72plus;
    default: return EUploadClass::kNone;
  }
}

std::string NoUploadReason(const CSettings* settings, bool fireLog) {
  using tw::os::CrtFormat;
  const int type = TypeOf(settings);
  // The range is tested before the type's name is looked up for the sentences that follow.
  if (type < 0 || type >= kConfigurationTypeCount) return CrtFormat("Configuration type %d has no upload.", type);
  const char* name = ConfigurationTypeOf(type).name;
  // 1 asks for the CTD's name and 2 for the sampler's; an empty CTD name marks a configuration
  // without a CTD below.
  const std::string ctd = GetDeviceName(type, 1), sampler = GetDeviceName(type, 2);
  if (fireLog) return CrtFormat("The configuration '%s' has no upload from the %s.", name, sampler.c_str());
  // The same types and the same test as in UploadClassFor, so the option is named only when it was
  // the cause.
  if ((type == kAFM72 || type == kSipper72) && !KnownOption(settings->m_UploadOption))
    return CrtFormat("The configuration '%s' has no upload for its upload option %d.", name,
                     settings->m_UploadOption);
  if (ctd.empty())
    return CrtFormat("The configuration '%s' has no CTD to upload from. Connect to the %s to upload its fire log.",
                     name, sampler.c_str());
  return CrtFormat("The configuration '%s' has no upload from the %s. Connect to the %s to upload.", name, ctd.c_str(),
                   sampler.c_str());
}

// Gives either an upload and an empty refusal, or null and a sentence for the user. The refusal
// pointer may be null.
std::unique_ptr<CUpload> CreateUpload(const CSettings* settings, bool fireLog, std::string* refusal) {
  const EUploadClass kind = UploadClassFor(settings, fireLog);
  std::string why;
  std::unique_ptr<CUpload> upload;
  if (kind == EUploadClass::kNone) {
    why = NoUploadReason(settings, fireLog);
  } else {
    try {
      upload = MakeUpload(kind, settings);
    } catch (const std::bad_alloc&) {
      CDiagnostics::Log("Failed to allocate memory for upload.", CDiagnostics::LOG_ERRORS);
      why = "Failed to allocate memory for upload.";
    }
    // The memory text must not be overwritten: null without a text means that MakeUpload has no
    // case for the kind.
    if (!upload && why.empty()) why = std::string(UploadName(kind)) + " is not part of this build of PortalkAF2.";
  }
  // Written after a success too, so that no text of an earlier call stays in the caller's string.
  if (refusal) *refusal = why;
  return upload;
}

}  // namespace ptaf
