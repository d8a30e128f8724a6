#include "app/gui/FolderDialog.h"

#include <QDir>
#include <QFileDialog>

std::optional<QString> SystemFolderDialog::execute(QWidget* owner, const QString& title, const QString& start) {
  const QString folder = QFileDialog::getExistingDirectory(owner, title, start, QFileDialog::ShowDirsOnly);
  if (folder.isEmpty()) return std::nullopt;
  return QDir::toNativeSeparators(QFileInfo(folder).absoluteFilePath());
}
