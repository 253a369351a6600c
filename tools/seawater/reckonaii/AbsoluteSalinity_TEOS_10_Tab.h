#pragma once
// The TEOS-10 page: practical, absolute or reference salinity with the other
// inputs, and the Gibbs SeaWater results. Its inputs are texts; the shared
// state gives them when the page is shown and takes them when it is left.
#include "tools/seawater/reckonaii/ReckonaPropertyPage.h"

class CAbsoluteSalinity_TEOS_10_Tab : public CReckonaPropertyPage {
 public:
  CAbsoluteSalinity_TEOS_10_Tab();

  BOOL OnSetActive() override;
  BOOL OnKillActive() override;
  // Reads the inputs, converts the salinity of the mode and shows the results.
  void DisplayTEOS_2010_Parameters();

  // Which salinity was given: 0 practical, 1 absolute, 2 reference.
  int m_nMode = 0;
  double m_dSA = 0.0, m_dSP = 0.0, m_dSR = 0.0;
  CString m_strSP, m_strT, m_strP, m_strPRef, m_strLat, m_strLon = "0.000000", m_strSA, m_strSR,
      m_strSatFraction = "1.0", m_strResults;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  const std::vector<InputRow>& Inputs() const override;
  void TakeInput(int id, const CString& previous, const CString& text) override;
};
