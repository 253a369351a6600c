// A window's thread keeps serving other threads' sent messages while it
// shows a modal message box or dialog, and the box's answer is the test's.
#include <gtest/gtest.h>

#include <atomic>
#include <semaphore>

#include "platform/mfc/Afx.h"
#include "platform/mfc/TestDriver.h"
#include "platform/mfc/TextMetrics.h"
#include "platform/os/Thread.h"

namespace {

// Checks that a modal box or dialog runs a message loop of its own on the thread that shows it,
// and that its result comes from the test. Answers are registered with the driver before the call
// that shows the box, since that call blocks until the box is answered. The first test adds a
// worker thread whose SendMessage must be served from inside the box; the others cover default
// buttons, boxes with custom buttons and their width.
constexpr UINT kProgress = WM_USER + 5;

class ProgressWindow : public CWnd {
 public:
  std::atomic<int> received{0};
  // Starts at 0, so the worker blocks until the box's callback releases it.
  std::binary_semaphore boxUp{0};
  // Stays -1 if the handler never runs, which fails the later check for a depth of at least 1.
  int modalDepthSeen = -1;

  LRESULT OnProgress(WPARAM wParam, LPARAM) {
    received = static_cast<int>(wParam);
    modalDepthSeen = tw::os::ModalLoopDepth();
    // Doubling tells the reply from the argument: 21 sent comes back as 42.
    return static_cast<LRESULT>(wParam) * 2;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ProgressWindow, CWnd)
  ON_MESSAGE(kProgress, &ProgressWindow::OnProgress)
END_MESSAGE_MAP()

TEST(ModalLoop, AWorkersSendReachesTheWindowWhileItsThreadShowsAMessageBox) {
  tw::mfc::TestDriver driver;
  driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
  ProgressWindow window;
  ASSERT_TRUE(window.CreateEx(0, nullptr, "Progress", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr));

  std::atomic<LRESULT> answered{0};
  tw::os::ScopedThread worker(tw::os::StartThread([&]() -> DWORD {
    // The worker waits until the box is up, then sends and is answered by
    // the window's thread from inside the box's loop.
    window.boxUp.acquire();
    answered = ::SendMessage(window.m_hWnd, kProgress, 21, 0);
    return 0;
  }));

  driver.AnswerBox("Castview", "Stop the cast?", [&](const std::string&, const std::string&, UINT type) {
    EXPECT_EQ(type & MB_TYPEMASK, static_cast<UINT>(MB_YESNO));
    // The release must come before the loop: the worker sends nothing until then, and the loop
    // waits for what it sends.
    window.boxUp.release();
    EXPECT_TRUE(tw::mfc::TestDriver::RunLoopUntil([&] { return window.received.load() != 0; }));
    return IDNO;
  });
  EXPECT_EQ(window.MessageBox("Stop the cast?", "Castview", MB_YESNO | MB_ICONQUESTION), IDNO);
  // The join is needed before reading answered: received is set inside the handler, before
  // SendMessage has returned its result to the worker.
  worker.StopAndJoin();
  EXPECT_EQ(window.received, 21);
  EXPECT_EQ(answered, 42) << "the sender gets the handler's result";
  EXPECT_GE(window.modalDepthSeen, 1) << "handled inside the box's loop";
  const auto boxes = driver.Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "Castview");
  EXPECT_EQ(boxes[0].text, "Stop the cast?");
  EXPECT_EQ(boxes[0].result, IDNO);
  EXPECT_EQ(boxes[0].owner, window.m_hWnd);
  window.DestroyWindow();
}

TEST(ModalLoop, UnansweredBoxesTakeTheirDefaultButtonAndAreReported) {
  tw::mfc::TestDriver driver;
  std::vector<std::string> seen;
  driver.onUnexpected = [&](const std::string& what) { seen.push_back(what); };
  // The buttons are Yes, No and Cancel, and MB_DEFBUTTON2 makes the second the default, so the
  // unanswered box returns IDNO.
  EXPECT_EQ(AfxMessageBox("Overwrite the file?", MB_YESNOCANCEL | MB_DEFBUTTON2), IDNO);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_NE(seen[0].find("Overwrite the file?"), std::string::npos);
}

TEST(ModalLoop, ButtonBoxesAreDialogsAnsweredByTheirButtons) {
  tw::mfc::TestDriver driver;
  driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
  driver.OnDialog("Upload", [&](HWND box) {
    EXPECT_EQ(tw::mfc::TestDriver::Text(box, 12), "Yes to All");
    EXPECT_TRUE(driver.Click(box, 12));
  });
  // The result is the id of the clicked button, 12, not its position in the list.
  const int chosen = tw::mfc::ShowButtonBox(nullptr, "Overwrite 'cast1.hex'?", "Upload", MB_ICONQUESTION,
                                            {{11, "Yes"}, {12, "Yes to All"}, {13, "No"}, {14, "Skip"}, {IDCANCEL, "Cancel"}},
                                            11, IDCANCEL);
  EXPECT_EQ(chosen, 12);
}

TEST(ModalLoop, AButtonBoxIsWideEnoughForItsCaption) {
  tw::mfc::TestDriver driver;
  driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
  const std::string caption = "Output File Already Exists";
  driver.OnDialog(caption, [&](HWND box) {
    RECT r{};
    ::GetWindowRect(box, &r);
    const HFONT font = tw::mfc::DialogFont();
    // The box must fit its caption as well as its message, so the text is measured in the dialog
    // font with 80 pixels to spare.
    EXPECT_GE(r.right - r.left, tw::mfc::TextExtent(font, caption).cx + 80) << "room for the caption and the title bar's buttons";
    EXPECT_TRUE(driver.Click(box, IDCANCEL));
  });
  tw::mfc::ShowButtonBox(nullptr, "Is it OK to overwrite a.cnv?", caption, MB_ICONQUESTION,
                         {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "&Cancel"}}, IDYES, IDCANCEL);
}

}  // namespace
