#include "batch/PdfFiles.h"

#include <cerrno>
#include <string>
#include <system_error>

#include "base/Utf.h"
#include "files/CopyFileNames.h"
#include "files/FileErrorText.h"
#include "files/NativePath.h"
#include "files/ScratchFiles.h"
#include "wordauto/PdfExport.h"
#include "wordauto/qozWord.h"

namespace batch {

namespace fs = std::filesystem;

namespace {

base::Failure folderFailure(const fs::path& folder, const std::u16string& reason) {
  return base::Failure(u"无法使用 PDF 文件夹“" + files::pathText(folder) + u"”：" + reason);
}

// Windows' own error numbers are brought to errno's, which the texts are written for.
base::Failure folderFailure(const fs::path& folder, const std::error_code& error) {
  return folderFailure(folder, files::fileErrorText(error.default_error_condition().value()));
}

}  // namespace

void preparePdfFolder(const fs::path& folder) {
  std::error_code error;
  if (fs::exists(folder, error) && !fs::is_directory(folder, error)) {
    throw folderFailure(folder, u"这是一个文件，不是文件夹");
  }
  // Word saves no file whose path is longer than 255 units, and it writes each copy first as a
  // part file in the folder. Where that fits, the 259 of a copy's own path leave its number room.
  if (files::nameRoom(folder, files::kWordPathLimit) < files::longestPartFileName(u".pdf")) {
    throw folderFailure(folder, u"路径太长，Word 无法在里面保存文件：请选择一个路径更短的文件夹");
  }
  fs::create_directories(folder, error);
  if (error) throw folderFailure(folder, error);
  // Written to once, and the trial gone again: a folder that only looks writable fails here.
  try {
    fs::remove(files::createPartFile(folder, u".pdf"));
  } catch (const fs::filesystem_error& failure) {
    throw folderFailure(folder, failure.code());
  }
}

// Word resolves a relative path against its own current folder, not ours.
PdfFileCopies::PdfFileCopies(fs::path folder) {
  std::error_code failed;
  folder_ = fs::absolute(folder, failed);
  if (failed) folder_ = std::move(folder);
}

void PdfFileCopies::begin(TqozWord& word) {
  if (const auto version = word::versionTooOldForPdf(word)) {
    throw base::Failure(u"这个 Word（版本 " + *version +
                        u"）不能直接保存为 PDF 文件：需要 Word 2007 SP2 或更新的版本。请升级 Word，或改为打印");
  }
}

void PdfFileCopies::output(TqozWord& word, const CopyRecord& copy) {
  if (!sweptParts_) {
    files::removeDeadPartFiles(folder_);
    sweptParts_ = true;
  }
  // Word writes the copy under a name of its own in the folder, which it then takes whole.
  fs::path partPath;
  try {
    partPath = files::createPartFile(folder_, u".pdf");
  } catch (const fs::filesystem_error& failure) {
    throw folderFailure(folder_, failure.code());
  }
  const files::ScratchFile part(partPath);
  if (!word::exportPdf(word, files::pathText(part.path()))) {
    throw base::Failure(word.applicationName() + u" 不能直接保存为 PDF 文件（它没有 ExportAsFixedFormat）：请升级它，或改为打印");
  }
  try {
    written_.push_back(files::publishCopy(part.path(), copy.title, u".pdf"));
  } catch (const fs::filesystem_error& failure) {
    throw folderFailure(folder_, failure.code());
  }
}

}  // namespace batch
