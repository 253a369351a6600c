/*
 * Drives a module the way a launcher does: registers its library, creates it by class identifier
 * and uses it only through IStepdeck. The setters are called first, then Run, and the outcome is
 * read from the output files, the saved file index, the boxes shown and messages.txt, which lists
 * the run's messages in order. One test needs no module and checks the table of module kinds.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/com/Com.h"
#include "platform/os/MessageBox.h"
#include "platform/testing/Sandbox.h"
#include "processing/framework/IStepdeck.h"
#include "processing/framework/ModuleKinds.h"
#include "processing/framework/tests/module/TestModuleClass.h"

namespace {

using tw::testing::ReadFile;
using tw::testing::SandboxDir;
using tw::testing::WriteFile;

// The test module registered and created by its class identifier, as a launcher does.
struct Module {
  // Uses EXPECT because ASSERT returns from the function, which GoogleTest does not allow in a
  // constructor. After a failure p can still be null, which the destructor allows for.
  Module() {
    EXPECT_EQ(tw::com::RegisterModule(tw::testing::TestHelperPath("StepdeckTestModule.so").string()), S_OK);
    CLSID clsid{};
    EXPECT_EQ(CLSIDFromProgID(kStepdeckTestModuleProgId, &clsid), S_OK);
    EXPECT_EQ(clsid, kStepdeckTestModuleClsid);
    EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IStepdeck, reinterpret_cast<void**>(&p)),
              S_OK);
  }
  ~Module() {
    if (p != nullptr) p->Release();
  }
  IStepdeck* p = nullptr;
};

// Answers every box with `answer` (0 the default) and keeps what was shown.
struct Boxes {
  // The lambda keeps a pointer to this object, so the object must stay where it was made; the
  // answer is copied into it.
  explicit Boxes(int answer = 0)
      : answerer([this, answer](const std::string& caption, const std::string& text, UINT) {
          shown.push_back(caption + "|" + text);
          return answer;
        }) {}
  // Declared before the answerer, so it is built first and destroyed last, and a box can be
  // recorded for as long as the answerer lives.
  std::vector<std::string> shown;
  tw::os::MessageBoxAnswerer answerer;
};

TEST(ModuleKinds, TableNamesAndRootElements) {
  EXPECT_STREQ(Stepdeck::GetModuleDisplayName(6), "Data Conversion");
  EXPECT_EQ(Stepdeck::GetRootElementName(19), "Derive_TEOS_10");
  EXPECT_EQ(Stepdeck::FindModuleKindByKeyword("vialtab"), 12);
  EXPECT_EQ(Stepdeck::FindModuleKindByKeyword("Bottletab"), 12);
  EXPECT_EQ(Stepdeck::FindModuleKindByKeyword("nothing"), -1);
  EXPECT_TRUE(Stepdeck::ModuleTakesConfiguration(7));
  EXPECT_FALSE(Stepdeck::ModuleTakesConfiguration(8));
  // Row 20 is a second, older name for kind 12. Row numbers are therefore not kinds, and looking
  // up kind 20 finds nothing.
  EXPECT_STREQ(Stepdeck::DisplayNameRows()[20].displayName, "Rosette Summary");
  EXPECT_EQ(Stepdeck::DisplayNameRows()[20].kind, 12);
  EXPECT_FALSE(Stepdeck::FindModuleKind(20));
}

TEST(Stepdeck, SetterMessagesOfTheCommandLine) {
  Module module;
  ASSERT_NE(module.p, nullptr);
  EXPECT_EQ(module.p->GetKind(), 2);
  Boxes boxes;
  EXPECT_EQ(module.p->SetProgramSetupFile("PSU not found", 0), 0);
  EXPECT_EQ(module.p->SetInputFiles((SandboxDir() / "*.cnv").c_str()), 0);
  // Now the pattern does match a file, so the refusal is about its extension and not about an
  // empty result.
  WriteFile(SandboxDir() / "in" / "a.txt", "x");
  EXPECT_EQ(module.p->SetInputFiles((SandboxDir() / "in" / "*.txt").c_str()), 0);
  EXPECT_EQ(module.p->SetOutputDirectory("missing"), 0);
  // This kind takes no configuration, so the call succeeds without a box even though the file does
  // not exist.
  EXPECT_EQ(module.p->SetConfigurationFile("missing.xmlcon"), 1) << "no configuration in this kind";
  const std::string spec = (SandboxDir() / "*.cnv").string();
  EXPECT_EQ(boxes.shown, (std::vector<std::string>{
                             "Program Setup File Error|Must terminate the ASCII Out program.\nCannot determine the PSA "
                             "file because the INI file is missing.",
                             "Command Line Error, '/I' Option|Must terminate the ASCII Out program.\nNo input files were "
                             "found using " + spec + ".",
                             "Command Line Error, '/I' Option|Must terminate the ASCII Out program.\nInput files must use "
                             "a '.cnv' extension.",
                             "Command Line Error, '/O' Option|Must terminate the ASCII Out program.\nmissing is not a "
                             "directory.",
                         }));
}

TEST(Stepdeck, BatchRunConvertsEveryFileWithMessagesInOrder) {
  WriteFile(SandboxDir() / "in" / "Cast1.cnv", "one ");
  WriteFile(SandboxDir() / "in" / "Cast2.cnv", "two ");
  std::filesystem::create_directories(SandboxDir() / "out");
  Module module;
  ASSERT_NE(module.p, nullptr);
  ASSERT_EQ(module.p->SetInputFiles((SandboxDir() / "in" / "*.cnv").c_str()), 1);
  ASSERT_EQ(module.p->SetOutputDirectory((SandboxDir() / "out").c_str()), 1);
  module.p->SetNameAppend("_x");
  // The test module writes this text after the input's bytes, so "one " becomes "one
  // textexport:hidden" in the output.
  module.p->SetExtraParameters("textexport:hidden");
  module.p->SetStartFileIndex(0);
  EXPECT_EQ(module.p->Run(1, 0, 1), 1);
  // A completed run sets the index back to 0, so the next run starts from the first file.
  EXPECT_EQ(module.p->GetFileIndex(), 0);
  // File names keep their case.
  EXPECT_EQ(ReadFile(SandboxDir() / "out" / "Cast1_x.out"), "one textexport:hidden");
  EXPECT_EQ(ReadFile(SandboxDir() / "out" / "Cast2_x.out"), "two textexport:hidden");
  // Each file has its 1031 and 1032 before the next one starts. 1030 appears when the run
  // completes; the stopped runs further down have 1033 in its place.
  EXPECT_EQ(ReadFile("messages.txt"), "1029 2\n1031 0 Cast1.cnv\n1032 0 Cast1.cnv\n1031 1 Cast2.cnv\n"
                                      "1032 1 Cast2.cnv\n1030 2\n1034 0\n");
}

TEST(Stepdeck, StopInFileThreeOfFiveSavesItsIndexAndBatchResumesThere) {
  for (int i = 0; i < 5; ++i) {
    WriteFile(SandboxDir() / ("f" + std::to_string(i) + ".cnv"), i == 2 ? "stop" : "data");
  }
  Module module;
  ASSERT_EQ(module.p->SetInputFiles((SandboxDir() / "f*.cnv").c_str()), 1);
  EXPECT_EQ(module.p->Run(1, 0, 1), 0);
  EXPECT_EQ(module.p->GetFileIndex(), 2);
  // f2 was started but has no 1032, f3 and f4 were never started, and 1033 carries the index 2
  // that GetFileIndex also returns.
  EXPECT_EQ(ReadFile("messages.txt"), "1029 5\n1031 0 f0.cnv\n1032 0 f0.cnv\n1031 1 f1.cnv\n1032 1 f1.cnv\n"
                                      "1031 2 f2.cnv\n1033 2\n1034 0\n");
  // A resume index past the list (the list changed since) is told and is
  // no completed run: the index stays for the caller to see.
  std::filesystem::remove("messages.txt");
  // The five files have indexes 0 to 4, so 5 is the first one outside the list. The box counts
  // from 1 and therefore speaks of file 6.
  module.p->SetStartFileIndex(5);
  Boxes boxes;
  EXPECT_EQ(module.p->Run(1, 0, 1), 0);
  EXPECT_EQ(ReadFile("messages.txt"), "1029 5\n1033 5\n1034 0\n");
  EXPECT_EQ(module.p->GetFileIndex(), 5);
  EXPECT_EQ(boxes.shown, (std::vector<std::string>{
                             "Cannot Resume Processing|Cannot resume processing at file 6: only 5 input files are "
                             "selected."}));
}

TEST(Stepdeck, FailedFileAsksToGoOnOutsideABatchAndStopsOtherwise) {
  struct Case {
    int fromBatch;
    int answer;
    const char* messages;
    int index;
    size_t boxes;
  };
  // b.cnv is the file that fails. Answering yes goes on to c.cnv, and the completed run ends with
  // index 0; answering no stops at index 1. In a batch nothing is asked, so the IDYES of the last
  // case is never used and the run stops as if the answer were no.
  for (const Case& c : {Case{0, IDYES, "1029 3\n1031 0 a.cnv\n1032 0 a.cnv\n1031 1 b.cnv\n1032 1 b.cnv\n1031 2 c.cnv\n"
                                       "1032 2 c.cnv\n1030 3\n1034 0\n", 0, 1},
                        Case{0, IDNO, "1029 3\n1031 0 a.cnv\n1032 0 a.cnv\n1031 1 b.cnv\n1033 1\n1034 0\n", 1, 1},
                        Case{1, IDYES, "1029 3\n1031 0 a.cnv\n1032 0 a.cnv\n1031 1 b.cnv\n1033 1\n1034 0\n", 1, 0}}) {
    // The whole file is compared, so no lines of the case before may be left in it.
    std::filesystem::remove("messages.txt");
    std::filesystem::remove(SandboxDir() / "a.out");  // no overwrite question
    std::filesystem::remove(SandboxDir() / "c.out");
    WriteFile(SandboxDir() / "a.cnv", "data");
    WriteFile(SandboxDir() / "b.cnv", "fail");
    WriteFile(SandboxDir() / "c.cnv", "data");
    // A new module for each case, so that no index saved by the last run carries over.
    Module module;
    ASSERT_EQ(module.p->SetInputFiles((SandboxDir() / "*.cnv").c_str()), 1);
    Boxes boxes(c.answer);
    module.p->Run(1, 0, c.fromBatch);
    EXPECT_EQ(ReadFile("messages.txt"), c.messages) << c.fromBatch << c.answer;
    EXPECT_EQ(module.p->GetFileIndex(), c.index);
    ASSERT_EQ(boxes.shown.size(), c.boxes) << c.fromBatch << c.answer << (boxes.shown.empty() ? "" : boxes.shown.back());
    // The last case shows no box, and reading the first entry of an empty list would be undefined.
    if (c.boxes) {
      EXPECT_EQ(boxes.shown[0], "Application Error|Do you want to process the next file?");
    }
  }
}

}  // namespace
