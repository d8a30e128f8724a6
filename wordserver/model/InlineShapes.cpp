// InlineShapes of the selection or of a range: the pictures that lie in it as characters, and
// AddPicture, which embeds a picture file there at the picture's own size.

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/text/TextContentAnchorType.hpp>
#include <com/sun/star/text/XTextContent.hpp>
#include <com/sun/star/text/XTextGraphicObjectsSupplier.hpp>
#include <com/sun/star/text/XTextRangeCompare.hpp>

#include "wordserver/model/ModelObject.h"
#include "wordserver/model/Objects.h"
#include "wordserver/model/PictureFile.h"
#include "wordserver/model/ViewCursor.h"
#include "wordserver/office/UnoText.h"

namespace wordserver {

using css::beans::XPropertySet;
using css::text::XTextRange;
using css::uno::Any;
using css::uno::Reference;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;

namespace {

// The pictures anchored as characters in the range, in the order of their places. A picture
// counts when its character lies in the range's own text (not in a table or box within it).
std::vector<Reference<XPropertySet>> picturesIn(const OpenDocument& document, const Reference<XTextRange>& range) {
  const Reference<css::text::XTextGraphicObjectsSupplier> supplier(requireOpen(document), UNO_QUERY_THROW);
  const Reference<css::container::XIndexAccess> all(supplier->getGraphicObjects(), UNO_QUERY_THROW);
  const auto text = range->getText();
  const Reference<css::text::XTextRangeCompare> order(text, UNO_QUERY_THROW);
  const auto start = range->getStart();
  const auto end = range->getEnd();
  std::vector<std::pair<Reference<XPropertySet>, Reference<XTextRange>>> found;
  for (sal_Int32 i = 0, count = all->getCount(); i < count; ++i) {
    const Reference<XPropertySet> picture(all->getByIndex(i), UNO_QUERY);
    if (!picture.is()) continue;
    css::text::TextContentAnchorType anchoring{};
    picture->getPropertyValue("AnchorType") >>= anchoring;
    if (anchoring != css::text::TextContentAnchorType_AS_CHARACTER) continue;
    const auto at = Reference<css::text::XTextContent>(picture, UNO_QUERY_THROW)->getAnchor()->getStart();
    if (at->getText() != text) continue;
    if (order->compareRegionStarts(start, at) >= 0 && order->compareRegionStarts(at, end) > 0) {
      found.emplace_back(picture, at);
    }
  }
  std::sort(found.begin(), found.end(),
            [&](const auto& a, const auto& b) { return order->compareRegionStarts(a.second, b.second) > 0; });
  std::vector<Reference<XPropertySet>> pictures;
  for (auto& [picture, at] : found) pictures.push_back(std::move(picture));
  return pictures;
}

class InlineShapes : public ModelObject {
 public:
  // range: where the shapes are counted, as it stands at each request (inside an exchange); for
  // the selection, its picture goes where the selection is, replacing it, and the selection
  // ends after it.
  InlineShapes(std::shared_ptr<WordSession> session, std::shared_ptr<OpenDocument> document,
               std::function<Reference<XTextRange>()> range, bool selection)
      : session_(std::move(session)), document_(std::move(document)), range_(std::move(range)), selection_(selection) {}

 protected:
  Variant invoke(Request request, const std::u16string& member, const Arguments& args) override {
    static constexpr std::array members = {
        entry(u"addpicture", kCallOnly, &InlineShapes::addPicture),
        entry(u"count", kGetOrCall, &InlineShapes::count),
        entry(u"item", kReadingCall, &InlineShapes::item),
    };
    return answer(*this, members, request, member, args);
  }

 private:
  Variant count(Request, const Arguments&) {
    return Variant(session_->call([&] { return static_cast<std::int32_t>(picturesIn(*document_, range_()).size()); }));
  }

