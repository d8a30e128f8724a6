#include "app/gui/ShellOpen.h"

#include <QDesktopServices>
#include <QUrl>

bool ShellOpen(const QString& target, const QString& /*parameters*/) {
  if (target.isEmpty()) return false;
  return QDesktopServices::openUrl(QUrl::fromUserInput(target));
}
