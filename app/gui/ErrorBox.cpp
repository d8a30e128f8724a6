#include "ErrorBox.h"

#include <QApplication>
#include <QMessageBox>

#include "TextRules.h"
#include "automation/Failure.h"

QString applicationTitleFor(const QString& executablePath) {
  const qsizetype folderEnd = std::max(executablePath.lastIndexOf(u'\\'), executablePath.lastIndexOf(u'/'));
  QString name = executablePath.mid(folderEnd + 1);
  if (const qsizetype dot = name.indexOf(u'.'); dot >= 0) name.truncate(dot);
  return name.left(1) + name.mid(1).toLower();
}

QString applicationTitle() { return applicationTitleFor(QCoreApplication::applicationFilePath()); }

std::u16string currentFailureText() { return automation::describeCurrentException(); }

void showErrorBox(const std::u16string& message) {
  QMessageBox box(QMessageBox::Critical, applicationTitle(),
                  QString::fromStdU16String(batch::withFullStop(message)), QMessageBox::Ok,
                  QApplication::activeWindow());
  box.setTextFormat(Qt::PlainText);
  box.exec();
}
