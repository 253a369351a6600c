#include "platform/mfc/Controls.h"

#include <map>
#include <mutex>

#include "platform/mfc/ControlProcs.h"
#include "platform/mfc/Dialog.h"
#include "platform/mfc/ExtendedControls.h"

struct HIMAGELIST__ {
  int cx = 16;
  int cy = 16;
  int count = 0;
};

namespace tw::mfc {
namespace {

template <class T>
CWnd* Make() {
  return new T;
}

std::function<CWnd*()> WrapperFor(const std::string& name) {
  static const std::map<std::string, std::function<CWnd*()>> kWrappers = {
      {WC_BUTTON, &Make<CButton>},          {WC_EDIT, &Make<CEdit>},
      {WC_STATIC, &Make<CStatic>},          {WC_LISTBOX, &Make<CListBox>},
      {WC_COMBOBOX, &Make<CComboBox>},      {WC_SCROLLBAR, &Make<CScrollBar>},
      {PROGRESS_CLASS, &Make<CProgressCtrl>}, {UPDOWN_CLASS, &Make<CSpinButtonCtrl>},
      {STATUSCLASSNAME, &Make<CStatusBarCtrl>}, {TOOLBARCLASSNAME, &Make<CToolBarCtrl>},
      {WC_TABCONTROL, &Make<CTabCtrl>},     {WC_TREEVIEW, &Make<CTreeCtrl>},
      {WC_IPADDRESS, &Make<CIPAddressCtrl>}, {TOOLTIPS_CLASS, &Make<CToolTipCtrl>},
      {MONTHCAL_CLASS, &Make<CMonthCalCtrl>}};
  auto it = kWrappers.find(name);
  return it == kWrappers.end() ? std::function<CWnd*()>() : it->second;
}

}  // namespace

void EnsureBuiltInClasses() {
  static std::once_flag once;
  std::call_once(once, [] {
    RegisterControlProcs([](const char* name, WNDPROC proc) {
      WindowClassInfo info;
      info.name = name;
      info.proc = proc;
      info.wrapper = WrapperFor(name);
      RegisterBuiltInClass(std::move(info));
    });
    WindowClassInfo generic;
    generic.name = kGenericWindowClass;
    generic.proc = &DefWindowProcA;
    RegisterBuiltInClass(generic);
    WindowClassInfo mdi;
    mdi.name = WC_MDICLIENT;
    mdi.proc = &DefWindowProcA;
    RegisterBuiltInClass(mdi);
    WindowClassInfo dialog;
    dialog.name = WC_DIALOG;
    dialog.proc = &DialogClassProc;
    RegisterBuiltInClass(dialog);
  });
}

}  // namespace tw::mfc

namespace {

std::mutex g_imageMutex;
std::map<HIMAGELIST, std::unique_ptr<HIMAGELIST__>>& ImageLists() {
  static auto* lists = new std::map<HIMAGELIST, std::unique_ptr<HIMAGELIST__>>;
  return *lists;
}

HIMAGELIST__* Live(HIMAGELIST images) {
  auto it = ImageLists().find(images);
  return it == ImageLists().end() ? nullptr : it->second.get();
}

}  // namespace

CImageList::~CImageList() { DeleteImageList(); }

BOOL CImageList::Create(int cx, int cy, UINT, int, int) {
  DeleteImageList();
  auto list = std::make_unique<HIMAGELIST__>();
  list->cx = cx;
  list->cy = cy;
  std::lock_guard<std::mutex> lock(g_imageMutex);
  m_hImageList = list.get();
  ImageLists()[m_hImageList] = std::move(list);
  return TRUE;
}

BOOL CImageList::DeleteImageList() {
  if (!m_hImageList) return FALSE;
  std::lock_guard<std::mutex> lock(g_imageMutex);
  ImageLists().erase(m_hImageList);
  m_hImageList = nullptr;
  return TRUE;
}

int CImageList::Add(HICON) {
  std::lock_guard<std::mutex> lock(g_imageMutex);
  HIMAGELIST__* list = Live(m_hImageList);
  return list ? list->count++ : -1;
}

int CImageList::Add(HBITMAP, COLORREF) {
  std::lock_guard<std::mutex> lock(g_imageMutex);
  HIMAGELIST__* list = Live(m_hImageList);
  return list ? list->count++ : -1;
}

int CImageList::Add(HBITMAP bitmap, HBITMAP) { return Add(bitmap, COLORREF{0}); }

int CImageList::GetImageCount() const { return ImageListCount(m_hImageList); }

int ImageListCount(HIMAGELIST images) {
  std::lock_guard<std::mutex> lock(g_imageMutex);
  HIMAGELIST__* list = Live(images);
  return list ? list->count : 0;
}
