/*
 * Keeps a bounded list of upload paths in memory and carries it to and from an XML file. Load and
 * Save open the document and pass this object to the root node call, whose work comes back through
 * ReadXML and WriteXML. Those take the lock that Load or Save already holds, which is why the
 * mutex is recursive. The lock is held during the file access too, so other callers wait until it
 * ends.
 */
#include "terminals/usbdevices/MostRecentUploads.h"

#include <strings.h>

#include <filesystem>
#include <memory>

#include "libs/xml/DocFactory.h"
#include "libs/xml/InputNode.h"
#include "libs/xml/OutputNode.h"
#include "platform/os/NumberFormat.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace usbDevices {

using TWUtility::CDiagnostics;

namespace {
// Reading and writing share these names; changing one makes files saved earlier unreadable to
// Load.
constexpr char kRoot[] = "MostRecentUploads";
constexpr char kFile[] = "File";
// E_OUTOFMEMORY.
constexpr LONG kOutOfMemory = static_cast<LONG>(0x8007000Eu);
}  // namespace

// Built at the first call; the language guarantees that this happens once even when several
// threads call together.
CMostRecentUploads& CMostRecentUploads::Instance() {
  static CMostRecentUploads list;
  return list;
}

// Rebuilds the list without the path and appends it, so a path added again moves to the end. With
// 20 listed, a new path makes 21 and the oldest goes; a listed one makes 19 + 1 = 20 and none is
// dropped.
void CMostRecentUploads::Add(const std::string& path) {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  std::deque<std::string> kept;
  for (const std::string& listed : m_paths)
    if (strcasecmp(listed.c_str(), path.c_str()) != 0) kept.push_back(listed);
  kept.push_back(path);
  while (kept.size() > kMostRecentUploads) kept.pop_front();
  m_paths.swap(kept);
}

std::vector<std::string> CMostRecentUploads::Paths() {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  // Returns a copy, so the caller can go through it without the lock.
  return {m_paths.begin(), m_paths.end()};
}

void CMostRecentUploads::Clear() {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  m_paths.clear();
}

LONG CMostRecentUploads::Load(const std::string& file) {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  std::error_code error;
  // The error_code form does not throw; a path that cannot be checked is treated as missing.
  if (!std::filesystem::exists(file, error)) {
    CDiagnostics::Log(tw::os::CrtFormat("The path of the most recent uploads '%s' is not valid.", file.c_str()).c_str(),
                      CDiagnostics::LOG_ERRORS);
    return TWLXML::XML_E_FAIL;
  }
  std::unique_ptr<TWLXML::CReadDoc> document(TWLXML::CDocFactory::CreateReadDoc(1));
  if (!document) {
    CDiagnostics::Log("TWLXML::CDocFactory::CreateReadDoc() failed.", CDiagnostics::LOG_ERRORS);
    return kOutOfMemory;
  }
  if (document->Open(file.c_str()) != 0) {
    const TWLXML::CReadError* reason = document->GetError();
    if (reason && reason->m_nLine > 0)
      CDiagnostics::Log(tw::os::CrtFormat("Error on line %d, position %d in file \"%s\".", reason->m_nLine,
                                          reason->m_nLinePosition, file.c_str())
                            .c_str(),
                        CDiagnostics::LOG_ERRORS);
    return TWLXML::XML_E_FAIL;
  }
  return document->GetRootNode(kRoot, this);
}

LONG CMostRecentUploads::Save(const std::string& file) {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  std::unique_ptr<TWLXML::CWriteDoc> document(TWLXML::CDocFactory::CreateWriteDoc(0));
  if (!document) {
    CDiagnostics::Log(
        tw::os::CrtFormat("Failed to save list of most recently uploaded files -- '%s'.", file.c_str()).c_str(),
        CDiagnostics::LOG_ERRORS);
    return TWLXML::XML_E_FAIL;
  }
  // Cleared so that a later non-zero value belongs to this save. It decides which message a failed
  // open gets: the plain one when no system error was set, otherwise the one with the error code
  // below.
  SetLastError(ERROR_SUCCESS);
  LONG result = document->Open(file.c_str());
  if (result != 0) {
    if (GetLastError() == ERROR_SUCCESS)
      CDiagnostics::Log(
          tw::os::CrtFormat("Failed to save list of most recently uploaded files - '%s'.", file.c_str()).c_str(),
          CDiagnostics::LOG_ERRORS);
  } else {
    result = document->AppendRootNode(kRoot, this);
    // Close is called even after a failed append, and the first failure is kept: append 5 and
    // close 0 give 5, append 0 and close 5 give 5.
    if (const LONG closed = document->Close(); result == 0) result = closed;
  }
  if (result != 0 && GetLastError() != ERROR_SUCCESS)
    CDiagnostics::LogError(
        tw::os::CrtFormat("Failed to save list of most recently uploaded files, '%s'.", file.c_str()).c_str(),
        GetLastError(), CDiagnostics::LOG_ERRORS);
  return result;
}

LONG CMostRecentUploads::ReadXML(TWLXML::CInputNode* node) {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  // Emptied only once the root node is being read, so a missing or unreadable file leaves the list
  // as it was.
  m_paths.clear();
  for (int index = 0; m_paths.size() < kMostRecentUploads; ++index) {
    char text[260] = "";
    // The first index that cannot be read ends the list: with indexes 0, 1 and 3 in the file, two
    // paths are loaded.
    if (node->GetElementText(kFile, text, sizeof text, index, "index") != 0) break;
    m_paths.emplace_back(text);
  }
  return 0;
}

LONG CMostRecentUploads::WriteXML(TWLXML::COutputNode* node) {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  int index = 0;
  for (const std::string& path : m_paths) {
    // Numbers run from 0 without gaps, as ReadXML needs, and index 0 is the oldest path.
    if (const LONG result = node->PutElementWithText(kFile, path.c_str(), index++, "index"); result != 0) return result;
  }
  return 0;
}

}  // namespace usbDevices
