#pragma once
// A record whose reading and writing the test gives as lambdas.
#include <functional>
#include <string>

#include "libs/xml/TWLXML.h"
#include "platform/testing/Sandbox.h"

namespace xmltest {

struct Record : TWLXML::IDocObj {
  std::function<LONG(TWLXML::COutputNode*)> write = [](TWLXML::COutputNode*) { return LONG{0}; };
  std::function<LONG(TWLXML::CInputNode*)> read = [](TWLXML::CInputNode*) { return LONG{0}; };
  LONG ReadXML(TWLXML::CInputNode* node) override { return read(node); }
  LONG WriteXML(TWLXML::COutputNode* node) override { return write(node); }
};

inline Record Writing(std::function<LONG(TWLXML::COutputNode*)> write) {
  Record r;
  r.write = std::move(write);
  return r;
}

inline Record Reading(std::function<LONG(TWLXML::CInputNode*)> read) {
  Record r;
  r.read = std::move(read);
  return r;
}

inline const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";

// Writes `root` with `record` into `path` and returns the file's bytes;
// `appendResult` and `closeResult` receive the two results.
inline std::string WriteFile(const std::string& path, const char* root, Record record,
                             LONG* appendResult = nullptr, LONG* closeResult = nullptr) {
  TWLXML::CWriteDoc* doc = TWLXML::CDocFactory::CreateWriteDoc(0);
  if (!doc) return "<no document>";
  if (doc->Open(path.c_str()) != 0) {
    delete doc;
    return "<not opened>";
  }
  LONG a = doc->AppendRootNode(root, &record);
  LONG c = doc->Close();
  if (appendResult) *appendResult = a;
  if (closeResult) *closeResult = c;
  delete doc;
  return tw::testing::ReadFile(path);
}

}  // namespace xmltest
