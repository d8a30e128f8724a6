// Qt's own dialogs speak Chinese with the window, whatever the locale says.

#include "app/gui/QtChinese.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>

namespace {

TEST(QtChinese, DialogsAndBoxButtonsSpeakChineseInAnyLocale) {
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  const QtChinese texts;
  ASSERT_TRUE(texts.loaded());

  QMessageBox box(QMessageBox::Critical, QStringLiteral("BatchPrint"), QStringLiteral("x"), QMessageBox::Ok);
  EXPECT_EQ(box.button(QMessageBox::Ok)->text(), QStringLiteral("确定"));

  QFileDialog dialog;
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  const auto* lookIn = dialog.findChild<QLabel*>(QStringLiteral("lookInLabel"));
  ASSERT_NE(lookIn, nullptr);
  EXPECT_EQ(lookIn->text(), QStringLiteral("查找范围："));
  const auto* fileName = dialog.findChild<QLabel*>(QStringLiteral("fileNameLabel"));
  ASSERT_NE(fileName, nullptr);
  EXPECT_NE(fileName->text(), QStringLiteral("File &name:"));
  QLocale::setDefault(QLocale::system());
}

TEST(QtChinese, GoneWithItsOwner) {
  { const QtChinese texts; }
  QMessageBox box(QMessageBox::Critical, QStringLiteral("BatchPrint"), QStringLiteral("x"), QMessageBox::Ok);
  EXPECT_EQ(box.button(QMessageBox::Ok)->text(), QStringLiteral("OK"));
}

}  // namespace
