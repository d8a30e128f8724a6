#pragma once
// OpenDialog1: the dialog behind "选择文件", behind a seam so tests can answer it.

#include <QString>
#include <optional>

class QWidget;

class OpenFileDialog {
 public:
  virtual ~OpenFileDialog() = default;
  // The chosen file's full path, or nothing when the user cancelled.
  virtual std::optional<QString> execute(QWidget* owner) = 0;
};

// The system's open-file dialog with the form's one filter, "word文档" for *.doc and *.docx.
class SystemOpenFileDialog : public OpenFileDialog {
 public:
  std::optional<QString> execute(QWidget* owner) override;
  static const QString kFilter;
};
