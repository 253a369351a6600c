/*
 * Hands the module and its two page types to the framework's sheet runner.
 */
#include "processing/modules/derive/Derive.h"

#include "processing/modules/derive/DerivePages.h"

int CDerive::DispDeriveDlg(int autoStart, int minimized, int fromBatch) {
  return RunMiscellaneousSheet<CDerive_FilePropPage, CDerive_DataPage>(*this, 2, autoStart, minimized, fromBatch);
}
