#include "wordserver/model/TypingFormat.h"

#include <com/sun/star/awt/FontSlant.hpp>
#include <com/sun/star/awt/FontWeight.hpp>

namespace wordserver {

using css::uno::Any;

namespace {

void setForEveryScript(const css::uno::Reference<css::beans::XPropertySet>& target, const char* western,
                       const Any& value) {
  const rtl::OUString name = rtl::OUString::createFromAscii(western);
  target->setPropertyValue(name, value);
  target->setPropertyValue(name + "Asian", value);
  target->setPropertyValue(name + "Complex", value);
}

}  // namespace

void TypingFormat::applyTo(const css::uno::Reference<css::beans::XPropertySet>& target) const {
  if (bold) {
    setForEveryScript(target, "CharWeight", Any(*bold ? css::awt::FontWeight::BOLD : css::awt::FontWeight::NORMAL));
  }
  if (italic) {
    setForEveryScript(target, "CharPosture", Any(*italic ? css::awt::FontSlant_ITALIC : css::awt::FontSlant_NONE));
  }
  if (underline) target->setPropertyValue("CharUnderline", Any(*underline));
  if (color) target->setPropertyValue("CharColor", Any(*color));
  if (face) setForEveryScript(target, "CharFontName", Any(*face));
  if (size) setForEveryScript(target, "CharHeight", Any(*size));
}

}  // namespace wordserver
