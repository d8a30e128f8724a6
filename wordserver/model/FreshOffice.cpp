// The move of the open documents to a fresh office, once the office has printed enough pages.

#include <string>
#include <utility>
#include <vector>

#include <com/sun/star/frame/XStorable.hpp>
#include <osl/file.hxx>

#include "wordserver/model/ModelObject.h"
#include "wordserver/model/WordSession.h"
#include "wordserver/office/DocumentLoad.h"
#include "wordserver/office/UnoProperties.h"

namespace wordserver {

using css::uno::Any;
using css::uno::Reference;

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
        return Reference<css::text::XTextDocument>(loadCopy(fresh->desktop(), url, readOnly), css::uno::UNO_QUERY_THROW);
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
    document->measured.reset();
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
}  // namespace wordserver
