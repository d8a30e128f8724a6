#pragma once
// Each copy as a PDF file of its own in a folder, named after its person ("0001-张三.pdf"),
// through Word's own export of the document: no printer driver and no dialog are involved.

#include <filesystem>
#include <vector>

#include "base/Failure.h"
#include "batch/CopySteps.h"

namespace batch {

// Makes the folder when it is missing; refuses one that is a file, cannot be written, or (on
// Windows) has a path too long for Word to save a copy in, with the user's text. For before the
// run starts.
void preparePdfFolder(const std::filesystem::path& folder);

class PdfFileCopies final : public CopyOutput {
 public:
  // The folder is held, and given to Word, by its absolute path.
  explicit PdfFileCopies(std::filesystem::path folder);

  // Refuses a Word too old to export (before Word 2007 SP2), with the user's text.
  void begin(TqozWord& word) override;
  // The file is complete or absent, and never takes the name of a file already there: a name
  // that is taken gets " (2)", " (3)"... before ".pdf".
  void output(TqozWord& word, const CopyRecord& copy) override;
  std::u16string heldBack() const override { return u"没有保存为 PDF 文件"; }

  const std::filesystem::path& folder() const { return folder_; }
  const std::vector<std::filesystem::path>& written() const { return written_; }

 private:
  std::filesystem::path folder_;
  bool sweptParts_ = false;
  std::vector<std::filesystem::path> written_;
};

}  // namespace batch
