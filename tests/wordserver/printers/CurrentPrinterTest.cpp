/*
 * Checks which printer BATCHPRINT_PRINTER leads to, a PDF folder or a CUPS queue, and what the
 * caller reads when no print service answers. Both tests first build a fixture that moves HOME
 * into a temporary folder and points libcups at a dead socket, so the machine's own printers
 * cannot change the result. The fixture has to exist before a printer is asked for and live until
 * the test ends.
 */
#include <cups/cups.h>

#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "base/Utf.h"
#include "files/TempFolder.h"
#include "tests/support/ScopedEnvironment.h"
#include "wordauto/automation/AutomationError.h"
#include "wordserver/printers/CupsPrinter.h"
#include "wordserver/printers/PdfFolderPrinter.h"
#include "wordserver/printers/Printer.h"

namespace {

namespace fs = std::filesystem;
using wordserver::CupsPrinter;
using wordserver::PdfFolderPrinter;
using files::TempFolder;

// HOME in a temporary folder and CUPS pointed at a socket nobody listens on.
class NoPrintService {
 public:
  NoPrintService() : home_("printers-home") {
    environment_.set("HOME", home_.path().string());
    environment_.set("CUPS_SERVER", socket().string());
    // libcups takes a default destination from LPDEST or PRINTER, so a value left from the user's
    // shell could turn the unset case into a queue.
    environment_.set("LPDEST", std::nullopt);
    environment_.set("PRINTER", std::nullopt);
    // libcups keeps the server it read first; make it read CUPS_SERVER again.
    cupsSetServer(nullptr);
  }
  ~NoPrintService() { cupsSetServer(nullptr); }

  const fs::path& home() const { return home_.path(); }
  fs::path socket() const { return home_.path() / "no-cupsd.sock"; }
  testsupport::ScopedEnvironment& environment() { return environment_; }

 private:
  // Declared before environment_ and so destroyed after it: the folder outlives the settings that
  // name it.
  TempFolder home_;
  testsupport::ScopedEnvironment environment_;
};

TEST(CurrentPrinter, FollowsBatchprintPrinter) {
  NoPrintService service;
  const fs::path home = service.home();
  struct Case {
    std::optional<std::string> variable;
    std::optional<fs::path> pdfFolder;  // else a CUPS queue
    std::string queue;
  };
  // The colon matters: "pdf:~" means a folder, "pdfwriter" a queue. Empty and unset both end at
  // BatchPrint under HOME, as no default destination can be found here.
  const Case cases[] = {
      {"pdf:/srv/批量 打印/输出", "/srv/批量 打印/输出", {}},
      {"pdf:~/证书", home / "证书", {}},
      {"pdf:~", home, {}},
      {"pdf:", home / "BatchPrint", {}},
      {"Office_Laser", std::nullopt, "Office_Laser"},
      {"pdfwriter", std::nullopt, "pdfwriter"},
      {"", home / "BatchPrint", {}},
      {std::nullopt, home / "BatchPrint", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.variable ? "BATCHPRINT_PRINTER=" + *c.variable : "BATCHPRINT_PRINTER unset");
    service.environment().set("BATCHPRINT_PRINTER", c.variable);

    const std::unique_ptr<wordserver::Printer> printer = wordserver::currentPrinter();

    if (c.pdfFolder) {
      const auto* folder = dynamic_cast<const PdfFolderPrinter*>(printer.get());
      ASSERT_NE(folder, nullptr);
      EXPECT_EQ(folder->folder(), *c.pdfFolder);
    } else {
      const auto* cups = dynamic_cast<const CupsPrinter*>(printer.get());
      ASSERT_NE(cups, nullptr);
      EXPECT_EQ(cups->queue(), c.queue);
    }
  }
}

TEST(CupsPrinter, SaysSoWhenNoPrintServiceAnswers) {
  NoPrintService service;
  const fs::path pdf = service.home() / "证书.pdf";
  // The temporary stream closes at the end of this statement, so the bytes are in the file before
  // print is called.
  std::ofstream(pdf) << "%PDF-1.4";
  try {
    CupsPrinter("Office_Laser").print(pdf, u"证书.docx", {});
    ADD_FAILURE() << "no error";
  } catch (const automation::AutomationError& error) {
    EXPECT_EQ(base::toUtf8(error.text()), "无法连接打印服务“" + service.socket().string() + "”，请确认 CUPS 正在运行");
  }
}

}  // namespace
