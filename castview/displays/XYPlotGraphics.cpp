/*
 * Binds the PE charting functions of a library that is loaded at run time. The first live
 * CXYPlotGraphics object loads the library and the last one frees it, with the count, module and
 * function cache shared by the whole process. A wrapper typically reports its call to an optional
 * observer, gets the function through Find and forwards the arguments, or returns a fallback value
 * when the function is missing. Since the library is only present while an object lives, one must
 * exist throughout any chart call.
 */
#include "castview/displays/XYPlotGraphics.h"

#include <atomic>
#include <mutex>

#include "platform/os/Library.h"
#include "platform/os/NumberFormat.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace CV2004 {

namespace {

using TWUtility::CDiagnostics;

// The values index both kNames and the cache of found functions, so a new entry has to be added at
// the same position in the name table, before kFunctionCount.
enum Function {
  kCreate, kDestroy, kNset, kNget, kVset, kVget, kVsetcell, kVsetcellEx, kSzset, kResetimage,
  kPartialresetimage, kReinitialize, kLaunchprintdialog, kMetaToClipboard, kBitmapToClipboard,
  kJpegToClipboard, kMetaToFile, kBitmapToFile, kJpegToFile, kPngToFile, kFunctionCount
};

constexpr const char* kNames[kFunctionCount] = {
    "PEcreate", "PEdestroy", "PEnset", "PEnget", "PEvset", "PEvget", "PEvsetcell", "PEvsetcellEx", "PEszset",
    "PEresetimage", "PEpartialresetimage", "PEreinitialize", "PElaunchprintdialog", "PEcopymetatoclipboard",
    "PEcopybitmaptoclipboard", "PEcopyjpegtoclipboard", "PEcopymetatofile", "PEcopybitmaptofile",
    "PEcopyjpegtofile", "PEcopypngtofile"};

// The process-wide state of the binding: the library, the number of live
// binding objects and the functions found so far. Loading and releasing run
// under the lock; a function found is published through its atomic slot, so
// the drawing threads read the cache without taking the lock.
struct CBindingState {
  // Not recursive: code that already holds it must not call anything here that takes it again.
  std::mutex lock;
  HMODULE module = nullptr;
  int count = 0;
  // Read only when the object count rises from 0 to 1.
  std::string file = "libtw_chart.so";
  // Null means not found so far. A failed lookup is not remembered, so the next call tries, and
  // logs, again.
  std::atomic<FARPROC> functions[kFunctionCount] = {};
  CXYPlotGraphics::CallObserver observer;
};

CBindingState& State() {
  // A function-local static is created on first use, and the language makes that creation
  // thread-safe.
  static CBindingState state;
  return state;
}

// The function of that name, found now when it is not cached yet; nullptr
// (and a log line) when the library or the function is missing.
template <class Signature>
Signature* Find(Function which) {
  CBindingState& state = State();
  // The acquire load pairs with the release store below. Two threads may both see an empty slot;
  // they then look the name up one after the other and store the same address, which does no harm.
  FARPROC function = state.functions[which].load(std::memory_order_acquire);
  if (!function) {
    std::lock_guard<std::mutex> hold(state.lock);
    function = GetProcAddress(state.module, kNames[which]);
    if (!function) {
      CDiagnostics::LogError(tw::os::CrtFormat("GetProcAddress failed for %s.", kNames[which]).c_str(), GetLastError(),
                             CDiagnostics::LOG_ERRORS);
      return nullptr;
    }
    state.functions[which].store(function, std::memory_order_release);
  }
  // The cast is unchecked: the signature named by the wrapper must match the library's function
  // exactly. The pointer is used after the lock is gone, so only a live binding object keeps the
  // code behind it loaded.
  return reinterpret_cast<Signature*>(function);
}

// The observer runs with the lock held, so it must not call the chart wrappers or the static
// accessors of the class: they would wait for the same lock. The second test is needed because the
// observer may have been removed since Observed answered.
void Observe(const std::string& call) {
  CBindingState& state = State();
  std::lock_guard<std::mutex> hold(state.lock);
  if (state.observer) state.observer(call);
}

// Lets the wrappers skip formatting the call text when nobody is listening.
bool Observed() {
  CBindingState& state = State();
  std::lock_guard<std::mutex> hold(state.lock);
  return static_cast<bool>(state.observer);
}

}  // namespace

CXYPlotGraphics::CXYPlotGraphics() {
  CBindingState& state = State();
  std::lock_guard<std::mutex> hold(state.lock);
  CDiagnostics::Log(tw::os::CrtFormat("CXYPlotGraphics::CXYPlotGraphics()  - count = %d.", state.count + 1).c_str(),
                    CDiagnostics::LOG_INFORMATION);
  // The object is counted even if loading fails. Later objects then do not retry; a new attempt is
  // made only after the count has gone back to 0.
  if (state.count++ == 0) {
    state.module = LoadLibrary(state.file.c_str());
    if (!state.module)
      CDiagnostics::LogError("CXYPlotGraphics::LoadLibrary() failed.", GetLastError(), CDiagnostics::LOG_ERRORS);
  }
}

