#include "ShellOpen.h"

#include "ShellTarget.h"

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#else
#include <QDesktopServices>
#include <QUrl>
#endif

#ifdef _WIN32
bool ShellOpen(const QString& target, const QString& parameters) {
  const std::wstring file = target.toStdWString();
  const std::wstring arguments = parameters.toStdWString();
  const std::wstring folder =
      QString::fromStdU16String(form::shellWorkingDirectory(target.toStdU16String())).toStdWString();
  const HINSTANCE result =
      ShellExecuteW(GetActiveWindow(), nullptr, file.c_str(), arguments.c_str(), folder.c_str(), SW_SHOWNORMAL);
  return reinterpret_cast<UINT_PTR>(result) > 32;
}
#else
bool ShellOpen(const QString& target, const QString& /*parameters*/) {
  if (target.isEmpty()) return false;
  return QDesktopServices::openUrl(QUrl::fromUserInput(target));
}
#endif
