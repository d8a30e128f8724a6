// The selection's InlineShapes: AddPicture puts a picture file in the text as a character, at
// the picture's own size, in place of what is selected.

#include <array>
#include <filesystem>
#include <fstream>

#include <com/sun/star/awt/Size.hpp>
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/graphic/GraphicProvider.hpp>
#include <com/sun/star/graphic/XGraphic.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/text/TextContentAnchorType.hpp>
#include <com/sun/star/text/XTextContent.hpp>
#include <osl/file.hxx>

#include "wordserver/model/FileUrl.h"
#include "wordserver/model/ModelObject.h"
#include "wordserver/model/Objects.h"
#include "wordserver/model/ViewCursor.h"
#include "wordserver/office/UnoText.h"

namespace wordserver {

using css::uno::Any;
using css::uno::Reference;
using css::uno::UNO_QUERY_THROW;

namespace {

// The picture's size on the page: its own physical size, or its pixels at 96 per inch.
css::awt::Size naturalSize(const Reference<css::graphic::XGraphic>& graphic) {
  const Reference<css::beans::XPropertySet> properties(graphic, UNO_QUERY_THROW);
  css::awt::Size size;
  properties->getPropertyValue("Size100thMM") >>= size;
  if (size.Width > 0 && size.Height > 0) return size;
  properties->getPropertyValue("SizePixel") >>= size;
  return {size.Width * 2540 / 96, size.Height * 2540 / 96};
}

void requireReadable(const rtl::OUString& url, const std::u16string& path) {
  rtl::OUString system;
  osl::FileBase::getSystemPathFromFileURL(url, system);
  const std::filesystem::path file(system.toUtf8().getStr());
  std::error_code error;
  if (std::filesystem::is_directory(file, error)) {
    throw AutomationError::serverException(inQuotes(path) + u"是文件夹，不是图片", status::word::kCannotOpen);
  }
  if (!std::ifstream(file, std::ios::binary)) {
    throw AutomationError::serverException(u"无法读取图片文件" + inQuotes(path), status::word::kCannotOpen);
  }
}

class InlineShapes : public ModelObject {
 public:
  InlineShapes(std::shared_ptr<WordSession> session, std::shared_ptr<OpenDocument> document)
      : session_(std::move(session)), document_(std::move(document)) {}

 protected:
  Variant invoke(Request request, const std::u16string& member, const Arguments& args) override {
    static constexpr std::array members = {
        entry(u"addpicture", kCallOnly, &InlineShapes::addPicture),
    };
    return answer(*this, members, request, member, args);
  }

 private:
  Variant addPicture(Request, const Arguments& args) {
    const std::u16string path =
        ArgumentReader(args, {u"FileName", u"LinkToFile", u"SaveWithDocument", u"Range"}).string(0);
    const rtl::OUString url = absoluteFileUrl(path);
    osl::DirectoryItem item;
    if (url.isEmpty() || osl::DirectoryItem::get(url, item) != osl::FileBase::E_None) {
      throw AutomationError::serverException(u"找不到图片文件" + inQuotes(path), status::word::kFileNotFound);
    }
    requireReadable(url, path);
    session_->call([&] { insert(url, path); });
    return {};
  }

  void insert(const rtl::OUString& url, const std::u16string& path) {
    const auto provider = css::graphic::GraphicProvider::create(session_->context());
    css::beans::PropertyValue source;
    source.Name = "URL";
    source.Value <<= url;
    Reference<css::graphic::XGraphic> graphic;
    try {
      graphic = provider->queryGraphic(css::uno::Sequence<css::beans::PropertyValue>(&source, 1));
    } catch (const css::uno::RuntimeException&) {
      throw;  // the office itself failed: reported as such
    } catch (const css::uno::Exception&) {
    }
    if (!graphic.is()) {
      throw AutomationError::serverException(inQuotes(path) + u"不是可以插入的图片", status::word::kCannotOpen);
    }
    const Reference<css::lang::XMultiServiceFactory> factory(document_->document, UNO_QUERY_THROW);
    const Reference<css::beans::XPropertySet> picture(factory->createInstance("com.sun.star.text.TextGraphicObject"),
                                                      UNO_QUERY_THROW);
    picture->setPropertyValue("AnchorType", Any(css::text::TextContentAnchorType_AS_CHARACTER));
    picture->setPropertyValue("Graphic", Any(graphic));
    const css::awt::Size size = naturalSize(graphic);
    picture->setPropertyValue("Width", Any(size.Width));
    picture->setPropertyValue("Height", Any(size.Height));
    const auto cursor = viewCursor(*document_);
    const Reference<css::text::XTextRange> at(cursor, UNO_QUERY_THROW);
    cursor->getText()->insertTextContent(at, Reference<css::text::XTextContent>(picture, UNO_QUERY_THROW), true);
    cursor->collapseToEnd();
  }

  std::shared_ptr<WordSession> session_;
  std::shared_ptr<OpenDocument> document_;
};

}  // namespace

Variant makeInlineShapes(std::shared_ptr<WordSession> session, std::shared_ptr<OpenDocument> document) {
  return Variant(std::make_shared<InlineShapes>(std::move(session), std::move(document)));
}

}  // namespace wordserver
