// The screen renderer on the offscreen platform: a property sheet shows its
// controls where its templates put them, with their texts; a person's clicks
// and keys on the Qt widgets reach the window models; windows that paint
// themselves show their drawing and get their mouse messages.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QtTest/QTest>
#include <cstdlib>
#include <filesystem>

#include "platform/gdi/Display.h"
#include "platform/gdi/ImageFile.h"
#include "platform/gdi/QtBridge.h"
#include "platform/gdi/WindowDC.h"
#include "platform/mfc/Afx.h"
#include "platform/mfc/TestDriver.h"
#include "platform/screen/ScreenRenderer.h"
#include "platform/screen/WindowView.h"
#include "platform/testing/Sandbox.h"

using tw::screen::WindowView;
using tw::testing::ReadFile;
using tw::testing::SandboxDir;

namespace {

// The same ids serve the templates, the message map and the data exchange. Those from 1000 belong
// to the General page, those from 2000 to the Limits page.
constexpr int kNameLabel = 1000, kName = 1001, kTypeLabel = 1002, kType = 1003, kLog = 1004, kSampling = 1005,
              kFast = 1006, kSlow = 1007, kPressureLabel = 2000, kPressure = 2001;

// Appends one control to the template. The order of the calls counts: a radio group runs from an
// item with WS_GROUP through the items after it, so related buttons must be added one after the
// other.
void Add(DLGTEMPLATE& t, const char* cls, WORD id, DWORD style, const char* text, short x, short y, short cx,
         short cy) {
  DLGITEMTEMPLATE item;
  item.className = cls;
  item.id = id;
  item.style = WS_CHILD | WS_VISIBLE | style;
  item.text = text;
  item.x = x;
  item.y = y;
  item.cx = cx;
  item.cy = cy;
  t.items.push_back(item);
}

// Positions and sizes are in dialog units, not pixels, so the tests ask the created windows for
// their rectangles instead of using these numbers. The radio buttons lie inside the group box: it
// spans 62 to 96 downwards, they span 76 to 86.
DLGTEMPLATE GeneralTemplate() {
  DLGTEMPLATE t;
  t.style = WS_CHILD | WS_CAPTION | DS_3DLOOK;
  t.caption = "General";
  t.cx = 190;
  t.cy = 110;
  Add(t, WC_STATIC, kNameLabel, SS_LEFT, "Instrument &name:", 7, 10, 60, 8);
  Add(t, WC_EDIT, kName, WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, "", 70, 8, 100, 12);
  Add(t, WC_STATIC, kTypeLabel, SS_LEFT, "Type:", 7, 28, 60, 8);
  Add(t, WC_COMBOBOX, kType, WS_TABSTOP | CBS_DROPDOWNLIST, "", 70, 26, 100, 60);
  Add(t, WC_BUTTON, kLog, WS_TABSTOP | BS_AUTOCHECKBOX, "Log raw data", 7, 46, 100, 10);
  Add(t, WC_BUTTON, kSampling, BS_GROUPBOX, "Sampling", 7, 62, 170, 34);
  // WS_GROUP here and not on Slow puts both buttons in one group that starts at kFast. DDX_Radio
  // counts from that start, so a speed of 0 means Fast and 1 means Slow.
  Add(t, WC_BUTTON, kFast, WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, "Fast", 14, 76, 50, 10);
  Add(t, WC_BUTTON, kSlow, BS_AUTORADIOBUTTON, "Slow", 70, 76, 50, 10);
  return t;
}

DLGTEMPLATE LimitsTemplate() {
  DLGTEMPLATE t;
  t.style = WS_CHILD | WS_CAPTION | DS_3DLOOK;
  t.caption = "Limits";
  t.cx = 190;
  t.cy = 110;
  Add(t, WC_STATIC, kPressureLabel, SS_LEFT, "Maximum pressure:", 7, 10, 70, 8);
  Add(t, WC_EDIT, kPressure, WS_TABSTOP | WS_BORDER | ES_NUMBER, "", 80, 8, 60, 12);
  return t;
}

class GeneralPage : public CPropertyPage {
 public:
  explicit GeneralPage(const DLGTEMPLATE* t) : CPropertyPage(t) {}
  CString name;
  int type = 0;
  int log = 0;
  int speed = 0;
  std::vector<std::string> events;

