#include "processing/framework/StepdeckPsu.h"

#include <filesystem>
#include <system_error>

#include "processing/framework/ModuleKinds.h"

namespace {

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  const char last = folder.back();
  return last == '/' || last == '\\' ? folder + name : folder + "/" + name;
}

// The name without the text from its last "." on (a "." of a folder does not count).
std::string WithoutExtension(const std::string& name) {
  const std::size_t dot = name.find_last_of('.');
  const std::size_t sep = name.find_last_of("/\\");
  if (dot == std::string::npos || (sep != std::string::npos && dot < sep)) return name;
  return name.substr(0, dot);
}

}  // namespace

void CStepdeckPsu::SetDefaults() {
  ResetFileSetup();
  SetDefaultData();
}

bool CStepdeckPsu::FileSetupEquals(const CStepdeckPsu& o) const {
  return m_InstrumentPath == o.m_InstrumentPath && m_InstrumentMatch == o.m_InstrumentMatch &&
         m_InputDir == o.m_InputDir && m_InputFileArray == o.m_InputFileArray && m_OutputDir == o.m_OutputDir &&
         m_NameAppend == o.m_NameAppend && m_OutputFile == o.m_OutputFile;
}

void CStepdeckPsu::ClearInputFiles() {
  m_InputFileArray.clear();
  m_OutputFile.clear();
  m_LastProcessed = 0;
}

void CStepdeckPsu::SetDefaultFileSetup(const std::string& folder) {
  std::error_code ec;
  std::string use = folder;
  if (use.empty() || !std::filesystem::is_directory(use, ec)) use = std::filesystem::current_path(ec).string();
  m_InstrumentPath = use;
  m_InputDir = use;
  m_OutputDir = use;
  m_InstrumentMatch = 0;
  m_InputFileArray.clear();
  m_NameAppend.clear();
  m_OutputFile.clear();
  m_LastProcessed = 0;
}

std::string CStepdeckPsu::GetInputFilePath(int i) const {
  if (i < 0 || i >= GetInputFileCount()) return {};
  return JoinPath(m_InputDir, m_InputFileArray[static_cast<std::size_t>(i)]);
}

std::string CStepdeckPsu::GetOutputFilePath(int i) const {
  std::string name;
  if (!m_OutputFile.empty()) {
    name = m_OutputFile;
  } else if (i >= 0 && i < GetInputFileCount()) {
    name = m_InputFileArray[static_cast<std::size_t>(i)];
  }
  return JoinPath(m_OutputDir, WithoutExtension(name) + m_NameAppend);
}

std::string CStepdeckPsu::GetRootElementName() const { return Stepdeck::GetRootElementName(GetModuleKind()); }
