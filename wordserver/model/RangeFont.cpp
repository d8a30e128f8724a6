// A range's Font: the size of its first character, as the office shows that character. A Chinese
// character takes its size from the office's Asian font, a Latin one from the Western font.

#include <array>
#include <cmath>
#include <functional>

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/i18n/BreakIterator.hpp>
#include <com/sun/star/i18n/ScriptType.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextCursor.hpp>

#include "wordserver/model/CharacterSize.h"
#include "wordserver/model/ModelObject.h"
#include "wordserver/model/Objects.h"

namespace wordserver {

using css::uno::Reference;

namespace {

// The script of the first character that has one of its own; punctuation and spaces take the
// script of the text beside them, as the office draws them.
sal_Int16 scriptOf(const css::uno::Reference<css::uno::XComponentContext>& context, const rtl::OUString& text) {
  const auto breaks = css::i18n::BreakIterator::create(context);
  for (sal_Int32 at = 0; at < text.getLength();) {
    const sal_Int16 script = breaks->getScriptType(text, at);
    if (script != css::i18n::ScriptType::WEAK) return script;
    const sal_Int32 next = breaks->endOfScript(text, at, script);
    if (next <= at) break;
    at = next;
  }
  return css::i18n::ScriptType::LATIN;
}

const char* sizeProperty(sal_Int16 script) {
  switch (script) {
    case css::i18n::ScriptType::ASIAN: return "CharHeightAsian";
    case css::i18n::ScriptType::COMPLEX: return "CharHeightComplex";
    default: return "CharHeight";
  }
}

// An empty range has the size text typed there takes, in the script of the character after it
// or, at the end, before it.
rtl::OUString besideOf(const Reference<css::text::XTextCursor>& at) {
  const Reference<css::text::XTextCursor> look = at->getText()->createTextCursorByRange(at->getStart());
  if (!look->goRight(1, true)) look->goLeft(1, true);
  return look->getString();
}

class RangeFont : public ModelObject {
 public:
  RangeFont(std::shared_ptr<WordSession> session, std::function<Reference<css::text::XTextRange>()> range)
      : session_(std::move(session)), range_(std::move(range)) {}

 protected:
  Variant invoke(Request request, const std::u16string& member, const Arguments& args) override {
    static constexpr std::array members = {
        entry(u"size", kGetOrCall, &RangeFont::size),
    };
    return answer(*this, members, request, member, args);
  }

 private:
  Variant size(Request, const Arguments&) {
    const float points = session_->call([&] { return characterSize(session_->context(), range_()); });
    return Variant(static_cast<std::int32_t>(std::lround(points)));
  }

  std::shared_ptr<WordSession> session_;
  std::function<Reference<css::text::XTextRange>()> range_;
};

}  // namespace

float characterSize(const Reference<css::uno::XComponentContext>& context, const Reference<css::text::XTextRange>& range) {
  const Reference<css::text::XTextCursor> first = range->getText()->createTextCursorByRange(range->getStart());
  const rtl::OUString text = range->getString();
  const rtl::OUString beside = text.isEmpty() ? besideOf(first) : text;
  if (!text.isEmpty()) first->goRight(1, true);
  float height = 0;
  Reference<css::beans::XPropertySet>(first, css::uno::UNO_QUERY_THROW)
          ->getPropertyValue(rtl::OUString::createFromAscii(sizeProperty(scriptOf(context, beside)))) >>=
      height;
  return height;
}

Variant makeRangeFont(std::shared_ptr<WordSession> session, std::function<Reference<css::text::XTextRange>()> range) {
  return Variant(std::make_shared<RangeFont>(std::move(session), std::move(range)));
}

}  // namespace wordserver