  // The list is filled before the base class is called, because the base call runs DoDataExchange,
  // and DDX_CBIndex can select entry `type` only once the entries exist.
  BOOL OnInitDialog() override {
    m_type.SubclassDlgItem(kType, this);
    const std::pair<const char*, DWORD_PTR> types[] = {{"TWL 19", 19}, {"TWL 25", 25}, {"TWL 911", 911}};
    // The data is attached at the index AddString returns, so each number stays with its text
    // wherever the list puts it.
    for (const auto& [text, data] : types) m_type.SetItemData(m_type.AddString(text), data);
    return CPropertyPage::OnInitDialog();
  }
  // Runs in both directions: the fields fill the controls when the page opens, and the controls
  // fill the fields when it is left or confirmed. `type` and `speed` are positions, not the data
  // behind them: "TWL 911" comes back as 2.
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Text(dx, kName, name);
    DDX_CBIndex(dx, kType, type);
    DDX_Check(dx, kLog, log);
    DDX_Radio(dx, kFast, speed);
  }
  // Notes the entry's data rather than its position, so choosing the second entry records "type
  // 25". The test later looks for these strings.
  void OnTypeChange() { events.push_back("type " + std::to_string(m_type.GetItemData(m_type.GetCurSel()))); }
  void OnNameChange() { events.push_back("name changed"); }

  CComboBox m_type;
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(GeneralPage, CPropertyPage)
  ON_CBN_SELCHANGE(kType, &GeneralPage::OnTypeChange)
  ON_EN_CHANGE(kName, &GeneralPage::OnNameChange)
END_MESSAGE_MAP()

// Leaving the page without a maximum pressure is refused.
class LimitsPage : public CPropertyPage {
 public:
  explicit LimitsPage(const DLGTEMPLATE* t) : CPropertyPage(t) {}
  CString pressure;
  void DoDataExchange(CDataExchange* dx) override { DDX_Text(dx, kPressure, pressure); }
  // Reads the edit itself, since `pressure` is filled only by the exchange that the base call
  // performs. Returning FALSE before that call keeps the page active and the field unchanged.
  BOOL OnKillActive() override {
    CString text;
    GetDlgItemText(kPressure, text);
    if (text.IsEmpty()) {
      MessageBox("Please enter the maximum pressure.", "Limits", MB_OK | MB_ICONEXCLAMATION);
      return FALSE;
    }
    return CPropertyPage::OnKillActive();
  }
};

// Runs each test with a driver that answers dialogs and boxes in a person's place. Anything the
// driver did not expect becomes a test failure, and TearDown destroys the thread's windows even
// when an ASSERT ended the test early.
class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
  }
  void TearDown() override { tw::mfc::DestroyThreadWindows(); }

  // A control's rectangle in the client area of the top-level window `top`.
  static QRect ModelRect(HWND control, HWND top) {
    RECT r{};
    GetWindowRect(control, &r);
    POINT a{r.left, r.top}, b{r.right, r.bottom};
    ScreenToClient(top, &a);
    ScreenToClient(top, &b);
    // QRect takes a width and a height: corners (10, 20) and (110, 40) give 100 by 20. Its right()
    // is then 109, the last column inside, which is why the pixel loop below may run up to and
    // including it.
    return QRect(a.x, a.y, b.x - a.x, b.y - a.y);
  }
  // Gives the rectangle in the coordinates of the view's client widget, so that it compares
  // directly with ModelRect for the same top-level window.
  static QRect WidgetRect(QWidget* widget, const WindowView& view) {
    return QRect(widget->mapTo(view.Client(), QPoint(0, 0)), widget->size());
  }
  static void Show(WindowView& view) {
    // Must be set before show(): the widgets then count as visible and are laid out, but no window
    // appears on a display.
    view.Frame()->setAttribute(Qt::WA_DontShowOnScreen);
    view.Frame()->show();
    view.Sync();
    QApplication::processEvents();
  }
  template <class W>
  static W* Widget(const WindowView& view, HWND hwnd) {
    // The cast also yields null for a widget of another class, so this checks the kind of widget
    // as well as its presence.
    W* w = qobject_cast<W*>(view.WidgetOf(hwnd));
    EXPECT_NE(w, nullptr);
    return w;
  }

  tw::mfc::TestDriver driver;
};

}  // namespace

