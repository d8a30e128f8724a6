#pragma once
// Qt's own texts (the file dialog, its warnings, the message box's buttons) in Chinese whatever
// the system's locale, since the window speaks Chinese throughout.

#include <QTranslator>

class QtChinese {
 public:
  QtChinese();  // installs the translation into the running application, when one is found
  ~QtChinese();
  QtChinese(const QtChinese&) = delete;
  QtChinese& operator=(const QtChinese&) = delete;

  bool loaded() const { return loaded_; }

 private:
  QTranslator translator_;
  bool loaded_ = false;
};
