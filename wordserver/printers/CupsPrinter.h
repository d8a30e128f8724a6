#pragma once
// Printing on a CUPS queue: one job per document, the PDF sent as it is.

#include <filesystem>
#include <optional>
#include <string>

#include "wordserver/printers/Printer.h"

namespace wordserver {

class CupsPrinter : public Printer {
 public:
  explicit CupsPrinter(std::string queue);

  // Returns once CUPS has accepted the job; the job is titled copyTitle, or documentName when
  // the client gave no title.
  void print(const std::filesystem::path& pdf, const std::u16string& documentName,
             const std::u16string& copyTitle) override;

  const std::string& queue() const { return queue_; }

  // The user's default destination, when a print service answers at once; nothing otherwise.
  static std::optional<std::string> defaultQueue();

 private:
  std::string queue_;
};

}  // namespace wordserver
