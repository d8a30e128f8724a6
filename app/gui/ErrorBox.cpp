#include "app/gui/ErrorBox.h"

#include <QApplication>
#include <QMessageBox>

#include "app/form/ErrorBoxText.h"

QString applicationTitle() {
  return QString::fromStdU16String(form::applicationTitleFor(QCoreApplication::applicationFilePath().toStdU16String()));
}

void showErrorBox(const QString& caption, const QString& text) {
  QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, QApplication::activeWindow());
  box.setTextFormat(Qt::PlainText);
  box.exec();
}