  Variant item(Request, const Arguments& args) {
    const std::int32_t index = ArgumentReader(args, {u"Index"}).int32(0);
    auto picture = session_->call([&] {
      auto pictures = picturesIn(*document_, range_());
      if (index < 1 || index > static_cast<std::int32_t>(pictures.size())) {
        throw AutomationError::serverException(u"集合中没有第 " + toU16(std::to_string(index)) + u" 个图片",
                                               status::word::kNoSuchMember);
      }
      return std::move(pictures[static_cast<std::size_t>(index - 1)]);
    });
    return makeInlineShape(session_, document_, std::move(picture));
  }

  // A picture is always embedded: the document shows it whatever becomes of the file.
  Variant addPicture(Request, const Arguments& args) {
    const ArgumentReader reader(args, {u"FileName", u"LinkToFile", u"SaveWithDocument", u"Range"});
    const std::u16string path = reader.string(0);
    if (reader.boolean(1, false) && !reader.boolean(2, false)) {
      throw AutomationError::serverException(u"不能只链接图片文件：图片总是存入文档（SaveWithDocument 须为 True）",
                                             status::word::kCommandFailed);
    }
    Reference<XTextRange> place;
    if (const Variant* given = reader.find(3)) {
      place = textRangeOf(*given);
      if (!place.is()) {
        throw AutomationError::serverException(u"图片的位置（Range）必须是文档中的一个文字区域", status::kTypeMismatch);
      }
      // The office would put it in the other document, out of this collection's reach.
      if (documentOfRange(*given) != document_) {
        throw AutomationError::serverException(u"图片的位置（Range）不在这个文档中", status::word::kCommandFailed);
      }
    }
    const rtl::OUString url = requirePictureFile(path);
    auto picture = session_->call([&] { return insert(url, path, place); });
    return makeInlineShape(session_, document_, std::move(picture));
  }

  Reference<XPropertySet> insert(const rtl::OUString& url, const std::u16string& path,
                                 const Reference<XTextRange>& place) {
    const Reference<css::lang::XMultiServiceFactory> factory(requireOpen(*document_), UNO_QUERY_THROW);
    const auto graphic = loadPicture(session_->context(), url, path);
    const Reference<XPropertySet> picture(factory->createInstance("com.sun.star.text.TextGraphicObject"),
                                          UNO_QUERY_THROW);
    picture->setPropertyValue("AnchorType", Any(css::text::TextContentAnchorType_AS_CHARACTER));
    picture->setPropertyValue("Graphic", Any(graphic));
    const css::awt::Size size = naturalSize(graphic);
    picture->setPropertyValue("Width", Any(size.Width));
    picture->setPropertyValue("Height", Any(size.Height));
    const Reference<css::text::XTextContent> content(picture, UNO_QUERY_THROW);
    if (place.is()) {
      place->getText()->insertTextContent(place, content, true);  // Word replaces a range given
    } else if (selection_) {
      const auto cursor = viewCursor(*document_);
      cursor->getText()->insertTextContent(cursor.get(), content, true);
      cursor->collapseToEnd();
    } else {
      const auto range = range_();
      range->getText()->insertTextContent(range->getStart(), content, false);
    }
    return picture;
  }

  std::shared_ptr<WordSession> session_;
  std::shared_ptr<OpenDocument> document_;
  std::function<Reference<XTextRange>()> range_;
  bool selection_;
};

}  // namespace

Variant makeInlineShapes(std::shared_ptr<WordSession> session, std::shared_ptr<OpenDocument> document) {
  auto selected = [document] { return Reference<XTextRange>(viewCursor(*document).get()); };
  return Variant(std::make_shared<InlineShapes>(std::move(session), std::move(document), std::move(selected), true));
}

Variant makeRangeInlineShapes(std::shared_ptr<WordSession> session, std::shared_ptr<OpenDocument> document,
                              std::function<Reference<XTextRange>()> range) {
  return Variant(std::make_shared<InlineShapes>(std::move(session), std::move(document), std::move(range), false));
}

}  // namespace wordserver
