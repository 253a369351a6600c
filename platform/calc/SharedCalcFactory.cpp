/*
 * Turns an instrument type number into a newly allocated decoder that the caller owns, or null for
 * a number outside the known range.
 */
#include "platform/calc/Decoder69.h"
#include "platform/calc/Decoder87.h"
#include "platform/calc/SharedCalc.h"
#include "platform/calc/SharedCalc72Plus.h"
#include "platform/config/CTD.h"

namespace CalcCTD {

// One decoder class per instrument type's raw scan layout.
std::unique_ptr<CSharedCalc> CreateSharedCalc(int instrumentType) {
  switch (instrumentType) {
    case CTD_69:
      return std::make_unique<CSharedCalc69>();
    case CTD_87:
      return std::make_unique<CSharedCalc87>();
    case CTD_72PLUS:
      return std::make_unique<CSharedCalc72Plus>();
    default:
      // Types within range but without a case of their own share CSharedCalcScan.
      if (instrumentType < 0 || instrumentType >= kInstrumentTypeCount) return nullptr;
      return std::make_unique<CSharedCalcScan>();
  }
}

}  // namespace CalcCTD
