// The real window through a whole run against LibreOffice and the PDF folder printer.

#include <QApplication>
#include <filesystem>
#include <gtest/gtest.h>

#include "ChildProgram.h"
#include "ScopedEnvironment.h"
#include "Unit1.h"
#include "WordServer.h"
#include "files/TempFolder.h"

namespace fs = std::filesystem;

TEST(WindowEndToEnd, TwoNamesBecomeTwoPdfs) {
  files::TempFolder folder("batchprint-gui-test");
  const fs::path templatePath = folder.path() / "证书.docx";
  fs::copy_file(BATCHPRINT_SOURCE_DIR "/examples/certificate.docx", templatePath);
  const fs::path output = folder.path() / "pdf";
  testsupport::ScopedEnvironment environment;
  environment.set("BATCHPRINT_PRINTER", "pdf:" + output.string());
  const auto registration = wordserver::registerWordApplication();

  TForm1 form;
  form.sleeper = [](std::chrono::milliseconds) {};  // the pauses still pump, without the wait
  form.show();
  form.Edit1->setText(QString::fromStdString(templatePath.string()));
  form.Edit2->setText(QStringLiteral("1"));
  form.Edit3->setText(QStringLiteral("2"));
  form.Memo1->setPlainText(QStringLiteral("张三\n李四\n"));
  form.Button4->click();

  EXPECT_EQ(form.Label7->text(), QStringLiteral("状态：完成任务"));
  for (const char* pdf : {"证书-0001.pdf", "证书-0002.pdf"}) {
    ASSERT_TRUE(fs::exists(output / pdf)) << pdf;
  }
  const auto text = testsupport::runProgram({"/usr/bin/pdftotext", (output / "证书-0002.pdf").string(), "-"});
  EXPECT_NE(text.out.find("李四"), std::string::npos) << text.out;
  EXPECT_TRUE(testsupport::officeChildren().empty());
}
