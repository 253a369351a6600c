#pragma once
// The endurance wizard's sheet: the choices of model, interface and firmware
// range, and the instrument object that holds every other setting. It owns
// the instrument and replaces it whenever one of the three choices changes.
#include "tools/endurance/longhaul/PropPageIntro.h"

class CLonghaulWizPropSheet : public CPropertySheet {
 public:
  CLonghaulWizPropSheet(LPCTSTR caption, CWnd* parent = nullptr, UINT selectPage = 0, HBITMAP watermark = nullptr,
                        HPALETTE palette = nullptr, HBITMAP header = nullptr);
  ~CLonghaulWizPropSheet() override;
  CLonghaulWizPropSheet(const CLonghaulWizPropSheet&) = delete;
  CLonghaulWizPropSheet& operator=(const CLonghaulWizPropSheet&) = delete;

  // Keeps the instrument while it matches the three choices, else makes a
  // new one; whether the library knows the combination.
  int EnsureInstrument();
  BOOL OnInitDialog() override;

  CPropPageIntro m_pageIntro;
  int m_nSelectedModel = -1;
  int m_nSelectedComm = -1;
  int m_nSelectedFirmware = -1;
  CMooredInstrument* m_pInstrument = nullptr;
  HICON m_hIcon = nullptr;

 private:
  void OnHelp();
  DECLARE_MESSAGE_MAP()
};
