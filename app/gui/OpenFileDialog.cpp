#include "OpenFileDialog.h"

#include <QDir>
#include <QFileDialog>

const QString SystemOpenFileDialog::kFilter = QStringLiteral("word文档 (*.doc *.docx)");

std::optional<QString> SystemOpenFileDialog::execute(QWidget* owner) {
  const QString file = QFileDialog::getOpenFileName(owner, QString(), QString(), kFilter);
  if (file.isEmpty()) return std::nullopt;
  return QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath());
}
