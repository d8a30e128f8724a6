#include "wordserver/model/TableOrder.h"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XContentEnumerationAccess.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/lang/XServiceInfo.hpp>
#include <com/sun/star/text/TextContentAnchorType.hpp>
#include <com/sun/star/text/XTextFrame.hpp>
#include <com/sun/star/text/XTextFramesSupplier.hpp>

namespace wordserver {

using css::uno::Reference;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;
using Tables = std::vector<Reference<css::text::XTextTable>>;

namespace {

// What the import made of a positioned table: a frame anchored at a paragraph. Text boxes come
// in as drawing shapes, or as frames anchored at a character, and are left out.
bool holdsPositionedContent(const Reference<css::uno::XInterface>& content) {
  Reference<css::lang::XServiceInfo> info(content, UNO_QUERY);
  if (!info.is() || !info->supportsService("com.sun.star.text.TextFrame")) return false;
  Reference<css::beans::XPropertySet> properties(content, UNO_QUERY_THROW);
  css::text::TextContentAnchorType anchor{};
  properties->getPropertyValue("AnchorType") >>= anchor;
  return anchor == css::text::TextContentAnchorType_AT_PARAGRAPH;
}

void appendTopLevelTables(const Reference<css::text::XText>& text, Tables& tables) {
  Reference<css::container::XEnumerationAccess> access(text, UNO_QUERY_THROW);
  const auto elements = access->createEnumeration();
  while (elements->hasMoreElements()) {
    Reference<css::text::XTextTable> table(elements->nextElement(), UNO_QUERY);
    if (table.is()) tables.push_back(table);
  }
}

// The tables of the positioned frames anchored at this paragraph.
void appendFrameTables(const Reference<css::uno::XInterface>& paragraph, Tables& tables,
                       bool (*accept)(const Reference<css::uno::XInterface>&)) {
  Reference<css::container::XContentEnumerationAccess> access(paragraph, UNO_QUERY);
  if (!access.is()) return;
  const auto contents = access->createContentEnumeration("com.sun.star.text.TextContent");
  while (contents->hasMoreElements()) {
    Reference<css::uno::XInterface> content(contents->nextElement(), UNO_QUERY);
    if (!holdsPositionedContent(content) || !accept(content)) continue;
    Reference<css::text::XTextFrame> frame(content, UNO_QUERY_THROW);
    appendTopLevelTables(frame->getText(), tables);
  }
}

bool anyFrame(const Reference<css::uno::XInterface>&) { return true; }

// A positioned table right before another table is anchored in that table's first paragraph;
// one positioned inside the first cell is anchored there too, but follows the cell's layout.
bool floatsBeforeItsAnchorTable(const Reference<css::uno::XInterface>& frame) {
  Reference<css::beans::XPropertySet> properties(frame, UNO_QUERY_THROW);
  bool followsCell = false;
  properties->getPropertyValue("IsFollowingTextFlow") >>= followsCell;
  return !followsCell;
}

void appendFramesBefore(const Reference<css::text::XTextTable>& table, Tables& tables) {
  Reference<css::text::XText> first(table->getCellByName("A1"), UNO_QUERY);
  if (!first.is()) return;
  Reference<css::container::XEnumerationAccess> access(first, UNO_QUERY_THROW);
  const auto paragraphs = access->createEnumeration();
  if (paragraphs->hasMoreElements()) {
    appendFrameTables(Reference<css::uno::XInterface>(paragraphs->nextElement(), UNO_QUERY), tables,
                      floatsBeforeItsAnchorTable);
  }
}

}  // namespace

Tables tablesOfMainText(const Reference<css::text::XTextDocument>& document) {
  Reference<css::text::XTextFramesSupplier> framesSupplier(document, UNO_QUERY);
  // Looking for frames costs a round trip per paragraph; most documents have none.
  const bool hasFrames = framesSupplier.is() && framesSupplier->getTextFrames()->hasElements();

  Tables tables;
  Reference<css::container::XEnumerationAccess> body(document->getText(), UNO_QUERY_THROW);
  const auto elements = body->createEnumeration();
  while (elements->hasMoreElements()) {
    Reference<css::uno::XInterface> element(elements->nextElement(), UNO_QUERY);
    Reference<css::text::XTextTable> table(element, UNO_QUERY);
    if (table.is()) {
      if (hasFrames) appendFramesBefore(table, tables);
      tables.push_back(table);
    } else if (hasFrames) {
      appendFrameTables(element, tables, anyFrame);
    }
  }
  return tables;
}

}  // namespace wordserver
