// Document and its Tables collection.

#include <array>
#include <optional>
#include <vector>

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextContent.hpp>
#include <com/sun/star/text/XTextTablesSupplier.hpp>

#include "wordauto/WordConstants.h"
#include "wordserver/model/FileUrl.h"
#include "wordserver/model/ModelObject.h"
#include "wordserver/model/Objects.h"
#include "wordserver/model/TableOrder.h"
#include "wordserver/office/UnoText.h"

namespace wordserver {

using css::uno::Reference;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;

namespace {

// Word counts the tables of the main text in document order; the office's own index is the
// order of creation, so walk the body instead. Each step of the walk is a round trip to the
// office, so the result is kept until the office's count of all its tables changes, which costs
// one call to check.
const std::vector<Reference<css::text::XTextTable>>& tablesInOrder(OpenDocument& document) {
  const auto& text = requireOpen(document);
  if (!document.allTables.is()) {
    Reference<css::text::XTextTablesSupplier> supplier(text, UNO_QUERY_THROW);
    document.allTables.set(supplier->getTextTables(), UNO_QUERY_THROW);
  }
  const sal_Int32 count = document.allTables->getCount();
  if (count == document.allTablesCounted) return document.tablesInOrder;

  document.allTablesCounted = -1;
  document.tablesInOrder = tablesOfMainText(text);
  document.allTablesCounted = count;
  return document.tablesInOrder;
}

class Tables : public ModelObject {
 public:
  Tables(std::shared_ptr<WordSession> session, std::shared_ptr<OpenDocument> document)
      : session_(std::move(session)), document_(std::move(document)) {}

 protected:
  Variant invoke(Request request, const std::u16string& member, const Arguments& args) override {
    static constexpr std::array members = {
        entry(u"count", kGetOrCall, &Tables::count),
        entry(u"add", kCallOnly, &Tables::add),
        entry(u"item", kReadingCall, &Tables::item),
    };
    return answer(*this, members, request, member, args);
  }

 private:
  Variant count(Request, const Arguments&) {
    return Variant(static_cast<std::int32_t>(session_->call([&] { return tablesInOrder(*document_).size(); })));
  }

  Variant item(Request, const Arguments& args) {
    const std::int32_t index = ArgumentReader(args, {u"Index"}).int32(0);
    auto table = session_->call([&] {
      const auto& tables = tablesInOrder(*document_);
      if (index < 1 || index > static_cast<std::int32_t>(tables.size())) {
        throw AutomationError::serverException(u"文档中没有第 " + toU16(std::to_string(index)) + u" 个表格（共有 " +
                                                   toU16(std::to_string(tables.size())) + u" 个）",
                                               status::word::kNoSuchMember);
      }
      return tables[static_cast<std::size_t>(index - 1)];
    });
    return makeTable(session_, document_, table, wordLayout(index));
  }

  // A new table of rows by columns at the range, which Word's callers get from this document.
  Variant add(Request, const Arguments& args) {
    const ArgumentReader reader(args, {u"Range", u"NumRows", u"NumColumns"});
    const Variant* where = reader.find(0);
    const Reference<css::text::XTextRange> range = where ? textRangeOf(*where) : nullptr;
    if (!range.is()) throw AutomationError::serverException(u"表格的位置不是这个文档的区域", status::kTypeMismatch);
    const std::int32_t rows = reader.int32(1);
    const std::int32_t columns = reader.int32(2);
    if (rows < 1 || rows > 32767 || columns < 1 || columns > 63) {
      throw AutomationError::serverException(u"表格的行数或列数超出范围（行 1–32767，列 1–63）",
                                             status::word::kOutOfRange);
    }
    const auto table = session_->call([&] {
      requireOpen(*document_);
      const Reference<css::lang::XMultiServiceFactory> factory(document_->document, UNO_QUERY_THROW);
      const Reference<css::text::XTextTable> created(factory->createInstance("com.sun.star.text.TextTable"),
                                                     UNO_QUERY_THROW);
      created->initialize(rows, columns);
      range->getText()->insertTextContent(range, Reference<css::text::XTextContent>(created, UNO_QUERY_THROW), false);
      return created;
    });
    return makeTable(session_, document_, table);
  }

  // The table's layout as the .docx lays it out, where there is one.
  std::optional<docx::TableLayout> wordLayout(std::int32_t index) const {
    const auto& layouts = document_->wordTables;
    if (!layouts || index > static_cast<std::int32_t>(layouts->size())) return std::nullopt;
    return (*layouts)[static_cast<std::size_t>(index - 1)];
  }

  std::shared_ptr<WordSession> session_;
  std::shared_ptr<OpenDocument> document_;
};

class Document : public ModelObject {
 public:
  Document(std::shared_ptr<WordSession> session, std::shared_ptr<OpenDocument> document)
      : session_(std::move(session)), document_(std::move(document)) {}