CXYPlotGraphics::~CXYPlotGraphics() {
  CBindingState& state = State();
  std::lock_guard<std::mutex> hold(state.lock);
  CDiagnostics::Log(tw::os::CrtFormat("CXYPlotGraphics::~CXYPlotGraphics() - count = %d.", state.count - 1).c_str(),
                    CDiagnostics::LOG_INFORMATION);
  if (state.count-- == 1) {
    if (state.module && !FreeLibrary(state.module))
      CDiagnostics::LogError("CXYPlotGraphics::FreeLibrary() failed.", GetLastError(), CDiagnostics::LOG_ERRORS);
    state.module = nullptr;
    // The cached addresses point into the library just freed. Clearing them forces a fresh lookup
    // after the next load, which may use another file or address.
    for (auto& function : state.functions) function.store(nullptr, std::memory_order_release);
  }
}

// Takes effect at the next load, so it has to be called while no binding object exists to
// influence the library in use.
void CXYPlotGraphics::SetLibraryFile(const std::string& file) {
  std::lock_guard<std::mutex> hold(State().lock);
  State().file = file;
}

std::string CXYPlotGraphics::GetLibraryFile() {
  std::lock_guard<std::mutex> hold(State().lock);
  return State().file;
}

bool CXYPlotGraphics::IsLibraryLoaded() {
  std::lock_guard<std::mutex> hold(State().lock);
  return State().module != nullptr;
}

int CXYPlotGraphics::GetObjectCount() {
  std::lock_guard<std::mutex> hold(State().lock);
  return State().count;
}

// An empty function switches the reporting off.
void CXYPlotGraphics::SetCallObserver(CallObserver observer) {
  std::lock_guard<std::mutex> hold(State().lock);
  State().observer = std::move(observer);
}

HWND CXYPlotGraphics::PEcreate(int objectType, DWORD style, const RECT* rect, HWND parent, UINT id) {
  // The report comes before the lookup, so a call is observed even when the library is missing.
  // The other reporting wrappers keep the same order.
  if (Observed()) Observe(tw::os::CrtFormat("PEcreate(%d, 0x%08X, %u)", objectType, static_cast<unsigned>(style), id));
  auto* f = Find<HWND(int, DWORD, const RECT*, HWND, UINT)>(kCreate);
  return f ? f(objectType, style, rect, parent, id) : nullptr;
}

int CXYPlotGraphics::PEdestroy(HWND chart) {
  if (Observed()) Observe("PEdestroy()");
  auto* f = Find<BOOL(HWND)>(kDestroy);
  return f ? f(chart) : 0;
}

int CXYPlotGraphics::PEnset(HWND chart, int property, int value) {
  if (Observed()) Observe(tw::os::CrtFormat("PEnset(%d, %d)", property, value));
  auto* f = Find<BOOL(HWND, int, int)>(kNset);
  return f ? f(chart, property, value) : 0;
}

int CXYPlotGraphics::PEnget(HWND chart, int property) {
  auto* f = Find<int(HWND, int)>(kNget);
  // A 0 may be the property's own value or the sign of a missing function; the two cannot be told
  // apart here. Reads are not reported to the observer.
  return f ? f(chart, property) : 0;
}

int CXYPlotGraphics::PEvset(HWND chart, int property, const void* data, int count) {
  // The report carries the property and the count, not the data.
  if (Observed()) Observe(tw::os::CrtFormat("PEvset(%d, %d)", property, count));
  auto* f = Find<BOOL(HWND, int, const void*, int)>(kVset);
  // The layer takes a null pointer for the empty array.
  if (data == reinterpret_cast<const void*>(-1)) data = nullptr;
  return f ? f(chart, property, data, count) : 0;
}

int CXYPlotGraphics::PEvget(HWND chart, int property, void* buffer) {
  auto* f = Find<int(HWND, int, void*)>(kVget);
  // Here a missing function gives -1, unlike the 0 of the other int wrappers.
  return f ? f(chart, property, buffer) : -1;
}

int CXYPlotGraphics::PEvsetcell(HWND chart, int property, int cell, const void* value) {
  if (Observed()) Observe(tw::os::CrtFormat("PEvsetcell(%d, %d)", property, cell));
  auto* f = Find<BOOL(HWND, int, int, const void*)>(kVsetcell);
  return f ? f(chart, property, cell, value) : 0;
}

int CXYPlotGraphics::PEvsetcellEx(HWND chart, int property, int subset, int point, const void* value) {
  if (Observed()) Observe(tw::os::CrtFormat("PEvsetcellEx(%d, %d, %d)", property, subset, point));
  auto* f = Find<BOOL(HWND, int, int, int, const void*)>(kVsetcellEx);
  return f ? f(chart, property, subset, point, value) : 0;
}

