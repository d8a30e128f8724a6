// A page's picture as the office draws it: a PNG, made inside the office in a temporary file of
// the run's private folder, read back in one piece and gone with its stream.

#include <cmath>

#include <com/sun/star/awt/Toolkit.hpp>
#include <com/sun/star/awt/XBitmap.hpp>
#include <com/sun/star/awt/XDevice.hpp>
#include <com/sun/star/awt/XGraphics.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/graphic/GraphicProvider.hpp>
#include <com/sun/star/io/TempFile.hpp>
#include <com/sun/star/io/XStream.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/text/XPageCursor.hpp>
#include <com/sun/star/view/XRenderable.hpp>

#include "wordserver/model/ModelObject.h"
#include "wordserver/model/PageLayout.h"
#include "wordserver/model/ViewCursor.h"
#include "wordserver/model/WordSession.h"
#include "wordserver/office/UnoProperties.h"

namespace wordserver {

using css::uno::Any;
using css::uno::Reference;
using css::uno::UNO_QUERY_THROW;

namespace {

// A screen's resolution: enough to see the text, small enough to send.
constexpr double kPixelsPerInch = 96;

sal_Int32 pixelsOf(const Reference<css::beans::XPropertySet>& style, const char* side) {
  return static_cast<sal_Int32>(std::lround(propertyOf<sal_Int32>(style, side) / 2540.0 * kPixelsPerInch));
}

[[noreturn]] void noPicture() {
  throw AutomationError::serverException(u"无法生成页面的图片：办公软件没有画出这一页", status::word::kCommandFailed);
}

}  // namespace

// Debian's office without its graphical parts has no PNG export filter (nor the graphic filter
// library behind one), so the page is printed onto a virtual device of the office's toolkit,
// whose headless screen has 96 pixels per inch, and stored as a PNG by its graphic provider.
std::vector<std::uint8_t> WordSession::pagePicture(const std::shared_ptr<OpenDocument>& document, std::int32_t page) {
  requireRunning();
  requireOpen(*document);
  const auto bytes = call([&] {
    const ViewCursorVisit visit(*document);
    const Reference<css::text::XPageCursor> pages(visit.cursor(), UNO_QUERY_THROW);
    pages->jumpToPage(static_cast<sal_Int16>(page));
    if (pages->getPage() != page) noPicture();
    pages->jumpToStartOfPage();
    rtl::OUString styleName;
    Reference<css::beans::XPropertySet>(visit.cursor(), UNO_QUERY_THROW)->getPropertyValue("PageStyleName") >>=
        styleName;
    const auto style = pageStyle(*document, styleName);
    const sal_Int32 width = pixelsOf(style, "Width");
    const sal_Int32 height = pixelsOf(style, "Height");

    const auto& context = office_->context();
    const auto device = css::awt::Toolkit::create(context)->createScreenCompatibleDevice(width, height);
    const auto paper = device->createGraphics();
    paper->setLineColor(0xFFFFFF);
    paper->setFillColor(0xFFFFFF);
    paper->drawRect(0, 0, width, height);

    const Reference<css::view::XRenderable> renderable(document->document, UNO_QUERY_THROW);
    const Reference<css::frame::XModel> model(document->document, UNO_QUERY_THROW);
    const Any whole(Reference<css::lang::XComponent>(document->document, UNO_QUERY_THROW));
    const auto options =
        properties({property("RenderDevice", Any(device)), property("View", Any(model->getCurrentController()))});
    if (renderable->getRendererCount(whole, options) < page) noPicture();
    renderable->render(page - 1, whole, options);

    const auto provider = css::graphic::GraphicProvider::create(context);
    const auto picture =
        provider->queryGraphic(properties({property("Bitmap", Any(device->createBitmap(0, 0, width, height)))}));
    if (!picture.is()) noPicture();
    // In the office's temporary folder, which is the run's own, and gone with the stream.
    const auto file = css::io::TempFile::create(context);
    const Reference<css::io::XStream> stream(file, UNO_QUERY_THROW);
    provider->storeGraphic(picture, properties({property("OutputStream", Any(stream)),
                                                property("MimeType", Any(rtl::OUString("image/png")))}));
    const sal_Int64 length = file->getLength();
    if (length <= 0 || length > SAL_MAX_INT32) noPicture();
    file->seek(0);
    css::uno::Sequence<sal_Int8> png;
    stream->getInputStream()->readBytes(png, static_cast<sal_Int32>(length));
    stream->getInputStream()->closeInput();
    return png;
  });
  if (bytes.getLength() == 0) noPicture();
  return {reinterpret_cast<const std::uint8_t*>(bytes.getConstArray()),
          reinterpret_cast<const std::uint8_t*>(bytes.getConstArray()) + bytes.getLength()};
}

}  // namespace wordserver
