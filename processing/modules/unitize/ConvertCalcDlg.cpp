#include "processing/modules/unitize/ConvertCalcDlg.h"

#include "platform/calc/CalcClasses.h"
#include "platform/calc/ConfigInfo.h"
#include "platform/config/TW_ConfigCTD.h"
#include "processing/algorithms/unitize/CnvOutput.h"

CConvertCalcDlg::CConvertCalcDlg(CCalcArray* list, int* position, CCTD* configuration, int warnInconsistent,
                                 CWnd* parent)
    : CCalcDlg(list, configuration, "Select Output Variables", position, parent),
      m_bNoWarning(warnInconsistent ? 0 : 1) {}

INT_PTR CConvertCalcDlg::SelectOutputVariables(CCalcArray* list, int* position, CCTD* configuration,
                                               int warnInconsistent, CalcCTD::CCalcStaticDataPropertyPage* miscPage,
                                               CWnd* parent) {
  CConvertCalcDlg dialog(list, position, configuration, warnInconsistent, parent);
  if (!dialog.BuildCalcDlg(UN2009::kMaxOutputVariables)) return IDCANCEL;
  dialog.m_pMiscPage = miscPage;
  return dialog.DoModal();
}

void CConvertCalcDlg::OnOK() {
  // The base ends the dialog; the window is gone afterwards, the object is not.
  CCalcDlg::OnOK();
  m_staticData.SetCalcLibraryStaticData();
  if (m_pMiscPage != nullptr) m_pMiscPage->CalcObjects2PropertyPage();
}

void CConvertCalcDlg::FillTree() {
  // Conversion needs the instrument: without a configuration nothing can be
  // computed, so nothing is offered.
  if (!CalcCTD::GetCalcConfigInfo(m_pConfiguration, &m_configInfo)) return;
  // The fluorometers by ordinal give the units of variables 91 and 92; a
  // thermosalinograph has none.
  if (m_configInfo.instrumentType == CTD_87) m_configInfo.fluorometerUnit.fill(0);
  CCalcDlg::FillTree();
}

CCalc* CConvertCalcDlg::CalcFromItemData(DWORD_PTR data) {
  CCalc* calc = CCalcDlg::CalcFromItemData(data);
  if (calc == nullptr) return nullptr;
  const int ordinal = calc->GetOrdinal();
  switch (calc->GetCalcID()) {
    case 87:
      // A user polynomial goes by the name its sensor was given.
      if (ordinal >= 0 && ordinal < static_cast<int>(m_configInfo.userPolynomialName.size())) {
        const std::string& name = m_configInfo.userPolynomialName[static_cast<std::size_t>(ordinal)];
        if (!name.empty()) static_cast<CUserPolynomialCalc*>(calc)->SetSensorName(name);
      }
      break;
    case 91:
    case 92: static_cast<CFluoroTurnerSCUFA_Calc*>(calc)->SetSCUFA_Units(m_configInfo); break;
    default: break;
  }
  return calc;
}
