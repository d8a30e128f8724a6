#include "wordserver/model/FileUrl.h"

#include <osl/process.h>
#include <osl/file.hxx>

#include "wordserver/office/UnoText.h"

namespace wordserver {

rtl::OUString absoluteFileUrl(const std::u16string& path) {
  rtl::OUString url;
  if (osl::FileBase::getFileURLFromSystemPath(toOU(path), url) != osl::FileBase::E_None) return {};
  rtl::OUString workingFolder;
  osl_getProcessWorkingDir(&workingFolder.pData);
  rtl::OUString absolute;
  if (osl::FileBase::getAbsoluteFileURL(workingFolder, url, absolute) != osl::FileBase::E_None) return {};
  return absolute;
}

std::u16string systemPathOf(const rtl::OUString& url) {
  rtl::OUString path;
  if (osl::FileBase::getSystemPathFromFileURL(url, path) != osl::FileBase::E_None) return {};
  return toU16(path);
}

}  // namespace wordserver
