#include "model/WordSession.h"

#include <filesystem>

#include <osl/process.h>
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/document/MacroExecMode.hpp>
#include <com/sun/star/document/UpdateDocMode.hpp>
#include <com/sun/star/frame/XComponentLoader.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/io/IOException.hpp>
#include <com/sun/star/lang/IllegalArgumentException.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <osl/file.hxx>

#include "automation/ScopeExit.h"
#include "files/TempFolder.h"
#include "model/ModelObject.h"
#include "office/UnoText.h"

namespace wordserver {

using css::beans::PropertyValue;
using css::uno::Any;
using css::uno::Reference;
using css::uno::Sequence;
using css::uno::UNO_QUERY;

namespace {

PropertyValue property(const char* name, const Any& value) {
  PropertyValue p;
  p.Name = rtl::OUString::createFromAscii(name);
  p.Value = value;
  return p;
}

Sequence<PropertyValue> properties(std::initializer_list<PropertyValue> list) {
  Sequence<PropertyValue> sequence(static_cast<sal_Int32>(list.size()));
  sal_Int32 i = 0;
  for (const auto& p : list) sequence.getArray()[i++] = p;
  return sequence;
}

// The path as typed, as an absolute file URL, by the office's own rules.
rtl::OUString absoluteFileUrl(const std::u16string& path) {
  rtl::OUString url;
  if (osl::FileBase::getFileURLFromSystemPath(toOU(path), url) != osl::FileBase::E_None) return {};
  rtl::OUString workingFolder;
  osl_getProcessWorkingDir(&workingFolder.pData);
  rtl::OUString absolute;
  if (osl::FileBase::getAbsoluteFileURL(workingFolder, url, absolute) != osl::FileBase::E_None) return {};
  return absolute;
}

void closeQuietly(const Reference<css::text::XTextDocument>& document) {
  try {
    Reference<css::util::XCloseable> closeable(document, UNO_QUERY);
    if (closeable.is()) {
      closeable->close(true);
      return;
    }
  } catch (const css::uno::Exception&) {
  }
  try {
    Reference<css::lang::XComponent> component(document, UNO_QUERY);
    if (component.is()) component->dispose();
  } catch (const css::uno::Exception&) {
  }
}

// The office reads any bytes it cannot place as plain text; a .docx full of junk is no template.
bool importedAsPlainText(const Reference<css::lang::XComponent>& component, const std::u16string& name) {
  const auto extension = std::filesystem::path(name).extension().u16string();
  if (extension == u".txt" || extension == u".TXT") return false;
  Reference<css::frame::XModel> model(component, UNO_QUERY);
  if (!model.is()) return false;
  for (const auto& argument : model->getArgs()) {
    rtl::OUString filter;
    if (argument.Name == "FilterName" && (argument.Value >>= filter)) return filter.startsWith("Text");
  }
  return false;
}

void requireOpen(const OpenDocument& document) {
  if (document.closed) throw AutomationError::serverException(u"文档已关闭", status::word::kNoDocument);
}

}  // namespace

WordSession::WordSession() : office_(std::make_unique<OfficeProcess>()), printer_(currentPrinter()) {}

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

std::shared_ptr<OpenDocument> WordSession::open(const std::u16string& path) {
  const rtl::OUString url = absoluteFileUrl(path);
  osl::DirectoryItem item;
  if (url.isEmpty() || osl::DirectoryItem::get(url, item) != osl::FileBase::E_None) {
    throw AutomationError::serverException(u"找不到文件“" + path + u"”", status::word::kFileNotFound);
  }
  osl::FileStatus status(osl_FileStatus_Mask_Type);
  if (item.getFileStatus(status) != osl::FileBase::E_None || status.getFileType() == osl::FileStatus::Directory) {
    throw AutomationError::serverException(u"“" + path + u"”不是文档", status::word::kCannotOpen);
  }

  const auto name = std::filesystem::path(path).filename().u16string();
  return call([&] {
    Reference<css::frame::XComponentLoader> loader(office_->desktop(), css::uno::UNO_QUERY_THROW);
    Reference<css::lang::XComponent> component;
    try {
      // Read-only: no lock file beside the template, and nothing can be saved over it.
      component = loader->loadComponentFromURL(
          url, "_blank", 0,
          properties({property("Hidden", Any(true)), property("ReadOnly", Any(true)),
                      property("MacroExecutionMode", Any(css::document::MacroExecMode::NEVER_EXECUTE)),
                      property("UpdateDocMode", Any(css::document::UpdateDocMode::NO_UPDATE))}));
    } catch (const css::lang::IllegalArgumentException&) {
    } catch (const css::io::IOException&) {
    }
    if (!component.is() || importedAsPlainText(component, name)) {
      if (component.is()) closeQuietly(Reference<css::text::XTextDocument>(component, UNO_QUERY));
      throw AutomationError::serverException(u"无法打开“" + path + u"”：不是可以打开的文档", status::word::kCannotOpen);
    }
    return adopt(component, name);
  });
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
    Reference<css::util::XCloseable> closeable(component, UNO_QUERY);
    if (closeable.is()) closeable->close(true);
    throw AutomationError::serverException(u"“" + name + u"”不是文字处理文档", status::word::kCannotOpen);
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
}

std::int32_t WordSession::openCount() const {
  requireRunning();
  return static_cast<std::int32_t>(documents_.size());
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
  files::TempFolder folder("batchprint-print");
  const auto pdf = folder.path() / "page.pdf";
  call([&] {
    rtl::OUString url;
    osl::FileBase::getFileURLFromSystemPath(rtl::OUString::fromUtf8(pdf.string().c_str()), url);
    Reference<css::frame::XStorable> storable(document->document, css::uno::UNO_QUERY_THROW);
    storable->storeToURL(url, properties({property("FilterName", Any(rtl::OUString("writer_pdf_Export")))}));
  });
  printer_->print(pdf, document->name);
}

void WordSession::quit() {
  if (quit_) return;
  // The office ends however the documents' closing ends.
  const auto end = automation::scopeExit([this] {
    quit_ = true;
    office_->shutdown();
  });
  closeAll();
}

}  // namespace wordserver
