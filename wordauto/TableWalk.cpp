#include "wordauto/TableWalk.h"

namespace word {

using automation::Variant;

Variant tableCell(const Variant& document, std::int32_t table, std::int32_t row, std::int32_t column) {
  return document.get(u"tables")
      .call(u"Item", {{Variant::byRef(table)}})
      .call(u"Cell", {{Variant::byRef(row), Variant::byRef(column)}});
}

std::optional<Variant> firstTableCellList(const Variant& document) {
  const Variant tables = document.get(u"Tables");
  if (tables.get(u"Count").asInt32() < 1) return std::nullopt;
  return tables.call(u"Item", {{Variant(1)}}).get(u"Range").get(u"Cells");
}

}  // namespace word
