// Writes a settings document of about 10 MB through the streaming writer,
// then reads it back through the DOM reader, record by record.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "libs/xml/TWLXML.h"

using namespace TWLXML;

namespace {

// WriteXML and ReadXML must keep the same element names, attribute names and order of calls, since
// the read benchmark reads back what the write side produced. A status of zero means success, so
// the chain of `if (!r)` stops at the first failure and returns its code.
struct Variable : IDocObj {
  int id = 0, unit = 0, digits = 0;
  double minimum = 0, maximum = 0;
  char name[64] = {};
  LONG WriteXML(COutputNode* n) override {
    LONG r = n->PutIntAttribute("CalcID", id);
    if (!r) r = n->PutIntAttribute("UnitID", unit);
    if (!r) r = n->PutChildWithIntAttribute("Digits", digits, "value");
    if (!r) r = n->PutChildWithDoubleAttribute("Minimum", minimum, "value");
    if (!r) r = n->PutElementWithDouble("Maximum", maximum, nullptr, -1, "index");
    if (!r) r = n->PutElementWithText("Name", name, -1, "index");
    return r;
  }
  LONG ReadXML(CInputNode* n) override {
    LONG r = n->GetIntAttribute("CalcID", &id);
    if (!r) r = n->GetIntAttribute("UnitID", &unit);
    if (!r) r = n->GetChildIntAttribute("Digits", &digits, "value");
    if (!r) r = n->GetChildDoubleAttribute("Minimum", &minimum, "value");
    if (!r) r = n->GetElementDouble("Maximum", &maximum, -1, "index");
    if (!r) r = n->GetElementText("Name", name, sizeof name, -1, "index");
    return r;
  }
};

struct Settings : IDocObj {
  std::vector<Variable> variables;
  LONG WriteXML(COutputNode* n) override {
    LONG r = n->PutIntAttribute("Size", static_cast<int>(variables.size()));
    // The loop ends at the first record that fails, and that status is returned. The position i
    // goes along as the child's index, the same number ReadXML asks for.
    for (size_t i = 0; !r && i < variables.size(); ++i)
      r = n->WriteChildObject("Variable", &variables[i], static_cast<int>(i), "index");
    return r;
  }
  LONG ReadXML(CInputNode* n) override {
    int size = 0;
    LONG r = n->GetIntAttribute("Size", &size);
    // Refused before the cast below: a size of -1 would turn into the largest size_t.
    if (size < 0) return XML_E_FAIL;
    // The records all exist before the first one is read, so the vector does not grow in the loop
    // and the addresses handed to ReadChildObject stay valid.
    variables.assign(static_cast<size_t>(size), Variable{});
    for (int i = 0; !r && i < size; ++i)
      r = n->ReadChildObject("Variable", &variables[static_cast<size_t>(i)], i, "index");
    return r;
  }
};

constexpr int kVariables = 40000;  // about 10 MB

// The values follow from the index: record 2 has unit 2, minimum -3 and maximum 25. The name holds
// <, > and &, which XML text must escape, so both benchmarks pay for that work too. The longest
// name has 42 characters and fits the 64-byte field.
Settings MakeSettings() {
  Settings s;
  s.variables.resize(kVariables);
  for (int i = 0; i < kVariables; ++i) {
    Variable& v = s.variables[static_cast<size_t>(i)];
    v.id = i;
    v.unit = i % 7;
    v.digits = 3;
    v.minimum = -1.5 * i;
    v.maximum = 12.5 * i;
    std::snprintf(v.name, sizeof v.name, "Temperature [ITS-90, deg C] <%d> & more", i);
  }
  return s;
}

// mkstemp replaces the six X characters in the string itself and creates the file. The descriptor
// is closed at once because the documents open the file by its path.
std::string TempPath() {
  std::string path = (std::filesystem::temp_directory_path() / "bench_xml_XXXXXX").string();
  int fd = mkstemp(path.data());
  if (fd >= 0) close(fd);
  return path;
}

// A failure in any step, Close included, aborts the run, so a broken document is never timed as a
// good one.
void Write(const std::string& path, Settings& s) {
  CWriteDoc* doc = CDocFactory::CreateWriteDoc(0);
  if (doc->Open(path.c_str()) != 0 || doc->AppendRootNode("DisplaySetup", &s) != 0) std::abort();
  if (doc->Close() != 0) std::abort();
  delete doc;
}

// The records and the file name are made outside the timed loop. Each pass writes the same path
// again, so the size taken afterwards is that of one document and is multiplied by the iterations.
void BM_WriteSettings(benchmark::State& state) {
  Settings s = MakeSettings();
  std::string path = TempPath();
  for (auto _ : state) Write(path, s);
  auto bytes = static_cast<int64_t>(std::filesystem::file_size(path));
  state.SetBytesProcessed(state.iterations() * bytes);
  state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
  std::filesystem::remove(path);
}
BENCHMARK(BM_WriteSettings)->Unit(benchmark::kMillisecond);

// One document is written before timing starts. Each pass begins with an empty Settings, so the
// time covers allocating the records and releasing them as well as parsing.
void BM_ReadSettings(benchmark::State& state) {
  Settings out = MakeSettings();
  std::string path = TempPath();
  Write(path, out);
  for (auto _ : state) {
    CReadDoc* doc = CDocFactory::CreateReadDoc(1);
    Settings in;
    if (doc->Open(path.c_str()) != 0 || doc->GetRootNode("DisplaySetup", &in) != 0) std::abort();
    benchmark::DoNotOptimize(in.variables.data());
    delete doc;
  }
  auto bytes = static_cast<int64_t>(std::filesystem::file_size(path));
  state.SetBytesProcessed(state.iterations() * bytes);
  std::filesystem::remove(path);
}
BENCHMARK(BM_ReadSettings)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
