#include "wordserver/model/PageLayout.h"

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/style/XStyleFamiliesSupplier.hpp>
#include <com/sun/star/text/XPageCursor.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextCursor.hpp>
#include <com/sun/star/view/XRenderable.hpp>

#include "wordserver/model/ViewCursor.h"

namespace wordserver {

using css::beans::XPropertySet;
using css::uno::Reference;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;

Reference<XPropertySet> pageStyle(const OpenDocument& document, const rtl::OUString& name) {
  const Reference<css::style::XStyleFamiliesSupplier> supplier(requireOpen(document), UNO_QUERY_THROW);
  const Reference<css::container::XNameAccess> styles(supplier->getStyleFamilies()->getByName("PageStyles"),
                                                      UNO_QUERY_THROW);
  return Reference<XPropertySet>(styles->getByName(name), UNO_QUERY_THROW);
}

Reference<XPropertySet> firstPageStyle(const OpenDocument& document) {
  const auto body = requireOpen(document)->getText();
  const Reference<XPropertySet> start(body->createTextCursorByRange(body->getStart()), UNO_QUERY_THROW);
  rtl::OUString name;
  start->getPropertyValue("PageStyleName") >>= name;
  return pageStyle(document, name);
}

std::int32_t pageCount(const OpenDocument& document) {
  const Reference<css::frame::XModel> model(requireOpen(document), UNO_QUERY_THROW);
  const Reference<XPropertySet> view(model->getCurrentController(), UNO_QUERY);
  sal_Int32 count = 0;
  if (view.is() && (view->getPropertyValue("PageCount") >>= count) && count > 0) return count;
  const ViewCursorVisit visit(document);
  const Reference<css::text::XPageCursor> pages(visit.cursor(), UNO_QUERY_THROW);
  pages->jumpToLastPage();
  return pages->getPage();
}

void layOutNow(const OpenDocument& document) {
  const Reference<css::view::XRenderable> renderable(requireOpen(document), UNO_QUERY_THROW);
  const Reference<css::frame::XModel> model(document.document, UNO_QUERY_THROW);
  css::uno::Sequence<css::beans::PropertyValue> options(1);
  options.getArray()[0].Name = "View";
  options.getArray()[0].Value <<= model->getCurrentController();
  renderable->getRendererCount(css::uno::Any(Reference<css::lang::XComponent>(document.document, UNO_QUERY_THROW)),
                               options);
}

}  // namespace wordserver
