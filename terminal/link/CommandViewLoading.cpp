// Filling the command view's tree from command-set files: the file chosen
// in the load dialog, or the connected instrument's file and firmware.
#include <unordered_set>
#include <vector>

#include "platform/com/Com.h"
#include "processing/launchers/folders/Folders.h"
#include "terminal/link/Application.h"
#include "terminal/link/BuildTreeCtrlXML.h"
#include "terminal/link/CommandSetChoice.h"
#include "terminal/link/CommandView.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace TWTerminal {

namespace {

using TWUtility::CDiagnostics;

// Both values also go to the parser as its byCommandSetVersion argument, so 0 and 1 have to keep
// these meanings.
constexpr int kByFirmware = 0;
constexpr int kByCommandSetVersion = 1;

const char* KindName(int kind) { return kind == kByCommandSetVersion ? "command set" : "firmware"; }

// Initialises COM for the call and undoes it at the end.
class CComScope {
 public:
  // CoInitialize gives S_FALSE, which is 1, when COM is already up on this thread. That call must
  // still be balanced, so every non-negative result counts as success and only a failure skips
  // CoUninitialize.
  CComScope() : m_bOk(CoInitialize(nullptr) >= 0) {}
  ~CComScope() {
    if (m_bOk) CoUninitialize();
  }
  // A copy would call CoUninitialize a second time for one initialisation.
  CComScope(const CComScope&) = delete;
  CComScope& operator=(const CComScope&) = delete;
  bool Ok() const { return m_bOk; }

 private:
  bool m_bOk;
};

}  // namespace

// Works by mark and sweep: walks the whole tree with an explicit stack, collects the node pointer
// stored in each item, and has the builder clean up the nodes outside that set.
void CCommandView::ReleaseUnusedNodes() {
  std::unordered_set<const CCommandTreeNode*> inUse;
  std::vector<HTREEITEM> pending;
  for (HTREEITEM item = m_tree.GetRootItem(); item != nullptr; item = m_tree.GetNextSiblingItem(item))
    pending.push_back(item);
  while (!pending.empty()) {
    const HTREEITEM item = pending.back();
    pending.pop_back();
    inUse.insert(reinterpret_cast<const CCommandTreeNode*>(m_tree.GetItemData(item)));
    for (HTREEITEM child = m_tree.GetChildItem(item); child != nullptr; child = m_tree.GetNextSiblingItem(child))
      pending.push_back(child);
  }
  // The selected command is kept even when no item holds it any more, because m_pSelectedCommand
  // would otherwise point to a freed node.
  if (m_pSelectedCommand != nullptr) inUse.insert(m_pSelectedCommand);
  CBuildTreeCtrlXML::CleanupNodesExcept(inUse);
}

HTREEITEM CCommandView::BuildTree(CCTN_CommandTarget* target, const char* path, const char* version,
                                  int byCommandSetVersion) {
  // A load keeps only the nodes the tree still shows, so repeated loads do
  // not pile up nodes nothing can reach.
  ReleaseUnusedNodes();
  // Takes over target: on success the tree's items refer to it, on failure it is deleted below.
  // Callers may only test the returned item and must not touch target afterwards.
  const HTREEITEM root = CBuildTreeCtrlXML::ParseCommandFile(target, nullptr, &m_tree, path, version, byCommandSetVersion);
  if (root != nullptr) m_tree.SetItemState(root, TVIS_BOLD, TVIS_BOLD);
  else delete target;
  return root;
}

// Returns 1 when a tree was built, otherwise 0. An explicit choice by firmware, then by
// command-set version, is used as given; only without either is the file scanned first to choose a
// set.
int CCommandView::LoadCommandFile(SCommandFileParams& params) {
  CString name = params.m_szAlias;
  CString version;
  int kind = kByFirmware;
  if (params.m_bLoadByFirmware) {
    version = params.m_szFirmwareVersion;
  } else if (params.m_bLoadByCommandSetVersion) {
    version = params.m_szCommandSetVersion;
    kind = kByCommandSetVersion;
  } else {
    SPreProcessParams result;
    if (!CParseBeforeLoading::PreProcessCommandFile(params, result)) return 0;
    const SCommandSetSummary* chosen = nullptr;
    // The first case that holds wins: a command-set match, a firmware match, then the last set by
    // its firmware, then by its version. If both matches are accepted, the command-set version is
    // loaded and kind becomes 1. For the last set the version text comes from the file, not from
    // params.
    if (result.m_VersionMatch.m_bAccepted) {
      chosen = &result.m_VersionMatch;
      version = params.m_szCommandSetVersion;
      kind = kByCommandSetVersion;
    } else if (result.m_FirmwareMatch.m_bAccepted) {
      chosen = &result.m_FirmwareMatch;
      version = params.m_szFirmwareVersion;
    } else if (result.m_LastSet.m_bFirmware) {
      chosen = &result.m_LastSet;
      version = result.m_LastSet.m_strFirmware;
    } else if (result.m_LastSet.m_bVersion) {
      chosen = &result.m_LastSet;
      version = result.m_LastSet.m_strVersion;
      kind = kByCommandSetVersion;
    } else {
      CDiagnostics::Log(
          "Programmer error involving CParseBeforeLoading::PreProcessCommandFile. "
          "Please contact Tarnwell Electronics for support.",
          CDiagnostics::LOG_ERRORS);
      return 0;
    }
    if (params.m_bUseTitle && !chosen->m_strTitle.IsEmpty()) name = chosen->m_strTitle;
  }
  if (name.IsEmpty()) name = "Commands";
  // Lives until the function returns, so COM is still initialised while BuildTree in the return
  // expression parses the file.
  CComScope com;
  if (!com.Ok()) return 0;
  auto* target = new CCTN_CommandTarget();
  target->SetNodeName(name);
  target->SetPrefixChar(params.m_chPrefix);
  CString line;
  line.Format("Loading the command file '%s' for %s version '%s'.", params.m_szFullPath, KindName(kind),
              version.GetString());
  CDiagnostics::Log(line, CDiagnostics::LOG_INFORMATION);
  return BuildTree(target, params.m_szFullPath, version, kind) != nullptr ? 1 : 0;
}

