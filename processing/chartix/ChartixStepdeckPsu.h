#pragma once
// Chartix's file setup: the framework's input and output files without an
// instrument configuration, with the output of the automatic runs (printer,
// metafile, JPEG or bitmap) and their sizes. The plot setup derives from it.
#include "processing/chartix/OutputOptions.h"
#include "processing/framework/StepdeckPsu.h"

// Output types of the automatic runs.
inline constexpr int kOutputPrinter = 0;
inline constexpr int kOutputMetafile = 1;
inline constexpr int kOutputJpeg = 2;
inline constexpr int kOutputBitmap = 3;

class CChartixStepdeckPsu : public CStepdeckPsu {
 public:
  CChartixStepdeckPsu();

  // The folder (or the current directory) for input and output, no files,
  // the output records' defaults and the printer.
  void SetDefaultFileSetup(const std::string& folder) override;
  // Every file setup field but the resume index.
  bool FileSetupEquals(const CChartixStepdeckPsu& other) const;
  // The image or metafile of input file i: the output folder, the output
  // file (its extension kept when it is not the type's) or the input's name,
  // the name append and the type's extension ("wmf", "jpg", "dib"; none for
  // the printer).
  std::string GetOutputFilePath(int i, int outputType) const;

  // A missing node gives 0x9000000F. The data setup is reset first, then
  // the file setup and the module's keys are read; each key that cannot be
  // read keeps its value and is reported. The result is the collector's.
  LONG ReadXML(TWLXML::CInputNode* node) override;
  LONG WriteXML(TWLXML::COutputNode* node) override;
  // The older binary setup file (loading only): 2, the display name, the
  // file setup, then the module's part (SerializeData).
  void Serialize(CArchive& archive) override;

  CPrintOptions m_PrintSetup;
  CMetafileOptions m_MetafileSetup;
  CFileOptions m_JpegSetup;
  CFileOptions m_BitmapSetup;
  CRange<int> m_OutputType{kOutputPrinter, kOutputPrinter, kOutputBitmap};
};
