// InlineShape: a picture in the text as a character, sized in Word's points.

#include <array>
#include <cmath>

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextContent.hpp>
#include <com/sun/star/text/XTextCursor.hpp>

#include "wordserver/model/ModelObject.h"
#include "wordserver/model/Objects.h"
#include "wordserver/model/PageLayout.h"
#include "wordserver/office/UnoText.h"

namespace wordserver {

using css::uno::Reference;

namespace {

constexpr std::int32_t msoTrue = -1;
constexpr std::int32_t msoFalse = 0;
constexpr std::int32_t kLargestPoints = 1584;  // Word's 22 inches

class InlineShape : public ModelObject {
 public:
  InlineShape(std::shared_ptr<WordSession> session, std::shared_ptr<OpenDocument> document,
              Reference<css::beans::XPropertySet> picture)
      : session_(std::move(session)), document_(std::move(document)), picture_(std::move(picture)) {}

 protected:
  Variant invoke(Request request, const std::u16string& member, const Arguments& args) override {
    static constexpr std::array members = {
        entry(u"width", kGetOrPut, &InlineShape::width),
        entry(u"height", kGetOrPut, &InlineShape::height),
        entry(u"lockaspectratio", kGetOrPut, &InlineShape::lockAspectRatio),
        entry(u"range", kGetOrCall, &InlineShape::range),
    };
    return answer(*this, members, request, member, args);
  }

 private:
  Variant width(Request request, const Arguments& args) { return side(request, args, "Width", u"宽度"); }
  Variant height(Request request, const Arguments& args) { return side(request, args, "Height", u"高度"); }

  Variant side(Request request, const Arguments& args, const char* property, const std::u16string& name) {
    const rtl::OUString office = rtl::OUString::createFromAscii(property);
    if (request != Request::Put) {
      return Variant(pointsOf(session_->call([&] {
        requireOpen(*document_);
        sal_Int32 value = 0;
        picture_->getPropertyValue(office) >>= value;
        return value;
      })));
    }
    const std::int32_t points = args.positional.at(0).asInt32();
    if (points < 1 || points > kLargestPoints) {
      throw AutomationError::serverException(
          u"图片的" + name + u" " + toU16(std::to_string(points)) + u" 磅超出范围：只能是 1 到 1584 磅",
          status::word::kOutOfRange);
    }
    session_->call([&] {
      requireOpen(*document_);
      picture_->setPropertyValue(office, css::uno::Any(static_cast<sal_Int32>(std::lround(points * 2540.0 / 72.0))));
    });
    return {};
  }

  // The picture's own character in the text: a text put over it takes the picture's place.
  Variant range(Request, const Arguments&) {
    auto anchor = session_->call([&] {
      requireOpen(*document_);
      const Reference<css::text::XTextRange> at =
          Reference<css::text::XTextContent>(picture_, css::uno::UNO_QUERY_THROW)->getAnchor();
      const Reference<css::text::XTextCursor> character = at->getText()->createTextCursorByRange(at->getStart());
      character->goRight(1, true);
      return Reference<css::text::XTextRange>(character, css::uno::UNO_QUERY_THROW);
    });
    return makeDocumentRange(session_, document_, std::move(anchor));
  }

  // Kept only: a put of either side changes that side alone.
  Variant lockAspectRatio(Request request, const Arguments& args) {
    session_->requireRunning();
    if (request == Request::Put) locked_ = args.positional.at(0).asInt32() != msoFalse;
    return Variant(locked_ ? msoTrue : msoFalse);
  }

  std::shared_ptr<WordSession> session_;
  std::shared_ptr<OpenDocument> document_;
  Reference<css::beans::XPropertySet> picture_;
  bool locked_ = true;  // as Word inserts a picture
};

}  // namespace

Variant makeInlineShape(std::shared_ptr<WordSession> session, std::shared_ptr<OpenDocument> document,
                        Reference<css::beans::XPropertySet> picture) {
  return Variant(std::make_shared<InlineShape>(std::move(session), std::move(document), std::move(picture)));
}

}  // namespace wordserver
