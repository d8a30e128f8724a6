// Documents "Open": a template checked as a file first, where the system can say what is wrong
// with it, then loaded by the office, with its tables as its own XML lays them out.

#include <filesystem>
#include <fstream>

#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/io/IOException.hpp>
#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/lang/IllegalArgumentException.hpp>
#include <com/sun/star/task/XInteractionHandler.hpp>
#include <osl/file.hxx>
#include <rtl/ref.hxx>

#include "wordserver/docx/EncryptedPackage.h"
#include "wordserver/docx/WordTables.h"
#include "wordserver/model/FileUrl.h"
#include "wordserver/model/FolderSpace.h"
#include "wordserver/model/ModelObject.h"
#include "wordserver/model/WordSession.h"
#include "wordserver/office/DocumentLoad.h"
#include "wordserver/office/LoadInteraction.h"
#include "wordserver/office/PackagePart.h"

namespace wordserver {

using css::uno::Reference;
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

}  // namespace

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

}  // namespace wordserver
