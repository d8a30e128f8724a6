#pragma once
// The folder dialog behind "选择文件夹", behind a seam so tests can answer it.

#include <QString>
#include <optional>

class QWidget;

class FolderDialog {
 public:
  virtual ~FolderDialog() = default;
  // The chosen folder's full path, or nothing when the user cancelled.
  virtual std::optional<QString> execute(QWidget* owner, const QString& title, const QString& start) = 0;
};

// The system's dialog for an existing folder, owned by the window.
class SystemFolderDialog : public FolderDialog {
 public:
  std::optional<QString> execute(QWidget* owner, const QString& title, const QString& start) override;
};
