#include "model/WordSession.h"

#include <sys/statvfs.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <utility>

#include <osl/process.h>
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/document/MacroExecMode.hpp>
#include <com/sun/star/document/UpdateDocMode.hpp>
#include <com/sun/star/frame/XComponentLoader.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/io/IOException.hpp>
#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/lang/IllegalArgumentException.hpp>
#include <com/sun/star/task/XInteractionHandler.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <osl/file.hxx>
#include <rtl/ref.hxx>

#include "automation/ScopeExit.h"
#include "automation/Utf.h"
#include "docx/EncryptedPackage.h"
#include "docx/WordTables.h"
#include "files/FileErrorText.h"
#include "model/FileUrl.h"
#include "model/ModelObject.h"
#include "office/DocumentLoad.h"
#include "office/LoadInteraction.h"
#include "office/PackagePart.h"
#include "office/UnoProperties.h"
#include "office/UnoText.h"

namespace wordserver {

using css::beans::PropertyValue;
using css::uno::Any;
using css::uno::Reference;
using css::uno::Sequence;
using css::uno::UNO_QUERY;

namespace {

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

std::u16string temporaryFolderText(const std::filesystem::path& folder) {
  return u"临时文件夹“" + automation::fromUtf8(folder.string()) + u"”";
}

// Too little room left for the office's work: a page, a copy of the document.
bool lowOnSpace(const std::filesystem::path& folder) {
  struct statvfs space {};
  return statvfs(folder.c_str(), &space) == 0 &&
         static_cast<unsigned long long>(space.f_bavail) * space.f_frsize < 16ULL * 1024 * 1024;
}

// Why the page could not be written into the folder, as far as the system can tell.
std::u16string exportFailure(const std::filesystem::path& folder) {
  const std::u16string where = temporaryFolderText(folder);
  if (lowOnSpace(folder)) return u"无法生成打印页面：" + where + u"空间不足，请腾出磁盘空间后再试";
  if (access(folder.c_str(), W_OK) != 0) {
    return u"无法生成打印页面：" + where + u"无法写入：" + files::fileErrorText(errno);
  }
  return u"无法生成打印页面：办公软件无法把文档写入" + where;
}

AutomationError passwordProtected() {
  return AutomationError::serverException(u"文档受密码保护，请先在 Word 中取消它的密码再试",
                                          status::word::kWrongPassword);
}

bool encrypted(const rtl::OUString& url) {
  rtl::OUString path;
  if (osl::FileBase::getSystemPathFromFileURL(url, path) != osl::FileBase::E_None) return false;
  std::ifstream file(std::filesystem::path(path.toUtf8().getStr()), std::ios::binary);
  return file && docx::isEncryptedPackage(file);
}

void requireOpen(const OpenDocument& document) {
  if (document.closed) throw AutomationError::serverException(u"文档已关闭", status::word::kNoDocument);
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

std::shared_ptr<OpenDocument> WordSession::open(const std::u16string& path) {
  // The caller names the file in its own message; these texts say only what is wrong with it.
  const rtl::OUString url = absoluteFileUrl(path);
  osl::DirectoryItem item;
  if (url.isEmpty() || osl::DirectoryItem::get(url, item) != osl::FileBase::E_None) {
    throw AutomationError::serverException(u"文件不存在", status::word::kFileNotFound);
  }
  osl::FileStatus status(osl_FileStatus_Mask_Type);
  if (item.getFileStatus(status) != osl::FileBase::E_None || status.getFileType() == osl::FileStatus::Directory) {
    throw AutomationError::serverException(u"这是文件夹，不是文档", status::word::kCannotOpen);
  }
  // The office says only that it cannot load what it cannot read; the system says why.
  {
    osl::File probe(url);
    const auto opened = probe.open(osl_File_OpenFlag_Read);
    if (opened == osl::FileBase::E_ACCES || opened == osl::FileBase::E_PERM) {
      throw AutomationError::serverException(u"没有读取这个文件的权限", status::word::kCannotOpen);
    }
    if (opened != osl::FileBase::E_None) {
      throw AutomationError::serverException(u"无法读取这个文件", status::word::kCannotOpen);
    }
  }
  // The office asks for a password only for the kinds of encryption it can read; for any other
  // it says no more than that it cannot load the file.
  if (encrypted(url)) throw passwordProtected();

  const auto name = std::filesystem::path(path).filename().u16string();
  const rtl::Reference<LoadInteraction> interaction = new LoadInteraction;
  bool loading = false;
  try {
    return call([&] {
      loading = true;
      Reference<css::lang::XComponent> component;
      try {
        component = loadDocument(office_->context(), office_->desktop(), url,
                                 Reference<css::task::XInteractionHandler>(interaction.get()));
      } catch (const css::lang::IllegalArgumentException&) {
      } catch (const css::io::IOException&) {
      }
      if (!component.is() || importedAsPlainText(component, name)) {
        if (component.is()) closeQuietly(component);
        if (interaction->passwordRequested()) throw passwordProtected();
        if (lowOnSpace(office_->folder().temporary())) {
          throw AutomationError::serverException(
              u"办公软件的" + temporaryFolderText(office_->folder().temporary()) + u"空间不足，请腾出磁盘空间后再试",
              status::word::kCannotOpen);
        }
        throw AutomationError::serverException(u"不是可以打开的文档", status::word::kCannotOpen);
      }
      auto document = adopt(component, name);
      document->location = url;
      document->wordTables = readWordTables(component, url);
      return document;
    });
  } catch (const AutomationError&) {
    // A document the office cannot take can bring the whole office down while it loads.
    if (loading && !office_->running() && !office_->killedAsHung()) {
      throw AutomationError::serverException(
          u"办公软件在打开这个文档时意外退出：文档可能已损坏，或含有办公软件无法载入的内容。"
          u"可以在 Word 中打开它，另存为 .docx 后再试",
          status::kDisconnected);
    }
    throw;
  }
}

// Only Word's XML formats carry the layout; the file is read again through the office's own
// package reader. A layout that cannot be read is no reason to refuse the document.
std::optional<std::vector<docx::TableLayout>> WordSession::readWordTables(
    const Reference<css::lang::XComponent>& component, const rtl::OUString& url) {
  Reference<css::frame::XModel> model(component, UNO_QUERY);
  if (!model.is()) return std::nullopt;
  rtl::OUString filter;
  for (const auto& argument : model->getArgs()) {
    if (argument.Name == "FilterName") argument.Value >>= filter;
  }
  if (!filter.startsWith("MS Word 2007 XML") && !filter.startsWith("Office Open XML Text")) return std::nullopt;
  try {
    // Both parts go to their readers a piece at a time: a hostile one of any size is refused or
    // read without being held whole.
    docx::MainPartReader relationships;
    const auto toRelationships = [&](std::string_view piece) { relationships.feed(piece); };
    if (!readPackagePart(office_->context(), url, "_rels/.rels", toRelationships)) return std::nullopt;
    const auto part = relationships.finish();
    if (part.empty()) return std::nullopt;
    docx::BodyTableReader tables;
    const auto toTables = [&](std::string_view piece) { tables.feed(piece); };
    if (!readPackagePart(office_->context(), url, rtl::OUString::fromUtf8(part.c_str()), toTables)) return std::nullopt;
    return tables.finish();
  } catch (const std::runtime_error&) {
    return std::nullopt;
  } catch (const css::lang::DisposedException&) {
    throw;  // the office is gone: that is the news
  } catch (const css::uno::Exception&) {
    return std::nullopt;
  }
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
  // Exported into the run's private folder, and gone again once the printer has it.
  const auto pdf = office_->folder().pages() / "page.pdf";
  const auto removePage = automation::scopeExit([&pdf] {
    std::error_code ignored;
    std::filesystem::remove(pdf, ignored);
  });
  call([&] {
    rtl::OUString url;
    osl::FileBase::getFileURLFromSystemPath(rtl::OUString::fromUtf8(pdf.string().c_str()), url);
    Reference<css::frame::XStorable> storable(document->document, css::uno::UNO_QUERY_THROW);
    try {
      storable->storeToURL(url, properties({property("FilterName", Any(rtl::OUString("writer_pdf_Export")))}));
    } catch (const css::io::IOException&) {
      // The office's own text here is an internal error code, no use to anyone.
      throw AutomationError::serverException(exportFailure(pdf.parent_path()));
    }
  });
  printer_->print(pdf, document->name);
  if (++pagesByThisOffice_ >= kPagesPerOffice) moveToFreshOffice();
}

// Each document goes across as a private copy in the office's own format, which keeps what was
// written into it; the old office then ends, and its memory with it. The selection starts
// again at the top of each document. When the fresh office cannot be had, the old one stays.
void WordSession::moveToFreshOffice() {
  pagesByThisOffice_ = 0;
  std::unique_ptr<OfficeProcess> fresh;
  std::vector<std::pair<std::shared_ptr<OpenDocument>, Reference<css::text::XTextDocument>>> carried;
  try {
    fresh = std::make_unique<OfficeProcess>();
    int n = 0;
    for (const auto& document : documents_) {
      if (document->closed) continue;
      const auto copy = fresh->folder().pages() / ("carried-" + std::to_string(++n) + ".odt");
      rtl::OUString url;
      osl::FileBase::getFileURLFromSystemPath(rtl::OUString::fromUtf8(copy.string().c_str()), url);
      const bool readOnly = call([&] {
        Reference<css::frame::XStorable> storable(document->document, css::uno::UNO_QUERY_THROW);
        storable->storeToURL(url, properties({property("FilterName", Any(rtl::OUString("writer8")))}));
        return storable->isReadonly();
      });
      const auto moved = fresh->call([&] {
        Reference<css::frame::XComponentLoader> loader(fresh->desktop(), css::uno::UNO_QUERY_THROW);
        return Reference<css::text::XTextDocument>(
            loader->loadComponentFromURL(
                url, "_blank", 0,
                properties({property("Hidden", Any(true)), property("ReadOnly", Any(readOnly)),
                            property("MacroExecutionMode", Any(css::document::MacroExecMode::NEVER_EXECUTE)),
                            property("UpdateDocMode", Any(css::document::UpdateDocMode::NO_UPDATE))})),
            css::uno::UNO_QUERY_THROW);
      });
      carried.emplace_back(document, moved);
    }
  } catch (const AutomationError&) {
    // The documents stay where they are; the copies go with the fresh office.
    for (auto& [document, moved] : carried) closeQuietly(moved);
    carried.clear();
    if (fresh) fresh->shutdown();
    if (!office_->running()) throw;  // the old office is gone too: that is the news
    return;
  }
  std::vector<Reference<css::text::XTextDocument>> left;
  for (auto& [document, moved] : carried) {
    left.push_back(std::exchange(document->document, moved));
    document->allTables.clear();
    document->allTablesCounted = -1;
    document->tablesInOrder.clear();
  }
  office_.swap(fresh);
  // Closed first, so that the old office ends at once; it ends anyway when that fails.
  try {
    fresh->call([&] {
      for (const auto& document : left) closeQuietly(document);
    });
  } catch (const AutomationError&) {
  }
  fresh->shutdown();
}

void WordSession::quit() {
  if (quit_) return;
  // The office ends however the documents' closing ends.
  const auto end = automation::scopeExit([this] {
    quit_ = true;
    office_->shutdown();
    if (whenQuit) whenQuit();
  });
  closeAll();
}

}  // namespace wordserver
