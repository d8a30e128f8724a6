#include "app/gui/OpenFileDialog.h"

#include <QDir>
#include <QFileDialog>

#include "app/form/FormTable.h"

namespace {

// "word文档 (*.doc *.docx)": Qt's way of writing the form's filter.
QString qtFilter(const form::FileFilter& filter) {
  QStringList patterns;
  for (std::u16string_view pattern : filter.patterns) patterns << QString::fromStdU16String(std::u16string(pattern));
  return QStringLiteral("%1 (%2)").arg(QString::fromStdU16String(std::u16string(filter.description)),
                                       patterns.join(u' '));
}

}  // namespace

const QString SystemOpenFileDialog::kFilter = qtFilter(form::openFileFilter());

std::optional<QString> SystemOpenFileDialog::execute(QWidget* owner) {
  const QString file = QFileDialog::getOpenFileName(owner, QString(), QString(), kFilter);
  if (file.isEmpty()) return std::nullopt;
  return QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath());
}
