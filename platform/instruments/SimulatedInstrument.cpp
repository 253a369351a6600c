#include "platform/instruments/SimulatedInstrument.h"

#include "platform/instruments/FiringController.h"
#include "platform/instruments/HoldfastDevice.h"

#include "platform/config/PayloadCTD.h"
#include "platform/config/SensorKinds.h"
#include "platform/instruments/Calibration.h"
#include "platform/instruments/CastMemoryImage.h"
#include "platform/instruments/Twl81Instrument.h"
#include "platform/instruments/Twl83MemoryImage.h"
#include "platform/instruments/PayloadMemory.h"
#include "platform/instruments/Twl95Memory.h"

namespace tw::instruments {

std::vector<std::string> StackCtdTypes() {
  std::vector<std::string> types = TextDialectKeys(ETextDeviceRole::kCtd);
  types.push_back("TWL69plusV2");
  types.push_back("TWL72plus");
  return types;
}

std::string XmlDeviceTypeOfStackCtd(const std::string& ctd) {
  if (ctd == "TWL69plusV2") return "TWL69plus";
  if (ctd == "TWL72plus") return "TWL72plus";
  return "";
}

namespace {

// The configuration of the instrument: a classic type's own, else its device type's.
int ConfigurationTypeOf(const SSimulatedInstrumentOptions& options) {
  if (options.classicCommands) return CClassicCtd::ConfigurationTypeOf(options.identity.deviceType);
  return ConfigurationTypeOfDevice(options.identity.deviceType);
}

// The options of the instrument itself: in a stack with an XML CTD, that
// CTD; in a stack with a CTD of the classic text commands, that one.
SSimulatedInstrumentOptions OwnOptions(SSimulatedInstrumentOptions options) {
  if (options.firingController.empty()) return options;
  const std::string xml = XmlDeviceTypeOfStackCtd(options.ctd);
  if (options.classicCommands) {
    options.identity.deviceType = options.ctd;
  } else if (!xml.empty()) {
    options.identity.deviceType = xml;
  }
  return options;
}

}  // namespace

CSimulatedInstrument::CSimulatedInstrument(const SSimulatedInstrumentOptions& givenOptions,
                                           std::unique_ptr<CMemoryImage> memory)
    : m_options(OwnOptions(givenOptions)),
      m_configuration(CreateCTDObject(ConfigurationTypeOf(m_options))),
      m_memory(std::move(memory)) {
  const SSimulatedInstrumentOptions& options = m_options;
  ConfigureTwl81ForDevice(*m_configuration, options.identity.deviceType);
  auto* payload = dynamic_cast<CPayloadCTD*>(m_configuration.get());
  if (payload && options.payloadOxygen) payload->SetNumFreqAdd(1);
  if (options.configure) options.configure(*m_configuration);
  FillTypicalCalibration(*m_configuration);
  if (payload && options.payloadOxygen) {
    // The payload's oxygen frequency is corrected for hysteresis on
    // conversion, so its sensor carries the terms (those of a typical
    // membrane); the shared typical calibration leaves them 0.
    const int channel = m_configuration->FindSensor(SENSOR_OXYGEN_TWL85F, 0);
    if (auto* oxygen = dynamic_cast<COxTWL_F_Sensor*>(m_configuration->GetSensor(channel))) {
      oxygen->H1 = -3.3e-2;
      oxygen->H2 = 5000.0;
      oxygen->H3 = 1450.0;
    }
  }
  // A classic integrated CTD: its temperature and conductivity sensors carry
  // the instrument's serial number (the temperature sensor's), as the
  // classic programs write it into the headers of their uploads.
  if (options.classicCommands) {
    const CSensor* temperature = m_configuration->GetSensor(m_configuration->FindSensor(SENSOR_TEMPERATURE, 0));
    CSensor* conductivity = m_configuration->GetSensor(m_configuration->FindSensor(SENSOR_CONDUCTIVITY, 0));
    if (temperature && conductivity) conductivity->SetSerialNum(temperature->GetSerialNum());
  }
  if (!m_memory) m_memory = MakeMemory(options.cast, options.line.seed);
  m_replies = std::make_unique<CInstrumentReplies>(options.identity, *m_configuration, *m_memory);
  IInstrumentResponder* responder;
  if (!options.replayPath.empty()) {
    std::vector<SExchange> exchanges;
    if (!ReadExchangeRecord(options.replayPath, &exchanges, &m_startError)) exchanges.clear();
    m_replay = std::make_unique<CReplayResponder>(std::move(exchanges));
    responder = m_replay.get();
  } else if (options.classicCommands) {
    m_cast = std::make_shared<const CSimulatedCast>(*m_configuration, options.cast);
    SClassicCtdOptions classic;
    classic.type = options.identity.deviceType;
    classic.address = options.ids.empty() ? options.address : options.ids.front();
    classic.baud = options.line.line.baud;
    classic.casts = options.profiles > 0 ? options.profiles : 1;
    classic.needsPower = !options.firingController.empty() && classic.type == "TWL91";
    // The dialect's own echo is off: the classic one echoes in its manner.
    SRs232Settings settings = options.settings;
    settings.output.echo = false;
    m_classic = std::make_unique<CClassicCtd>(classic, settings, *m_configuration, m_cast);
    responder = m_classic.get();
    if (!options.ids.empty()) responder = MakeClassicRs485Line(classic, settings, *m_classic);
  } else if (!options.ids.empty()) {
    responder = MakeRs485Line(options.settings);
  } else {
    SRs232Settings settings = options.settings;
    if (settings.files.empty() && options.identity.deviceType.find("TWL72plus") != std::string::npos)
      settings.files = Twl72plusFiles(*m_replies, m_configuration->GetScanInterval(), settings.castStart);
    m_instrument = std::make_unique<CRs232Instrument>(*m_replies, settings);
    responder = m_instrument.get();
  }
  if (!options.firingController.empty()) responder = MakeStack(responder);
  m_responder = responder;
  m_line = std::make_unique<CInstrumentLine>(options.line, *responder);
}

IInstrumentResponder* CSimulatedInstrument::MakeStack(IInstrumentResponder* xmlInstrument) {
  const SSimulatedInstrumentOptions& options = m_options;
  const STextDialectModel* controllerModel = FindTextDialectModel(options.firingController);
  if (!controllerModel || controllerModel->role != ETextDeviceRole::kFiringController) {
    m_startError = "not a firing controller: " + options.firingController;
    return xmlInstrument;
  }
  // The auto-fire module and the Sipper keep what programs them in a fire table.
  // The Holdfast keeps the memory of the TWL 2plus cabled to it.
  if (controllerModel->listensAlways)
    m_controller = std::make_unique<CHoldfastDevice>(*controllerModel, options.settings, options.profiles, options.cast);
  else
    m_controller = std::make_unique<CFiringControllerDevice>(*controllerModel, options.settings, options.profiles,
                                                             options.samples);
  SStackDevice controller;
  controller.name = controllerModel->key;
  controller.responder = m_controller.get();
  controller.listensAlways = controllerModel->listensAlways;
  // The Holdfast is reached at the line its settings name; the auto-fire
  // module and the Sipper at their own fixed one.
  controller.line = controller.listensAlways ? options.line.line : ModelLine(*controllerModel);
  SStackDevice ctd;
  ctd.name = options.ctd;
  ctd.line = options.line.line;
  if (options.classicCommands) {
    // A CTD of the classic text commands, as the classic terminals meet it.
    if (!m_classic) {
      m_startError = "not a classic CTD behind a sampler: " + options.ctd;
      return xmlInstrument;
    }
    ctd.responder = m_classic.get();
    CTextDialectDevice* powered = m_classic.get();
    m_controller->SetPowerSwitch([powered](bool on) { powered->SetPowered(on); });
  } else if (!XmlDeviceTypeOfStackCtd(options.ctd).empty()) {
    ctd.responder = xmlInstrument;
  } else if (!options.ctd.empty()) {
    const STextDialectModel* ctdModel = FindTextDialectModel(options.ctd);
    if (!ctdModel || ctdModel->role != ETextDeviceRole::kCtd) {
      m_startError = "not a CTD behind a sampler: " + options.ctd;
      return xmlInstrument;
    }
    m_textCtd = std::make_unique<CTextDialectDevice>(*ctdModel, options.settings, options.profiles, options.samples);
    m_textCtd->SetLineRate(ctd.line.baud);
    // The scans of a logging CTD's memory, as its upload asks for them.
    static const std::pair<const char*, int> kLoggers[] = {{"TWL69", CTD_69}, {"TWL69plus", CTD_69PLUS}, {"TWL72", CTD_72}};
    int loggerType = -1;
    for (const auto& [key, type] : kLoggers) loggerType = std::string(ctdModel->key) == key ? type : loggerType;
    if (loggerType >= 0) {
      m_textCtdConfiguration.reset(CreateCTDObject(loggerType));
      FillTypicalCalibration(*m_textCtdConfiguration);
      m_textCtd->SetMemoryCast(std::make_shared<const CSimulatedCast>(*m_textCtdConfiguration, options.cast));
    }
    ctd.responder = m_textCtd.get();
    CTextDialectDevice* powered = m_textCtd.get();
    m_controller->SetPowerSwitch([powered](bool on) { powered->SetPowered(on); });
  }
  if (options.castWhenArmed)
    if (auto* module = dynamic_cast<CFiringControllerDevice*>(m_controller.get()))
      module->DeployWhenArmed(std::make_shared<const CSimulatedCast>(*m_configuration, *options.castWhenArmed),
                              options.castPace);
  m_stack = std::make_unique<CSamplerStack>(controller, ctd);
  return m_stack.get();
}

std::unique_ptr<CMemoryImage> CSimulatedInstrument::MakeMemory(const SCastPlan& cast, uint32_t seed) const {
  const SSimulatedInstrumentOptions& options = m_options;
  // A TWL 95 is known by its device type alone (its configuration is the default one).
  if (IsTwl95Device(options.identity.deviceType)) {
    // Pages of the counts of a quiet sea floor; samples counts the pages.
    // With the recorder's calibration (Twl95CalibrationCoefficients) a
    // pressure sample a minute reads 4646.5 psi (3193.5 dbar) at 3.08
    // degrees C, and the reference oscillator is found 36 ppm slow.
    STwl95Counts pressure;
    pressure.lfp = 9173;
    pressure.lfpt = 5033;
    STwl95Counts reference;
    reference.hfp = 0;
    reference.lfp = 0;
    reference.hfpt = 524288000;
    reference.lfpt = 9963;
    return std::make_unique<CTwl95MemoryImage>(options.samples, pressure, reference);
  }
  if (IsTwl97(options.identity.deviceType)) {
    STwl97SamplingPlan plan = options.twl97;
    plan.samples = options.samples;
    return std::make_unique<CTwl97MemoryImage>(plan);
  }
  // The recorders and profilers whose converters are built hold the simulated cast.
  const int type = m_configuration->GetCTD_ID();
  if (type == CTD_81 && IsTwl83(options.identity.deviceType))
    return std::make_unique<CTwl83MemoryImage>(*m_configuration, options.samples, options.profiles, cast);
  if (type == CTD_81)
    return std::make_unique<CCastMemoryImage>(*m_configuration, options.samples, options.profiles,
                                              EFieldByteOrder::kMostSignificantFirst, cast);
  if (type == CTD_69PLUS_V2 || type == CTD_66PLUS_V2)
    return std::make_unique<CCastMemoryImage>(*m_configuration, options.samples, options.profiles,
                                              EFieldByteOrder::kLeastSignificantFirst, cast);
  if (type == CTD_PAYLOAD) {
    // Its samples are engineering values; an oxygen sensor adds its frequency.
    const bool oxygen = m_configuration->FindSensor(SENSOR_OXYGEN_TWL85F, 0) >= 0;
    return std::make_unique<CPayloadMemoryImage>(options.samples, options.profiles, oxygen, seed);
  }
  const int scanBytes = m_configuration->GetScanBytes();
  return std::make_unique<CSeededMemoryImage>(options.samples, static_cast<uint32_t>(scanBytes > 0 ? scanBytes : 24),
                                              options.profiles, seed);
}

IInstrumentResponder* CSimulatedInstrument::MakeRs485Line(const SRs232Settings& settings) {
  const SSimulatedInstrumentOptions& options = m_options;
  const auto AddToLine = [&](int id, IInstrumentResponder& instrument) {
    return options.idAnswer.empty() ? m_rs485->Add(id, instrument) : m_rs485->Add(id, instrument, options.idAnswer);
  };
  m_rs485 = std::make_unique<CRs485Line>(options.line.line, options.line.seed);
  for (std::size_t i = 0; i < options.ids.size(); ++i) {
    const int id = options.ids[i];
    SInstrumentIdentity identity = options.identity;
    char digits[8];
    std::snprintf(digits, sizeof digits, "%02d", id % 100);
    if (identity.serialNumber.size() >= 2) identity.serialNumber.replace(identity.serialNumber.size() - 2, 2, digits);
    if (i == 0) {
      // The first keeps the line's memory and is the one Instrument() names.
      m_replies = std::make_unique<CInstrumentReplies>(identity, *m_configuration, *m_memory);
      m_instrument = std::make_unique<CRs232Instrument>(*m_replies, settings);
      if (!AddToLine(id, *m_instrument)) m_startError = "not an ID of its own (0 to 99): " + std::to_string(id);
      continue;
    }
    SBusMember member;
    member.id = id;
    // Hung each at a depth of its own on the mooring, each holds a cast of its own.
    SCastPlan cast = options.cast;
    cast.soakDepth += id;
    cast.maxDepth += id;
    member.memory = MakeMemory(cast, options.line.seed + static_cast<uint32_t>(id));
    member.replies = std::make_unique<CInstrumentReplies>(identity, *m_configuration, *member.memory);
    member.instrument = std::make_unique<CRs232Instrument>(*member.replies, settings);
    if (!AddToLine(id, *member.instrument)) m_startError = "not an ID of its own (0 to 99): " + std::to_string(id);
    m_members.push_back(std::move(member));
  }
  return m_rs485.get();
}

IInstrumentResponder* CSimulatedInstrument::MakeClassicRs485Line(const SClassicCtdOptions& classic,
                                                                const SRs232Settings& settings, CClassicCtd& first) {
  const SSimulatedInstrumentOptions& options = m_options;
  m_rs485 = std::make_unique<CRs485Line>(options.line.line, options.line.seed);
  for (std::size_t i = 0; i < options.ids.size(); ++i) {
    const int id = options.ids[i];
    CClassicCtd* instrument = &first;
    if (i > 0) {
      SBusMember member;
      member.id = id;
      // Hung each at a depth of its own on the mooring, each holds a cast of its own.
      SCastPlan cast = options.cast;
      cast.soakDepth += id;
      cast.maxDepth += id;
      member.cast = std::make_shared<const CSimulatedCast>(*m_configuration, cast);
      SClassicCtdOptions own = classic;
      own.address = id;
      member.classic = std::make_unique<CClassicCtd>(own, settings, *m_configuration, member.cast);
      instrument = member.classic.get();
      m_members.push_back(std::move(member));
    }
    if (!m_rs485->AddHearingAddresses(id, *instrument))
      m_startError = "not an ID of its own (0 to 99): " + std::to_string(id);
  }
  return m_rs485.get();
}

CClassicCtd* CSimulatedInstrument::ClassicMember(int id) {
  if (!m_rs485 || !m_classic) return nullptr;
  if (m_options.ids.front() == id) return m_classic.get();
  for (SBusMember& member : m_members)
    if (member.id == id) return member.classic.get();
  return nullptr;
}

const CSimulatedCast* CSimulatedInstrument::MemberCast(int id) const {
  if (!m_rs485 || !m_classic) return nullptr;
  if (m_options.ids.front() == id) return m_cast.get();
  for (const SBusMember& member : m_members)
    if (member.id == id) return member.cast.get();
  return nullptr;
}

CRs232Instrument* CSimulatedInstrument::Member(int id) {
  if (!m_rs485) return nullptr;
  if (!m_options.ids.empty() && m_options.ids.front() == id) return m_instrument.get();
  for (SBusMember& member : m_members)
    if (member.id == id) return member.instrument.get();
  return nullptr;
}

const CInstrumentReplies* CSimulatedInstrument::MemberReplies(int id) const {
  if (!m_rs485) return nullptr;
  if (!m_options.ids.empty() && m_options.ids.front() == id) return m_replies.get();
  for (const SBusMember& member : m_members)
    if (member.id == id) return member.replies.get();
  return nullptr;
}

CSimulatedInstrument::~CSimulatedInstrument() { Stop(); }

bool CSimulatedInstrument::Start(std::string* error) {
  if (!m_startError.empty()) {
    *error = m_startError;
    return false;
  }
  return m_line->Start(error);
}

void CSimulatedInstrument::Stop() { m_line->Stop(); }

bool CSimulatedInstrument::AddFault(const SFault& fault, int id) {
  CRs232Instrument* instrument = id >= 0 ? Member(id) : m_instrument.get();
  if (IsBlockFault(fault.kind)) {
    if (!instrument) return false;
    instrument->AddBlockFault(fault.kind, fault.count);
    return true;
  }
  if (id >= 0) return m_rs485 && m_rs485->AddFault(id, fault);
  m_line->AddFault(fault);
  return true;
}

}  // namespace tw::instruments
