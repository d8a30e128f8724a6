// Documents "Save": what has a file of its own and may be written is stored; a template opened
// for printing is read-only and is never written.

#include <algorithm>
#include <filesystem>

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/io/IOException.hpp>
#include <osl/file.hxx>

#include "wordserver/model/FileUrl.h"
#include "wordserver/model/ModelObject.h"
#include "wordserver/model/WordSession.h"
#include "wordserver/office/UnoProperties.h"
#include "wordserver/office/UnoText.h"

namespace wordserver {

using css::uno::Any;
using css::uno::Reference;
using css::uno::UNO_QUERY_THROW;

namespace {

// The office's export filter for the formats a saved copy may take.
const char* filterFor(std::u16string extension) {
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; });
  if (extension == u".docx") return "MS Word 2007 XML";
  if (extension == u".doc") return "MS Word 97";
  if (extension == u".odt") return "writer8";
  if (extension == u".pdf") return "writer_pdf_Export";
  return nullptr;
}

std::filesystem::path systemPath(const rtl::OUString& url) {
  rtl::OUString path;
  osl::FileBase::getSystemPathFromFileURL(url, path);
  return std::filesystem::path(path.toUtf8().getStr());
}

bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code error;
  return std::filesystem::equivalent(a, b, error) || a.lexically_normal() == b.lexically_normal();
}

}  // namespace

void WordSession::saveAll() {
  requireRunning();
  call([&] {
    std::vector<Reference<css::frame::XStorable>> writable;
    for (const auto& document : documents_) {
      if (document->closed) continue;
      const Reference<css::frame::XStorable> storable(document->document, UNO_QUERY_THROW);
      if (document->location.isEmpty()) continue;  // a new document has no file to save to
      if (storable->isReadonly()) {
        throw AutomationError::serverException(inQuotes(document->name) + u"是以只读方式打开的，不能保存",
                                               status::word::kCommandFailed);
      }
      writable.push_back(storable);
    }
    for (const auto& storable : writable) storable->store();
  });
}

void WordSession::saveActiveAs(const std::u16string& path) {
  const auto document = active();
  const rtl::OUString url = absoluteFileUrl(path);
  if (url.isEmpty()) {
    throw AutomationError::serverException(inQuotes(path) + u"不是有效的文件名", status::word::kCommandFailed);
  }
  const char* filter = filterFor(std::filesystem::path(path).extension().u16string());
  if (!filter) {
    throw AutomationError::serverException(
        u"无法保存为" + inQuotes(path) + u"：文件类型只能是 .docx、.doc、.odt 或 .pdf", status::word::kCommandFailed);
  }
  const auto target = systemPath(url);
  call([&] {
    for (const auto& open : documents_) {
      if (open->closed) continue;
      if (!open->location.isEmpty() && sameFile(systemPath(open->location), target)) {
        throw AutomationError::serverException(u"无法保存为" + inQuotes(path) + u"：这个文件正在打开",
                                               status::word::kCommandFailed);
      }
    }
    const Reference<css::frame::XStorable> storable(document->document, UNO_QUERY_THROW);
    try {
      const css::beans::PropertyValue options[] = {property("FilterName", Any(rtl::OUString::createFromAscii(filter))),
                                                   property("Overwrite", Any(true))};
      storable->storeToURL(url, css::uno::Sequence<css::beans::PropertyValue>(options, 2));
    } catch (const css::io::IOException&) {
      throw AutomationError::serverException(u"无法保存文件" + inQuotes(path), status::word::kCommandFailed);
    }
  });
}

}  // namespace wordserver