// Returns 0 only when COM cannot be initialised. A missing file or one without a usable version
// also gives 1, so the result does not tell whether a tree was built.
int CCommandView::LoadCommandFile_OnConnect(CString path, CString firmwareVersion, char prefix) {
  CString name = "Commands";
  CComScope com;
  if (!com.Ok()) {
    CDiagnostics::Log("CoInitialize failed in CCommandView::LoadCommandFile_OnConnect.", CDiagnostics::LOG_ERRORS);
    return 0;
  }
  if (!IsFile(path)) {
    CString text;
    text.Format("Command file is missing:\n\n%s\n\nPlease contact Tarnwell Electronics to obtain this file.",
                path.GetString());
    PortalkMessageBox(text, MB_OK);
    CString line;
    line.Format("Command file is missing: %s.", path.GetString());
    CDiagnostics::LogShown(line, CDiagnostics::LOG_ERRORS);
    return 1;
  }
  int found = 0, exact = 0;
  CString newest, title;
  if (!CParseFirmwareVersion::PreProcessCommandFile(path, firmwareVersion, found, exact, newest, title) || !found)
    return 1;
  CString version = firmwareVersion;
  // If 2.3 is asked for and the scan reports 2.1b as newest, 2.1b is loaded and a warning logged.
  // The second scan asks for 2.1b itself to get that set's title; without an exact match or a
  // title the name stays "Commands".
  if (!exact) {
    CString line;
    line.Format("Firmware version '%s' not found in '%s'. Loading version '%s' instead.", firmwareVersion.GetString(),
                path.GetString(), newest.GetString());
    CDiagnostics::Log(line, CDiagnostics::LOG_WARNINGS);
    version = newest;
    int foundAgain = 0, exactAgain = 0;
    CString unused, titleAgain;
    if (CParseFirmwareVersion::PreProcessCommandFile(path, version, foundAgain, exactAgain, unused, titleAgain) &&
        exactAgain && !titleAgain.IsEmpty())
      name = titleAgain;
  } else if (!title.IsEmpty()) {
    name = title;
  }
  auto* target = new CCTN_CommandTarget();
  target->SetNodeName(name);
  target->SetPrefixChar(prefix);
  CString line;
  line.Format("Loading the command file '%s' for firmware version '%s'.", path.GetString(), version.GetString());
  CDiagnostics::Log(line, CDiagnostics::LOG_INFORMATION);
  BuildTree(target, path, version, kByFirmware);
  return 1;
}

void CCommandView::UnloadCommandFile() {
  m_tree.DeleteAllItems();
  // Must be cleared before ReleaseUnusedNodes below, which would otherwise keep this node alive.
  m_pSelectedCommand = nullptr;
  for (CEditKT* edit : {&m_arg1Value, &m_arg2Value, &m_arg1Help, &m_arg2Help, &m_helpText}) {
    edit->SetWindowText("");
    edit->EnableWindow(FALSE);
  }
  m_buttonExecute.EnableWindow(FALSE);
  EnableTreeControlButtons(FALSE);
  for (CComboBoxKT* list : {&m_arg1List, &m_arg2List}) {
    list->ResetContent();
    list->EnableWindow(FALSE);
  }
  m_textToSend.SetWindowText("");
  m_caption.SetWindowText("");
  m_argumentsBox.SetWindowText("");
  // The tree is empty and nothing is selected by now, so the set of nodes to keep is empty.
  ReleaseUnusedNodes();
}

}  // namespace TWTerminal