 protected:
  Variant invoke(Request request, const std::u16string& member, const Arguments& args) override {
    static constexpr std::array members = {
        entry(u"content", kGetOrCall, &Document::content),
        entry(u"range", kGetOrCall, &Document::content),
        entry(u"close", kMethod, &Document::close),
        entry(u"printout", kMethod, &Document::printOut),
        entry(u"exportasfixedformat", kCallOnly, &Document::exportAsFixedFormat),
        entry(u"tables", kGetOrCall, &Document::tables),
        entry(u"storyranges", kGetOrCall, &Document::storyRanges),
        entry(u"sections", kGetOrCall, &Document::sections),
        entry(u"name", kGetOrCall, &Document::name),
        entry(u"fullname", kGetOrCall, &Document::fullName),
        entry(u"trackrevisions", kAnyRequest, &Document::trackRevisions),
        entry(u"pagesetup", kGetOrCall, &Document::pageSetup),
        entry(u"activewindow", kGetOrCall, &Document::activeWindow),
    };
    return answer(*this, members, request, member, args);
  }

 private:
  // Range(Start, End) would give a part; only the whole is answered.
  Variant content(Request, const Arguments&) {
    requireOpen(*document_);
    return makeStoryRange(session_, document_);
  }

  // SaveChanges is not honoured: templates stay as they are on disk.
  Variant close(Request, const Arguments&) {
    session_->close(document_);
    return {};
  }

  // Background makes no difference here: the page is finished before the call returns.
  Variant printOut(Request, const Arguments&) {
    session_->print(document_);
    return {};
  }

  // The whole document as the PDF PrintOut prints. What the office cannot do is refused; the
  // other arguments (optimising, properties, bookmarks, tags, PDF/A) make no difference to it.
  Variant exportAsFixedFormat(Request, const Arguments& args) {
    const ArgumentReader reader(
        args, {u"OutputFileName", u"ExportFormat", u"OpenAfterExport", u"OptimizeFor", u"Range", u"From", u"To",
               u"Item", u"IncludeDocProps", u"KeepIRM", u"CreateBookmarks", u"DocStructureTags", u"BitmapMissingFonts",
               u"UseISO19005_1", u"FixedFormatExtClassPtr"});
    const std::u16string path = reader.string(0);
    const std::int32_t format = reader.int32(1);
    if (format == word::wdExportFormatXPS) {
      throw AutomationError::serverException(u"无法导出为 XPS 文件：只能导出为 PDF", status::word::kCommandFailed);
    }
    if (format != word::wdExportFormatPDF) {
      throw AutomationError::serverException(u"导出格式只能是 PDF（17）或 XPS（18）", status::word::kOutOfRange);
    }
    if (reader.boolean(2, false)) {
      throw AutomationError::serverException(u"无法在导出后打开文件：这里没有可以显示它的程序",
                                             status::word::kCommandFailed);
    }
    if (reader.int32(4, word::wdExportAllDocument) != word::wdExportAllDocument) {
      throw AutomationError::serverException(u"只能导出整个文档", status::word::kCommandFailed);
    }
    session_->exportPdf(document_, path);
    return {};
  }

  Variant tables(Request, const Arguments&) {
    requireOpen(*document_);
    return makeTables(session_, document_);
  }

  Variant storyRanges(Request request, const Arguments& args) {
    requireOpen(*document_);
    const Variant stories = makeStoryRanges(session_, document_);
    // StoryRanges(n) is the collection's default member, Item.
    if (request == Request::Call && !args.positional.empty()) return stories.call(u"Item", args);
    return stories;
  }

  Variant sections(Request request, const Arguments& args) {
    requireOpen(*document_);
    const Variant sections = makeSections(session_, document_);
    if (request == Request::Call && !args.positional.empty()) return sections.call(u"Item", args);
    return sections;
  }

  Variant name(Request, const Arguments&) { return Variant(document_->name); }

  Variant pageSetup(Request, const Arguments&) {
    requireOpen(*document_);
    return makePageSetup(session_, document_);
  }

  // The hidden view the document was given stands for Word's window.
  Variant activeWindow(Request, const Arguments&) {
    requireOpen(*document_);
    return makeWindow(session_, document_);
  }

  Variant fullName(Request, const Arguments&) {
    session_->requireRunning();
    requireOpen(*document_);
    // A new document has no file; Word gives its name alone.
    if (document_->location.isEmpty()) return Variant(document_->name);
    return Variant(systemPathOf(document_->location));
  }

  // The office's change recording, which the load switched off.
  Variant trackRevisions(Request request, const Arguments& args) {
    const std::optional<bool> recording =
        request == Request::Put ? std::optional(args.positional.at(0).asBool()) : std::nullopt;
    return session_->call([&] {
      const Reference<css::beans::XPropertySet> settings(requireOpen(*document_), UNO_QUERY_THROW);
      if (recording) {
        settings->setPropertyValue("RecordChanges", css::uno::Any(*recording));
        return Variant();
      }
      bool on = false;
      settings->getPropertyValue("RecordChanges") >>= on;
      return Variant::boolean(on);
    });
  }

  std::shared_ptr<WordSession> session_;
  std::shared_ptr<OpenDocument> document_;
};

}  // namespace

Variant makeDocument(std::shared_ptr<WordSession> session, std::shared_ptr<OpenDocument> document) {
  return Variant(std::make_shared<Document>(std::move(session), std::move(document)));
}

Variant makeTables(std::shared_ptr<WordSession> session, std::shared_ptr<OpenDocument> document) {
  return Variant(std::make_shared<Tables>(std::move(session), std::move(document)));
}

}  // namespace wordserver
