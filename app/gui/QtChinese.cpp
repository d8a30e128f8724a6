#include "app/gui/QtChinese.h"

#include <QCoreApplication>
#include <QLibraryInfo>

QtChinese::QtChinese() {
  // Qt's own folder of translations, or one beside the program where Qt was deployed with it.
  for (const QString& folder : {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                                QCoreApplication::applicationDirPath() + QStringLiteral("/translations")}) {
    if (translator_.load(QStringLiteral("qtbase_zh_CN"), folder)) {
      loaded_ = QCoreApplication::installTranslator(&translator_);
      return;
    }
  }
}

QtChinese::~QtChinese() {
  if (loaded_) QCoreApplication::removeTranslator(&translator_);
}
