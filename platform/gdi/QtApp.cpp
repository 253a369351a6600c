// The one Qt application object of a program, and the display mode.
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/gdi/Display.h"
#include "platform/gdi/QtBridge.h"
#include "platform/mfc/WinUser.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/Shell.h"

namespace tw::gdi {
namespace {

std::mutex& AppMutex() {
  static std::mutex m;
  return m;
}

std::function<void()>& Factory() {
  static std::function<void()> f;
  return f;
}

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// Qt's own warnings (missing runtime folders, font fallbacks) are not the
// program's output: they go to the debugger output, which tests can capture,
// and never into a program's standard error that callers read. A fatal one
// (no display to open) ends the program, which then says why on its
// standard error.
void QtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
  const std::string text = "Qt: " + message.toStdString() + "\n";
  OutputDebugString(text.c_str());
  if (type == QtFatalMsg) std::fputs(text.c_str(), stderr);
}

void CreateGuiApplication() {
  static int argc = 3;
  static char arg0[] = "tw";
  static char arg1[] = "-platform";
  static char arg2[] = "offscreen";
  static char* argv[] = {arg0, arg1, arg2, nullptr};
  if (CurrentDisplayMode() == DisplayMode::Screen || !Env("QT_QPA_PLATFORM").empty()) argc = 1;
  // Lives as long as the program: Qt's own clean-up at exit must not race the
  // suite's static objects.
  new QGuiApplication(argc, argv);
}

}  // namespace

void BitmapData::NoteChange() {
  generation.fetch_add(1, std::memory_order_relaxed);
  std::function<void()> notify;
  {
    std::lock_guard<std::mutex> lock(changedMutex);
    notify = changed;
  }
  if (notify) notify();
}

void SetQtApplicationFactory(std::function<void()> factory) {
  std::lock_guard<std::mutex> lock(AppMutex());
  Factory() = std::move(factory);
}

void EnsureQtApplication() {
  std::lock_guard<std::mutex> lock(AppMutex());
  if (QCoreApplication::instance()) return;
  qInstallMessageHandler(QtMessages);
  if (Factory()) {
    Factory()();
  }
  if (!QCoreApplication::instance()) CreateGuiApplication();
}

DisplayMode CurrentDisplayMode() { return tw::os::HasScreenSession() ? DisplayMode::Screen : DisplayMode::Headless; }

ScreenInfo GetScreenInfo() {
  ScreenInfo info;
  info.width = GetSystemMetrics(SM_CXSCREEN);
  info.height = GetSystemMetrics(SM_CYSCREEN);
  info.widthMm = static_cast<int>(info.width * 25.4 / info.dotsPerInch + 0.5);
  info.heightMm = static_cast<int>(info.height * 25.4 / info.dotsPerInch + 0.5);
  return info;
}

std::shared_ptr<BitmapData> NewBitmapData(int width, int height, COLORREF fill) {
  QImage image(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32);
  image.fill(ToQColor(fill));
  return std::make_shared<BitmapData>(std::move(image));
}

}  // namespace tw::gdi
