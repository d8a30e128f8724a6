#pragma once
// Where "PrintOut" sends a document: a finished PDF handed to the current printer.

#include <filesystem>
#include <memory>
#include <string>

namespace wordserver {

class Printer {
 public:
  virtual ~Printer() = default;
  // Returns when the printer has taken the document; a refusal throws AutomationError with a
  // description in Chinese. documentName is the template's file name ("证书.docx"), used to name
  // the output or the job; copyTitle, when the client named the copy ("0001-张三"), names them
  // instead, and is empty otherwise.
  virtual void print(const std::filesystem::path& pdf, const std::u16string& documentName,
                     const std::u16string& copyTitle) = 0;
};

// The printer named by BATCHPRINT_PRINTER: "pdf:FOLDER" for a PDF folder, anything else a CUPS
// queue. Unset or empty: the CUPS default destination when there is one, else the PDF folder
// ~/BatchPrint.
std::unique_ptr<Printer> currentPrinter();

}  // namespace wordserver
