#pragma once
// "Printing" into a folder: every copy becomes <stem>-0001.pdf, <stem>-0002.pdf, ... there, or,
// when the client titled it, <title>.pdf ("0001-张三.pdf"), then "0001-张三 (2).pdf"...

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "wordserver/printers/Printer.h"

namespace wordserver {

class PdfFolderPrinter : public Printer {
 public:
  // The folder (and its parents) is made on the first print when missing.
  explicit PdfFolderPrinter(std::filesystem::path folder);

  // Numbers continue after the highest one present for the stem; a name that is taken is never
  // overwritten, so printers sharing a folder do not clash. A copy appears under its name complete
  // or not at all; half-written copies that killed runs left are removed on the first print.
  void print(const std::filesystem::path& pdf, const std::u16string& documentName,
             const std::u16string& copyTitle) override;

  const std::filesystem::path& folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
  bool sweptParts_ = false;
  std::map<std::string, std::uint64_t> lastNumbers_;  // per stem, the number this printer took last
};

}  // namespace wordserver
