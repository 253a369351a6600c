#pragma once
// Program setup files written and read through TW_XML as the module does,
// and the older binary setup files written byte for byte.
#include <memory>
#include <string>

#include "libs/xml/DocFactory.h"
#include "platform/testing/Sandbox.h"
#include "processing/framework/XMLErrorHandler.h"

namespace chartixtest {

inline LONG WriteRecord(const std::string& path, const char* root, TWLXML::IDocObj& record) {
  std::unique_ptr<TWLXML::CWriteDoc> doc(TWLXML::CDocFactory::CreateWriteDoc(0));
  LONG result = doc->Open(path.c_str());
  if (result == 0) result = doc->AppendRootNode(root, &record);
  return result;
}

// The record's result with the error collector cleared before the read.
inline LONG ReadRecord(const std::string& path, const char* root, TWLXML::IDocObj& record) {
  CXMLErrorHandler::Get().Clear();
  std::unique_ptr<TWLXML::CReadDoc> doc(TWLXML::CDocFactory::CreateReadDoc(1));
  const LONG opened = doc->Open(path.c_str());
  if (opened != 0) return opened;
  return doc->GetRootNode(root, &record);
}

inline std::string Sandboxed(const std::string& name) { return (tw::testing::SandboxDir() / name).string(); }

// Replaces the first occurrence of `what` in the file; false when it is not there.
inline bool EditFile(const std::string& path, const std::string& what, const std::string& by) {
  std::string text = tw::testing::ReadFile(path);
  const std::size_t at = text.find(what);
  if (at == std::string::npos) return false;
  text.replace(at, what.size(), by);
  tw::testing::WriteFile(path, text);
  return true;
}

}  // namespace chartixtest
