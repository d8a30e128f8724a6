// The selection's Font and ParagraphFormat. A font put applies to the selected text, if any,
// and to the text typed next; an alignment applies to the selection's paragraphs.

#include <array>
#include <cmath>
#include <optional>
#include <type_traits>
#include <utility>

#include <com/sun/star/awt/FontSlant.hpp>
#include <com/sun/star/awt/FontUnderline.hpp>
#include <com/sun/star/awt/FontWeight.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>

#include "wordauto/WordConstants.h"
#include "wordserver/model/ModelObject.h"
#include "wordserver/model/Objects.h"
#include "wordserver/model/ViewCursor.h"
#include "wordserver/office/UnoText.h"

namespace wordserver {

using css::uno::Any;
using css::uno::Reference;
using css::uno::UNO_QUERY_THROW;

namespace {

using word::wdColorAutomatic;
constexpr sal_Int32 kOfficeAutomatic = -1;            // COL_AUTO

// Word keeps red in the low byte, the office in the third.
sal_Int32 swapRedAndBlue(std::int32_t colour) {
  return ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}

// Word's number for a colour, into the office's. Word refuses numbers with high bits set other
// than its automatic colour, system colours among them.
sal_Int32 officeColour(std::int32_t word) {
  if (word == wdColorAutomatic) return kOfficeAutomatic;
  if ((static_cast<std::uint32_t>(word) & 0xFF000000u) != 0) {
    throw AutomationError::serverException(u"颜色值无效：" + toU16(std::to_string(static_cast<std::uint32_t>(word))),
                                           status::word::kOutOfRange);
  }
  return swapRedAndBlue(word);
}

std::int32_t wordColour(sal_Int32 office) {
  return office == kOfficeAutomatic ? wdColorAutomatic : swapRedAndBlue(office & 0xFFFFFF);
}

// Word's True is -1; any other number than 0 is taken as true, as Word takes it.
bool flag(const Variant& value) {
  return value.kind() == automation::VariantKind::Boolean ? value.asBool() : value.asInt32() != 0;
}
Variant wordFlag(bool on) { return Variant(std::int32_t{on ? -1 : 0}); }

class Font : public ModelObject {
 public:
  Font(std::shared_ptr<WordSession> session, std::shared_ptr<OpenDocument> document)
      : session_(std::move(session)), document_(std::move(document)) {}

 protected:
  Variant invoke(Request request, const std::u16string& member, const Arguments& args) override {
    static constexpr std::array members = {
        entry(u"bold", kGetOrPut, &Font::bold),           entry(u"italic", kGetOrPut, &Font::italic),
        entry(u"underline", kGetOrPut, &Font::underline), entry(u"color", kGetOrPut, &Font::color),
        entry(u"name", kGetOrPut, &Font::name),           entry(u"size", kGetOrPut, &Font::size),
    };
    return answer(*this, members, request, member, args);
  }

 private:
  // A get reads the selection's text, unless a put since the selection moved says otherwise.
  Variant bold(Request request, const Arguments& args) {
    if (request == Request::Put) return put(&TypingFormat::bold, flag(args.positional.at(0)));
    return wordFlag(document_->typing.bold.value_or(read<float>("CharWeight") > css::awt::FontWeight::NORMAL));
  }

  Variant italic(Request request, const Arguments& args) {
    if (request == Request::Put) return put(&TypingFormat::italic, flag(args.positional.at(0)));
    return wordFlag(
        document_->typing.italic.value_or(read<css::awt::FontSlant>("CharPosture") != css::awt::FontSlant_NONE));
  }

  Variant underline(Request request, const Arguments& args) {
    if (request == Request::Put) return put(&TypingFormat::underline, officeUnderline(args.positional.at(0).asInt32()));
    return Variant(std::int32_t{document_->typing.underline.value_or(read<sal_Int16>("CharUnderline")) !=
                                css::awt::FontUnderline::NONE});
  }

  Variant color(Request request, const Arguments& args) {
    if (request == Request::Put) return put(&TypingFormat::color, officeColour(args.positional.at(0).asInt32()));
    return Variant(wordColour(document_->typing.color.value_or(read<sal_Int32>("CharColor"))));
  }

  Variant name(Request request, const Arguments& args) {
    if (request == Request::Put) return put(&TypingFormat::face, toOU(args.positional.at(0).asString()));
    return Variant(toU16(document_->typing.face.value_or(read<rtl::OUString>("CharFontName"))));
  }

  Variant size(Request request, const Arguments& args) {
    if (request == Request::Put) return put(&TypingFormat::size, static_cast<float>(args.positional.at(0).asInt32()));
    return Variant(static_cast<std::int32_t>(std::lround(document_->typing.size.value_or(read<float>("CharHeight")))));
  }

  template <typename T>
  Variant put(std::optional<T> TypingFormat::*setting, std::type_identity_t<T> value) {
    TypingFormat change;
    change.*setting = std::move(value);
    session_->call([&] { apply(change); });
    return {};
  }

  static sal_Int16 officeUnderline(std::int32_t word) {
    if (word == 0) return css::awt::FontUnderline::NONE;
    if (word == 1) return css::awt::FontUnderline::SINGLE;
    throw AutomationError::serverException(
        u"不支持的下划线类型 " + toU16(std::to_string(word)) + u"：只能是 1（单线）或 0（无）",
        status::word::kOutOfRange);
  }

  // Kept for the text typed next, and given at once to the text the selection holds.
  void apply(const TypingFormat& change) {
    const auto cursor = viewCursor(*document_);
    auto& typing = document_->typing;
    if (change.bold) typing.bold = change.bold;
    if (change.italic) typing.italic = change.italic;
    if (change.underline) typing.underline = change.underline;
    if (change.color) typing.color = change.color;
    if (change.face) typing.face = change.face;
    if (change.size) typing.size = change.size;
    if (!cursor->isCollapsed()) change.applyTo(Reference<css::beans::XPropertySet>(cursor, UNO_QUERY_THROW));
  }

  // What the text at the selection has, where nothing was put since it moved there.
  template <typename T>
  T read(const char* property) {
    return session_->call([&] {
      T value{};
      Reference<css::beans::XPropertySet>(viewCursor(*document_), UNO_QUERY_THROW)
          ->getPropertyValue(rtl::OUString::createFromAscii(property)) >>= value;
      return value;
    });
  }

  std::shared_ptr<WordSession> session_;
  std::shared_ptr<OpenDocument> document_;
};

}  // namespace

Variant makeFont(std::shared_ptr<WordSession> session, std::shared_ptr<OpenDocument> document) {
  return Variant(std::make_shared<Font>(std::move(session), std::move(document)));
}

// The selection's is a range's over the text the view cursor selects.
Variant makeParagraphFormat(std::shared_ptr<WordSession> session, std::shared_ptr<OpenDocument> document) {
  return makeRangeParagraphFormat(std::move(session), [document = std::move(document)] {
    return Reference<css::text::XTextRange>(viewCursor(*document).get());
  });
}

}  // namespace wordserver