// StartOnScreen declines in this mode, so the other tests make a WindowView or render to a file
// directly.
TEST_F(ScreenTest, HeadlessTheRendererDoesNotStart) {
  EXPECT_EQ(tw::gdi::CurrentDisplayMode(), tw::gdi::DisplayMode::Headless);
  EXPECT_FALSE(tw::screen::StartOnScreen());
  EXPECT_FALSE(tw::screen::IsRunning());
}

// DoModal does not return until the sheet closes, so the answers are registered first and the
// whole session runs inside the dialog callback. The click on OK at its end closes the sheet; only
// then are the page fields checked.
TEST_F(ScreenTest, SampleSheetShowsItsControlsWhereTheTemplatesPutThemAndTakesInputThroughTheWidgets) {
  const DLGTEMPLATE general = GeneralTemplate(), limits = LimitsTemplate();
  GeneralPage page1(&general);
  LimitsPage page2(&limits);
  CPropertySheet sheet("Instrument Setup");
  // Leaves the Apply button out; the test later expects no widget for ID_APPLY_NOW.
  sheet.m_psh.dwFlags |= PSH_NOAPPLYNOW;
  sheet.AddPage(&page1);
  sheet.AddPage(&page2);
  page1.speed = 0;

  driver.AnswerBox("Limits", "Please enter the maximum pressure.", IDOK);
  driver.OnDialog("Instrument Setup", [&](HWND hwnd) {
    const HWND p1 = page1.m_hWnd;
    ASSERT_TRUE(IsWindow(p1));

    // The picture, as a person would see it.
    const std::string png = (SandboxDir() / "sheet.png").string();
    ASSERT_TRUE(tw::screen::RenderWindowToPng(hwnd, png));
    auto picture = tw::gdi::DecodeImage(ReadFile(png));
    ASSERT_TRUE(picture);
    RECT client{};
    GetClientRect(hwnd, &client);
    // The picture holds the client area alone, one pixel to each client pixel, so rectangles from
    // ModelRect index it without an offset.
    EXPECT_EQ(picture->image.size(), QSize(client.right, client.bottom));
    const QRect check = ModelRect(GetDlgItem(p1, kLog), hwnd);
    // Counting dark pixels shows that something was drawn here without depending on the exact
    // shape of the letters.
    int dark = 0;
    for (int y = check.top(); y <= check.bottom(); ++y)
      for (int x = check.left(); x <= check.right(); ++x) dark += qGray(picture->image.pixel(x, y)) < 100;
    EXPECT_GT(dark, 20) << "the check box and its text are drawn in its rectangle";
    // A point near the right edge, beyond the check box, must show the plain dialog background.
    // FromQRgb is needed because COLORREF and QRgb order red and blue differently.
    EXPECT_EQ(tw::gdi::FromQRgb(picture->image.pixel(client.right - 3, check.center().y())),
              GetSysColor(COLOR_BTNFACE));
    const std::filesystem::path golden = std::filesystem::path(TW_TEST_SOURCE_DIR) / "golden" / "sample-sheet.png";
    // Setting the variable to any value, even an empty one, rewrites the golden picture and skips
    // the comparison. Otherwise a single differing pixel fails the test.
    if (std::getenv("TW_UPDATE_GOLDEN")) {
      tw::testing::WriteFile(golden, ReadFile(png));
    } else {
      auto expected = tw::gdi::LoadImageFile(golden.string());
      ASSERT_TRUE(expected) << golden;
      EXPECT_TRUE(expected->image == picture->image) << "the sheet looks different from " << golden << "; see " << png;
    }

    WindowView view(hwnd);
    Show(view);
    // Every control of the page at its place, with its text.
    for (int id : {kNameLabel, kName, kTypeLabel, kLog, kSampling, kFast, kSlow}) {
      const HWND control = GetDlgItem(p1, id);
      QWidget* widget = view.WidgetOf(control);
      ASSERT_NE(widget, nullptr) << id;
      EXPECT_EQ(WidgetRect(widget, view), ModelRect(control, hwnd)) << id;
      EXPECT_TRUE(widget->isVisibleTo(view.Client())) << id;
    }
    // Only the corner is compared for the combo box, because the height in its template, 60,
    // includes the dropped list.
    EXPECT_EQ(WidgetRect(view.WidgetOf(GetDlgItem(p1, kType)), view).topLeft(),
              ModelRect(GetDlgItem(p1, kType), hwnd).topLeft());
    // The "&" of the template marks the access key and is not part of the text shown.
    EXPECT_EQ(Widget<QLabel>(view, GetDlgItem(p1, kNameLabel))->text(), "Instrument name:");
    EXPECT_EQ(Widget<QCheckBox>(view, GetDlgItem(p1, kLog))->text(), "Log raw data");
    EXPECT_EQ(Widget<QGroupBox>(view, GetDlgItem(p1, kSampling))->title(), "Sampling");
    EXPECT_TRUE(Widget<QRadioButton>(view, GetDlgItem(p1, kFast))->isChecked());
    auto* combo = Widget<QComboBox>(view, GetDlgItem(p1, kType));
    ASSERT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->itemText(2), "TWL 911");
    auto* ok = Widget<QPushButton>(view, GetDlgItem(hwnd, IDOK));
    EXPECT_EQ(ok->text(), "OK");
    EXPECT_EQ(view.WidgetOf(GetDlgItem(hwnd, ID_APPLY_NOW)), nullptr);
    auto* tabs = Widget<QTabBar>(view, sheet.GetTabControl()->m_hWnd);
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), "General");
    EXPECT_EQ(tabs->tabText(1), "Limits");

    // A person's clicks and keys on the widgets reach the models.
    QTest::mouseClick(Widget<QCheckBox>(view, GetDlgItem(p1, kLog)), Qt::LeftButton);
    EXPECT_EQ(IsDlgButtonChecked(p1, kLog), BST_CHECKED);
    QTest::mouseClick(Widget<QRadioButton>(view, GetDlgItem(p1, kSlow)), Qt::LeftButton);
    EXPECT_EQ(IsDlgButtonChecked(p1, kSlow), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(p1, kFast), BST_UNCHECKED) << "the window layer keeps the radio group";
    // No Sync is called after the click, so the view must have carried the cleared button to the
    // widget by itself.
    EXPECT_FALSE(Widget<QRadioButton>(view, GetDlgItem(p1, kFast))->isChecked()) << "and the widgets follow it";
    auto* name = Widget<QLineEdit>(view, GetDlgItem(p1, kName));
    QTest::mouseClick(name, Qt::LeftButton);
    QTest::keyClicks(name, "Deep 7");
    EXPECT_EQ(driver.Text(p1, kName), "Deep 7");
    EXPECT_EQ(name->text(), "Deep 7");
    // The selection starts at 0, so two presses take it through 1 to 2. Each step sends its own
    // change, noted as "type 25" and then "type 911".
    QTest::keyClick(combo, Qt::Key_Down);
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(SendDlgItemMessage(p1, kType, CB_GETCURSEL, 0, 0), 2);

    // Changing pages through the tab bar; the second page refuses to be left empty.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    EXPECT_EQ(sheet.GetActiveIndex(), 1);
    // Read only now, because a property sheet creates a page's window when the page is first
    // shown.
    const HWND p2 = page2.m_hWnd;
    ASSERT_TRUE(IsWindow(p2));
    // Brings the new page's controls into the view before their widgets are asked for. The first
    // page's widgets remain, but hidden.
    view.Sync();
    EXPECT_FALSE(view.WidgetOf(GetDlgItem(p1, kLog))->isVisibleTo(view.Client()));
    auto* pressure = Widget<QLineEdit>(view, GetDlgItem(p2, kPressure));
    EXPECT_TRUE(pressure->isVisibleTo(view.Client()));
    // The edit is still empty, so OnKillActive raises its box, the driver answers it and the sheet
    // stays on page 1.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    EXPECT_EQ(sheet.GetActiveIndex(), 1);
    EXPECT_EQ(tabs->currentIndex(), 1) << "the tab bar shows the page the sheet kept";
    QTest::mouseClick(pressure, Qt::LeftButton);
    QTest::keyClicks(pressure, "50x00");  // a number-only edit drops the letter
    EXPECT_EQ(driver.Text(p2, kPressure), "5000");
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    QTest::mouseClick(ok, Qt::LeftButton);
  });
  EXPECT_EQ(sheet.DoModal(), IDOK);
  EXPECT_EQ(page1.name, "Deep 7");
  EXPECT_EQ(page1.type, 2);
  EXPECT_EQ(page1.log, 1);
  EXPECT_EQ(page1.speed, 1);
  EXPECT_EQ(page2.pressure, "5000");
  // One box in all: the second attempt to leave the page found "5000" and passed.
  ASSERT_EQ(driver.Boxes().size(), 1u);
  // Each search starts where the last one ended, which checks the order: name, then "type 25",
  // then "type 911". Other events may lie between. A missing event leaves the search at end(), so
  // the later checks fail too.
  const auto changed = std::find(page1.events.begin(), page1.events.end(), "name changed");
  const auto first = std::find(changed, page1.events.end(), "type 25");
  EXPECT_NE(changed, page1.events.end());
  EXPECT_NE(first, page1.events.end());
  EXPECT_NE(std::find(first, page1.events.end(), "type 911"), page1.events.end());
}