int CXYPlotGraphics::PEszset(HWND chart, int property, const char* text) {
  // Null text appears as "" in the report but is still passed on to the library as null.
  if (Observed()) Observe(tw::os::CrtFormat("PEszset(%d, \"%s\")", property, text ? text : ""));
  auto* f = Find<BOOL(HWND, int, const char*)>(kSzset);
  return f ? f(chart, property, text) : 0;
}

int CXYPlotGraphics::PEresetimage(HWND chart, int a, int b) {
  if (Observed()) Observe("PEresetimage()");
  auto* f = Find<BOOL(HWND, int, int)>(kResetimage);
  return f ? f(chart, a, b) : 0;
}

int CXYPlotGraphics::PEpartialresetimage(HWND chart, int first, int count) {
  if (Observed()) Observe(tw::os::CrtFormat("PEpartialresetimage(%d, %d)", first, count));
  auto* f = Find<BOOL(HWND, int, int)>(kPartialresetimage);
  return f ? f(chart, first, count) : 0;
}

int CXYPlotGraphics::PEreinitialize(HWND chart) {
  if (Observed()) Observe("PEreinitialize()");
  auto* f = Find<BOOL(HWND)>(kReinitialize);
  return f ? f(chart) : 0;
}

namespace {
// The size as the observer sees it: "800, 600", or "null" when no size is given.
std::string SizeText(const SIZE* size) {
  return size ? tw::os::CrtFormat("%d, %d", static_cast<int>(size->cx), static_cast<int>(size->cy)) : "null";
}
}  // namespace

int CXYPlotGraphics::PElaunchprintdialog(HWND chart, BOOL fullPage, const SIZE* size) {
  // Put together in pieces because SizeText supplies the end: a full page of 800 by 600 reads
  // "PElaunchprintdialog(1, 800, 600)".
  if (Observed()) Observe(tw::os::CrtFormat("PElaunchprintdialog(%d, ", fullPage) + SizeText(size) + ")");
  auto* f = Find<BOOL(HWND, BOOL, const SIZE*)>(kLaunchprintdialog);
  return f ? f(chart, fullPage, size) : 0;
}

int CXYPlotGraphics::PEcopymetatoclipboard(HWND chart, const SIZE* size) {
  if (Observed()) Observe("PEcopymetatoclipboard(" + SizeText(size) + ")");
  auto* f = Find<BOOL(HWND, const SIZE*)>(kMetaToClipboard);
  return f ? f(chart, size) : 0;
}

int CXYPlotGraphics::PEcopybitmaptoclipboard(HWND chart, const SIZE* size) {
  if (Observed()) Observe("PEcopybitmaptoclipboard(" + SizeText(size) + ")");
  auto* f = Find<BOOL(HWND, const SIZE*)>(kBitmapToClipboard);
  return f ? f(chart, size) : 0;
}

int CXYPlotGraphics::PEcopyjpegtoclipboard(HWND chart, const SIZE* size) {
  if (Observed()) Observe("PEcopyjpegtoclipboard(" + SizeText(size) + ")");
  auto* f = Find<BOOL(HWND, const SIZE*)>(kJpegToClipboard);
  return f ? f(chart, size) : 0;
}

int CXYPlotGraphics::PEcopymetatofile(HWND chart, const SIZE* size, const char* path) {
  // The file variants report the size but leave the path out of the text.
  if (Observed()) Observe("PEcopymetatofile(" + SizeText(size) + ")");
  auto* f = Find<BOOL(HWND, const SIZE*, const char*)>(kMetaToFile);
  return f ? f(chart, size, path) : 0;
}

int CXYPlotGraphics::PEcopybitmaptofile(HWND chart, const SIZE* size, const char* path) {
  if (Observed()) Observe("PEcopybitmaptofile(" + SizeText(size) + ")");
  auto* f = Find<BOOL(HWND, const SIZE*, const char*)>(kBitmapToFile);
  return f ? f(chart, size, path) : 0;
}

int CXYPlotGraphics::PEcopyjpegtofile(HWND chart, const SIZE* size, const char* path) {
  if (Observed()) Observe("PEcopyjpegtofile(" + SizeText(size) + ")");
  auto* f = Find<BOOL(HWND, const SIZE*, const char*)>(kJpegToFile);
  return f ? f(chart, size, path) : 0;
}

// Forwards without telling the observer, unlike the other copy functions.
int CXYPlotGraphics::PEcopypngtofile(HWND chart, const SIZE* size, const char* path) {
  auto* f = Find<BOOL(HWND, const SIZE*, const char*)>(kPngToFile);
  return f ? f(chart, size, path) : 0;
}

}  // namespace CV2004
