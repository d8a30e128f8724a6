#pragma once
// The refusals more than one step of reading a picture gives, in the words the list of failures
// shows after the file's name.

#include "base/Failure.h"

namespace pictures {

inline base::Failure notAPicture() { return base::Failure(u"不是图片文件（文件内容不是 JPEG、PNG、BMP 或 GIF）"); }
inline base::Failure damagedPicture() { return base::Failure(u"图片不完整或已损坏"); }
inline base::Failure unsupportedPicture() {
  return base::Failure(u"不支持这种图片的格式，请把它另存为普通的 JPEG 或 PNG");
}

}  // namespace pictures
