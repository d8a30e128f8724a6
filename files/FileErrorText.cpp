#include "files/FileErrorText.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "base/Utf.h"

namespace files {

std::u16string fileErrorText(int error) {
  switch (error) {
    case EACCES: return u"权限不够";
    case EPERM: return u"不允许的操作";
    case ENOENT: return u"没有那个文件或目录";
    case ENOTDIR: return u"不是目录";
    case EISDIR: return u"是一个目录";
    case EEXIST: return u"文件已存在";
    case ENOSPC: return u"设备上没有空间";
#ifdef EDQUOT
    case EDQUOT: return u"超出磁盘配额";
#endif
    case EFBIG: return u"文件过大";
    case EROFS: return u"只读文件系统";
    case EIO: return u"输入/输出错误";
    case ENAMETOOLONG: return u"文件名过长";
    case ELOOP: return u"符号链接的层数过多";
    case EMFILE:
    case ENFILE: return u"打开的文件过多";
#ifdef _WIN32
    // The C library's words there are English, and no Chinese Windows user reads them.
    default: return u"错误代码 " + base::fromUtf8(std::to_string(error));
#else
    default: return base::fromUtf8(std::strerror(error));
#endif
  }
}

}  // namespace files
