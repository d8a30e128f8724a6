#pragma once
// The recording Word's page for the Qt preview: white, of A4's size in points, as a PNG.

#include <QBuffer>
#include <QImage>
#include <cstdint>
#include <vector>

#include "tests/support/FakeWordServer.h"

namespace testsupport {

inline std::vector<std::uint8_t> whitePage() {
  QImage image(595, 842, QImage::Format_RGB32);
  image.fill(Qt::white);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return {bytes.begin(), bytes.end()};
}

inline void answerWhitePage(fake::FakeWordServer& word) {
  word.answer("Doc.PageSetup.PageWidth", automation::Variant(595));
  word.answer("Doc.PageSetup.PageHeight", automation::Variant(842));
  word.answer("Doc.ActiveWindow.Panes.Item.Pages.Item.EnhMetaFileBits", automation::Variant::bytes(whitePage()));
}

}  // namespace testsupport
