/*
 * Turns the BATCHPRINT_PRINTER setting into a Printer that the caller owns. The environment is
 * read afresh on each call, so a later call can give a different printer. The home folder is
 * looked up only when the chosen path needs it, so "pdf:/srv/out" works even where no home can be
 * found.
 */
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>
#include <vector>

#include "wordauto/automation/AutomationError.h"
#include "wordserver/printers/CupsPrinter.h"
#include "wordserver/printers/PdfFolderPrinter.h"
#include "wordserver/printers/Printer.h"

namespace wordserver {

namespace fs = std::filesystem;

namespace {

fs::path homeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  // A server started without HOME still has an entry in the user database.
  std::vector<char> buffer(16 * 1024);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
      *found->pw_dir) {
    // pw_dir points into buffer, so it is copied into the returned path before buffer is
    // destroyed.
    return found->pw_dir;
  }
  throw automation::AutomationError::serverException(u"无法确定用户的主文件夹，请设置 HOME",
                                                     automation::status::kException);
}

fs::path defaultFolder() { return homeFolder() / "BatchPrint"; }

fs::path expandHome(std::string_view folder) {
  if (folder.empty()) return defaultFolder();
  if (folder == "~") return homeFolder();
  // Dropping the slash as well keeps the rest relative: joining "/out" instead of "out" would
  // replace the home folder.
  if (folder.starts_with("~/")) return homeFolder() / folder.substr(2);
  return folder;
}

}  // namespace

std::unique_ptr<Printer> currentPrinter() {
  constexpr std::string_view kPdfFolder = "pdf:";
  const char* variable = std::getenv("BATCHPRINT_PRINTER");
  const std::string_view choice = variable ? variable : "";
  // A bare "pdf:" leaves an empty folder, which expandHome turns into ~/BatchPrint.
  if (choice.starts_with(kPdfFolder)) {
    return std::make_unique<PdfFolderPrinter>(expandHome(choice.substr(kPdfFolder.size())));
  }
  if (!choice.empty()) return std::make_unique<CupsPrinter>(std::string(choice));
  if (auto queue = CupsPrinter::defaultQueue()) return std::make_unique<CupsPrinter>(std::move(*queue));
  return std::make_unique<PdfFolderPrinter>(defaultFolder());
}

}  // namespace wordserver
