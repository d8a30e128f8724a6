#pragma once
// The objects of Word's model that the server answers for, each made here and known to the
// caller only as an automation value.

#include <functional>
#include <memory>
#include <optional>

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextTable.hpp>

#include "wordauto/automation/Variant.h"
#include "wordserver/model/SearchedRange.h"
#include "wordserver/model/Stories.h"
#include "wordserver/model/TableCells.h"
#include "wordserver/model/WordSession.h"

namespace wordserver {

automation::Variant makeApplication(std::shared_ptr<WordSession> session);
automation::Variant makeDocuments(std::shared_ptr<WordSession> session);
automation::Variant makeDocument(std::shared_ptr<WordSession> session, std::shared_ptr<OpenDocument> document);
automation::Variant makeTables(std::shared_ptr<WordSession> session, std::shared_ptr<OpenDocument> document);
// layout: the table as a .docx's own XML lays it out, when the document has one.
automation::Variant makeTable(std::shared_ptr<WordSession> session, std::shared_ptr<OpenDocument> document,
                              css::uno::Reference<css::text::XTextTable> table,
                              std::optional<docx::TableLayout> layout = std::nullopt);
automation::Variant makeCell(std::shared_ptr<WordSession> session, std::shared_ptr<const NumberedTable> table,
                             WordCell cell);
automation::Variant makeCells(std::shared_ptr<WordSession> session, std::shared_ptr<const NumberedTable> table,
                              std::vector<WordCell> cells);

// The table a range lies in, for its Cells: its whole range, or the range of one of its cells.
struct RangeInTable {
  std::shared_ptr<const NumberedTable> table;
  std::optional<WordCell> cell;  // none: the whole table
};
automation::Variant makeRange(std::shared_ptr<WordSession> session, css::uno::Reference<css::text::XTextRange> range,
                              std::optional<RangeInTable> inTable = std::nullopt);
// A range of the document's text that no story hands out: a picture's own character.
automation::Variant makeDocumentRange(std::shared_ptr<WordSession> session, std::shared_ptr<OpenDocument> document,
                                      css::uno::Reference<css::text::XTextRange> range);
// The whole main text of the document, as Document "Content" and "Range" give it.
automation::Variant makeStoryRange(std::shared_ptr<WordSession> session, std::shared_ptr<OpenDocument> document);
// The whole of one of the document's stories.
automation::Variant makeStoryRange(std::shared_ptr<WordSession> session, std::shared_ptr<OpenDocument> document,
                                   Story story);
// The office's text range behind a range handed out here; empty for any other value.
css::uno::Reference<css::text::XTextRange> textRangeOf(const automation::Variant& range);
// The document that range lies in; none for any other value, or when it is not known.
std::shared_ptr<OpenDocument> documentOfRange(const automation::Variant& range);

automation::Variant makeSelection(std::shared_ptr<WordSession> session, std::shared_ptr<OpenDocument> document);
automation::Variant makeFont(std::shared_ptr<WordSession> session, std::shared_ptr<OpenDocument> document);
// A range's font, read from the range as it stands at each request.
automation::Variant makeRangeFont(std::shared_ptr<WordSession> session,
                                  std::function<css::uno::Reference<css::text::XTextRange>()> range);
// A range's paragraph format, applied to each of its paragraphs and read from the first.
automation::Variant makeRangeParagraphFormat(std::shared_ptr<WordSession> session,
                                             std::function<css::uno::Reference<css::text::XTextRange>()> range);
automation::Variant makeParagraphFormat(std::shared_ptr<WordSession> session, std::shared_ptr<OpenDocument> document);
automation::Variant makeParagraphs(std::shared_ptr<WordSession> session, std::shared_ptr<OpenDocument> document);
automation::Variant makePageSetup(std::shared_ptr<WordSession> session, std::shared_ptr<OpenDocument> document);
automation::Variant makeWindow(std::shared_ptr<WordSession> session, std::shared_ptr<OpenDocument> document);
automation::Variant makePages(std::shared_ptr<WordSession> session, std::shared_ptr<OpenDocument> document);
// The selection's pictures, and a range's, read from the range as it stands at each request.
automation::Variant makeInlineShapes(std::shared_ptr<WordSession> session, std::shared_ptr<OpenDocument> document);
automation::Variant makeRangeInlineShapes(std::shared_ptr<WordSession> session, std::shared_ptr<OpenDocument> document,
                                          std::function<css::uno::Reference<css::text::XTextRange>()> range);
// One picture in the text as a character.
automation::Variant makeInlineShape(std::shared_ptr<WordSession> session, std::shared_ptr<OpenDocument> document,
                                    css::uno::Reference<css::beans::XPropertySet> picture);
automation::Variant makeFind(std::shared_ptr<WordSession> session, std::shared_ptr<OpenDocument> document,
                             std::shared_ptr<SearchedRange> range);

automation::Variant makeStoryRanges(std::shared_ptr<WordSession> session, std::shared_ptr<OpenDocument> document);
automation::Variant makeSections(std::shared_ptr<WordSession> session, std::shared_ptr<OpenDocument> document);
// The headers (or footers) of the document's section numbered from 0.
automation::Variant makeHeadersFooters(std::shared_ptr<WordSession> session, std::shared_ptr<OpenDocument> document,
                                       std::size_t section, bool footers);
// Text boxes as the shapes of a range, by their texts.
automation::Variant makeShapeRange(std::shared_ptr<WordSession> session, std::shared_ptr<OpenDocument> document,
                                   std::vector<css::uno::Reference<css::text::XText>> boxes);

}  // namespace wordserver