namespace {

// A window that paints itself and notes where it was clicked.
class PlotWindow : public CWnd {
 public:
  // Starts at a point outside the client area, so an unclicked window cannot pass for a clicked
  // one.
  CPoint clicked{-1, -1};
  void OnPaint() override {
    CPaintDC dc(this);
    RECT client{};
    GetClientRect(&client);
    dc.FillSolidRect(&client, RGB(0, 0, 90));
    CPen pen(PS_SOLID, 3, RGB(255, 255, 0));
    dc.SelectObject(&pen);
    dc.MoveTo(10, 10);
    dc.LineTo(150, 90);
  }
  void OnLButtonDown(UINT, CPoint point) override { clicked = point; }
};

}  // namespace

TEST_F(ScreenTest, WindowsThatPaintShowTheirDrawingAndGetTheMouse) {
  PlotWindow plot;
  ASSERT_TRUE(plot.CreateEx(0, nullptr, "Plot Display 1", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 240, 160,
                            nullptr, 0));
  const std::string png = (SandboxDir() / "plot.png").string();
  ASSERT_TRUE(tw::screen::RenderWindowToPng(plot.m_hWnd, png));
  auto picture = tw::gdi::DecodeImage(ReadFile(png));
  ASSERT_TRUE(picture);
  EXPECT_EQ(tw::gdi::FromQRgb(picture->image.pixel(100, 20)), RGB(0, 0, 90));
  // The line falls 80 over a run of 140, so at x = 80 it is at 10 + 70 * 80 / 140 = 50. At x = 100
  // it is near 61, well clear of the background point (100, 20) tested above.
  EXPECT_EQ(tw::gdi::FromQRgb(picture->image.pixel(80, 50)), RGB(255, 255, 0)) << "on the line";

  WindowView view(plot.m_hWnd);
  Show(view);
  EXPECT_EQ(view.Frame()->windowTitle(), "Plot Display 1");
  // The click goes to the client widget, not the frame, so its position reaches OnLButtonDown with
  // no title bar or border to subtract.
  QTest::mouseClick(view.Client(), Qt::LeftButton, {}, QPoint(30, 20));
  EXPECT_EQ(plot.clicked, CPoint(30, 20));
  plot.DestroyWindow();
}
