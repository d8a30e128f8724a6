#pragma once
// A document the session holds open, and the guard of every request that needs it still open.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/text/XTextDocument.hpp>
#include <com/sun/star/text/XTextTable.hpp>
#include <rtl/ustring.hxx>

#include "wordserver/docx/WordTables.h"
#include "wordserver/model/TypingFormat.h"

namespace wordserver {

struct MeasuredTables;

struct OpenDocument {
  css::uno::Reference<css::text::XTextDocument> document;
  std::u16string name;  // the file name, for printed output and jobs
  bool closed = false;
  // The file it was opened from, empty for a new one: what it holds after a move to a fresh
  // office is a private copy.
  rtl::OUString location;

  // The body's tables in document order, as last walked, and the office's count of all tables
  // (nested, in headers, in frames) at that moment: a new or deleted table changes that count.
  css::uno::Reference<css::container::XIndexAccess> allTables;
  sal_Int32 allTablesCounted = -1;
  std::vector<css::uno::Reference<css::text::XTextTable>> tablesInOrder;

  // For a .docx, its tables as its own XML lays them out, in the same order.
  std::optional<std::vector<docx::TableLayout>> wordTables;

  // The tables' cells as laid out when last measured, while no request has changed anything.
  std::shared_ptr<MeasuredTables> measured;

  TypingFormat typing;  // what the selection's font puts keep for the text typed next
};

// The office's document; fails as Word does when it has been closed.
const css::uno::Reference<css::text::XTextDocument>& requireOpen(const OpenDocument& document);

}  // namespace wordserver
