#pragma once
// What every object handed out from one "Word.application" shares: the office process, the
// open documents, the printer. It goes when the last of those objects is released, taking the
// office with it.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <com/sun/star/lang/XComponent.hpp>

#include "wordserver/docx/WordTables.h"
#include "wordserver/model/OpenDocument.h"
#include "wordserver/office/OfficeProcess.h"
#include "wordserver/printers/Printer.h"

namespace wordserver {

class WordSession {
 public:
  // With the office given, or one started now.
  explicit WordSession(std::unique_ptr<OfficeProcess> office = nullptr);
  ~WordSession();
  WordSession(const WordSession&) = delete;
  WordSession& operator=(const WordSession&) = delete;

  // Runs one exchange with the office; fails once Word has quit or the office has gone.
  template <typename F>
  auto call(F&& exchange) -> decltype(exchange()) {
    requireRunning();
    return office_->call(std::forward<F>(exchange));
  }

  // The path as typed, made absolute against the working folder.
  std::shared_ptr<OpenDocument> open(const std::u16string& path);
  std::shared_ptr<OpenDocument> add();
  void close(const std::shared_ptr<OpenDocument>& document);  // fails when it is closed already
  void closeAll();
  std::int32_t openCount() const;
  // The index-th of the open documents, from 1, in the order they were opened or added.
  std::shared_ptr<OpenDocument> document(std::int32_t index) const;
  std::shared_ptr<OpenDocument> active() const;  // the last opened or added one still open
  // Titled as the client titled the job (automation::JobTitle), else after the document.
  void print(const std::shared_ptr<OpenDocument>& document);
  void printActive() { print(active()); }
  // The PDF print makes, as the file path (made absolute against the working folder), replacing
  // a file there; the file appears complete or not at all.
  void exportPdf(const std::shared_ptr<OpenDocument>& document, const std::u16string& path);
  void quit();

  // Saves every open document that has a file and is not read-only; refuses before saving any
  // when one of them is read-only.
  void saveAll();
  // A copy of the active document as path, in the format its extension names.
  void saveActiveAs(const std::u16string& path);

  // The page (from 1) as the office draws it now, as a PNG.
  std::vector<std::uint8_t> pagePicture(const std::shared_ptr<OpenDocument>& document, std::int32_t page);

  // Fails once Word has quit.
  void requireRunning() const;
  const css::uno::Reference<css::uno::XComponentContext>& context() const { return office_->context(); }

  // Runs once Word has quit and its office has ended.
  std::function<void()> whenQuit;

  bool visible = true;
  std::int32_t automationSecurity = 1;  // kept for reading back; macros never run regardless
  std::int32_t displayAlerts = -1;      // Word's wdAlertsAll; the office never shows a dialog
  bool normalTemplateSaved = true;

 private:
  std::optional<std::vector<docx::TableLayout>> readWordTables(
      const css::uno::Reference<css::lang::XComponent>& component, const rtl::OUString& url);
  // Closes the office's document unsaved and marks it closed for whoever still holds it.
  static void forget(OpenDocument& document);
  std::shared_ptr<OpenDocument> adopt(const css::uno::Reference<css::lang::XComponent>& component,
                                      std::u16string name);
  // The document as one PDF at pdf, in the run's private folder.
  void storePdf(const OpenDocument& document, const std::filesystem::path& pdf);

  // Before a page past the office's bound of pages (OfficeLimits::pages) the open documents move
  // to a fresh office: a run that ends at the bound moves nowhere.
  void moveToFreshOffice();
  void moveWhenDue() {
    if (pagesByThisOffice_ >= office_->limits().pages) moveToFreshOffice();
  }

  std::unique_ptr<OfficeProcess> office_;
  int pagesByThisOffice_ = 0;
  std::unique_ptr<Printer> printer_;
  std::vector<std::shared_ptr<OpenDocument>> documents_;
  int untitled_ = 0;
  bool quit_ = false;
};

}  // namespace wordserver
