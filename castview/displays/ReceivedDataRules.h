#pragma once
// The rules of a program that receives its values instead of computing
// them from an instrument (CastviewRem): there is no configuration whose
// scan interval sets the display windows' update rates, so the rates follow
// the received stream, and the text views format each value with the digits
// it was sent with, and the plots take the pressure from the received scans.
// While none is set, the windows follow the configuration and the calculator.
class CCalc;

namespace CV2004 {

class CReceivedDataRules {
 public:
  virtual ~CReceivedDataRules() = default;
  // Scans per update for a window updated every `intervalSeconds`; at least 1.
  virtual int TextViewScansPerUpdate(double intervalSeconds) = 0;
  virtual int XYPlotScansPerUpdate(double intervalSeconds) = 0;
  // The digits the variable is sent with; -1 when it is not sent.
  virtual int GetTransmittedDigits(const CCalc* calc) = 0;
  // Whether the list of what is sent is known, and whether it holds the variable.
  virtual bool HaveVariableList() = 0;
  virtual bool IsTransmitted(const CCalc* calc) = 0;
  // The pressure of the latest scan received, from which the plots tell the
  // upcast; -33300000.0 when no pressure is received.
  virtual double ReceivedPressure() = 0;
};

void SetReceivedDataRules(CReceivedDataRules* rules);
CReceivedDataRules* GetReceivedDataRules();

}  // namespace CV2004
