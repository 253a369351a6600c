#pragma once
// CastviewRem's status window (dialog 141): one line with the data source's
// state and the bottle-fire link's. The receiving threads set the texts; the
// labels change only on the user-interface thread (message 1367).
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "castview/rem/DataProviderPartition.h"
#include "platform/mfc/Afx.h"

namespace CVRem {

inline constexpr UINT IDD_REMOTE_STATUS_WINDOW = 141;
inline constexpr UINT IDC_DATA_SOURCE_TEXT = 1057;
inline constexpr UINT IDC_BOTTLE_FIRE_TEXT = 1058;
inline constexpr UINT WM_STATUS_TEXT_CHANGED = 1367;
// A connection failure waits to be told (posted to the status window).
inline constexpr UINT WM_CONNECT_FAILED = 1379;

class CRemoteStatusWindow : public CDialog {
 public:
  explicit CRemoteStatusWindow(CWnd* parent);
  BOOL Create();

  // From any thread.
  void SetDataSourceText(const std::string& text);
  void SetBottleFireText(const std::string& text);
  // A connection that could not be made, told on the user-interface thread:
  // over the Remote Bottle Fire dialog for the bottle-fire link while it is
  // open, else over the main window.
  void ReportConnectFailure(const std::string& text, bool bottleFire);

  // The partitions' status lines, as sinks.
  CStatusTextSink* GetDataSourceSink() { return &m_dataSourceSink; }
  CStatusTextSink* GetBottleFireSink() { return &m_bottleFireSink; }

 protected:
  BOOL OnInitDialog() override;
  void OnCancel() override {}
  void OnOK() override {}
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  class CSink : public CStatusTextSink {
   public:
    CSink(CRemoteStatusWindow* window, bool dataSource) : m_pWindow(window), m_bDataSource(dataSource) {}
    void SetStatusText(const std::string& text) override {
      if (m_bDataSource) m_pWindow->SetDataSourceText(text);
      else m_pWindow->SetBottleFireText(text);
    }
    void OnConnectFailed(const std::string& text) override { m_pWindow->ReportConnectFailure(text, !m_bDataSource); }

   private:
    CRemoteStatusWindow* m_pWindow;
    bool m_bDataSource;
  };
  void SetText(std::string& buffer, const std::string& text);
  void TellConnectFailures();

  CWnd* m_pParent;
  std::mutex m_lock;
  std::string m_strDataSource = "Data Source: not connected.";
  std::string m_strBottleFire = "Bottle Fire: not connected.";
  std::vector<std::pair<std::string, bool>> m_connectFailures;  // text, of the bottle-fire link
  CSink m_dataSourceSink{this, true};
  CSink m_bottleFireSink{this, false};
};

}  // namespace CVRem
