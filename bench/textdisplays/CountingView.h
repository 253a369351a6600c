#pragma once
// A fixed display for the benchmarks of the scan road.
#include <atomic>

#include "castview/displays/FixedView.h"

namespace CV2004 {

// A fixed display that counts the records the hub handed it, those its
// queue thread passed on to it, and the scans the hub skipped for it because
// it was backed up then.
class CCountingView : public CFixedView {
 public:
  using CFixedView::CFixedView;
  void OnProcessedData(CProcessedData* data) override {
    CFixedView::OnProcessedData(data);
    received.fetch_add(1);
  }
  void QueueProcessedData(CProcessedData* data) override {
    handed.fetch_add(1);
    CFixedView::QueueProcessedData(data);
  }
  BOOL IsQueueBackedUp() override {
    const BOOL backedUp = CFixedView::IsQueueBackedUp();
    if (backedUp) skipped.fetch_add(1);
    return backedUp;
  }
  std::atomic<long> received{0}, handed{0}, skipped{0};
};

}  // namespace CV2004
