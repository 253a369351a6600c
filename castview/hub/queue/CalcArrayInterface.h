#pragma once
// A consumer's list of variables, as the hub reads it to build the
// consumer's records.
class CCalc;

namespace CV2004 {

class CCalcArrayInterface {
 public:
  virtual ~CCalcArrayInterface() = default;
  virtual int GetCalcCount() = 0;
  // The object at that place, or null for an empty place.
  virtual CCalc* GetCalc(int index) = 0;
};

}  // namespace CV2004
