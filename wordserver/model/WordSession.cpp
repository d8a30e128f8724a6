#include "wordserver/model/WordSession.h"

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <utility>

#include <com/sun/star/frame/XComponentLoader.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/io/IOException.hpp>
#include <osl/file.hxx>

#include "base/ScopeExit.h"
#include "files/FileErrorText.h"
#include "wordauto/automation/JobTitle.h"
#include "wordserver/model/FolderSpace.h"
#include "wordserver/model/ModelObject.h"
#include "wordserver/office/DocumentLoad.h"
#include "wordserver/office/UnoProperties.h"
#include "wordserver/office/UnoText.h"

namespace wordserver {

using css::uno::Any;
using css::uno::Reference;
using css::uno::UNO_QUERY;

namespace {

// Why the page could not be written into the folder, as far as the system can tell.
std::u16string exportFailure(const std::filesystem::path& folder) {
  const std::u16string where = temporaryFolderText(folder);
  if (lowOnSpace(folder)) return u"无法生成打印页面：" + where + u"空间不足，请腾出磁盘空间后再试";
  if (access(folder.c_str(), W_OK) != 0) {
    return u"无法生成打印页面：" + where + u"无法写入：" + files::fileErrorText(errno);
  }
  return u"无法生成打印页面：办公软件无法把文档写入" + where;
}

}  // namespace

WordSession::WordSession(std::unique_ptr<OfficeProcess> office)
    : office_(office ? std::move(office) : std::make_unique<OfficeProcess>()), printer_(currentPrinter()) {}

WordSession::~WordSession() {
  try {
    if (!quit_) quit();
  } catch (...) {
    // The office is ended below whatever happened to the documents.
  }
}

void WordSession::requireRunning() const {
  if (quit_) throw AutomationError::serverException(u"Word 已退出", status::kDisconnected);
}

std::shared_ptr<OpenDocument> WordSession::add() {
  return call([&] {
    Reference<css::frame::XComponentLoader> loader(office_->desktop(), css::uno::UNO_QUERY_THROW);
    const auto component = loader->loadComponentFromURL("private:factory/swriter", "_blank", 0,
                                                        properties({property("Hidden", Any(true))}));
    return adopt(component, u"文档" + toU16(std::to_string(++untitled_)));
  });
}

std::shared_ptr<OpenDocument> WordSession::adopt(const Reference<css::lang::XComponent>& component,
                                                 std::u16string name) {
  Reference<css::text::XTextDocument> text(component, UNO_QUERY);
  if (!text.is()) {
    closeQuietly(component);
    throw AutomationError::serverException(u"不是文字处理文档", status::word::kCannotOpen);
  }
  auto document = std::make_shared<OpenDocument>();
  document->document = text;
  document->name = std::move(name);
  documents_.push_back(document);
  return document;
}

void WordSession::close(const std::shared_ptr<OpenDocument>& document) {
  requireRunning();
  requireOpen(*document);
  call([&] { forget(*document); });
  std::erase(documents_, document);
}

void WordSession::closeAll() {
  call([&] {
    for (auto& document : documents_) forget(*document);
  });
  documents_.clear();
}

void WordSession::forget(OpenDocument& document) {
  closeQuietly(document.document);
  document.closed = true;
  document.document.clear();
  document.allTables.clear();
  document.tablesInOrder.clear();
  document.measured.reset();
}

std::int32_t WordSession::openCount() const {
  requireRunning();
  return static_cast<std::int32_t>(documents_.size());
}

std::shared_ptr<OpenDocument> WordSession::document(std::int32_t index) const {
  const std::int32_t count = openCount();
  if (index < 1 || index > count) {
    throw AutomationError::serverException(u"没有第 " + toU16(std::to_string(index)) + u" 个打开的文档（共打开了 " +
                                               toU16(std::to_string(count)) + u" 个）",
                                           status::word::kNoSuchMember);
  }
  return documents_[static_cast<std::size_t>(index - 1)];
}

std::shared_ptr<OpenDocument> WordSession::active() const {
  requireRunning();
  for (auto it = documents_.rbegin(); it != documents_.rend(); ++it) {
    if (!(*it)->closed) return *it;
  }
  throw AutomationError::serverException(u"没有打开的文档", status::word::kNoDocument);
}

void WordSession::print(const std::shared_ptr<OpenDocument>& document) {
  requireRunning();
  requireOpen(*document);
  moveWhenDue();
  // Exported into the run's private folder, and gone again once the printer has it.
  const auto pdf = office_->folder().pages() / "page.pdf";
  const auto removePage = base::scopeExit([&pdf] {
    std::error_code ignored;
    std::filesystem::remove(pdf, ignored);
  });
  storePdf(*document, pdf);
  printer_->print(pdf, document->name, automation::currentJobTitle());
}

void WordSession::storePdf(const OpenDocument& document, const std::filesystem::path& pdf) {
  call([&] {
    rtl::OUString url;
    osl::FileBase::getFileURLFromSystemPath(rtl::OUString::fromUtf8(pdf.string().c_str()), url);
    Reference<css::frame::XStorable> storable(document.document, css::uno::UNO_QUERY_THROW);
    try {
      storable->storeToURL(url, properties({property("FilterName", Any(rtl::OUString("writer_pdf_Export")))}));
    } catch (const css::io::IOException&) {
      // The office's own text here is an internal error code, no use to anyone.
      throw AutomationError::serverException(exportFailure(pdf.parent_path()));
    }
  });
  ++pagesByThisOffice_;
}

void WordSession::quit() {
  if (quit_) return;
  // The office ends however the documents' closing ends.
  const auto end = base::scopeExit([this] {
    quit_ = true;
    office_->shutdown();
    if (whenQuit) whenQuit();
  });
  closeAll();
}

}  // namespace wordserver
