// A range's ParagraphFormat: the line spacing of the paragraph its start lies in, in Word's terms.

#include <array>
#include <cmath>
#include <functional>

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/style/LineSpacing.hpp>
#include <com/sun/star/style/LineSpacingMode.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextCursor.hpp>

#include "wordauto/WordConstants.h"
#include "wordserver/model/ModelObject.h"
#include "wordserver/model/Objects.h"

namespace wordserver {

using css::uno::Reference;
using namespace word;

namespace {

// Word's rule and its LineSpacing in points: a multiple is given in lines of 12 points.
struct WordLineSpacing {
  std::int32_t rule = wdLineSpaceSingle;
  double points = 12;
};

WordLineSpacing wordLineSpacing(const css::style::LineSpacing& spacing) {
  constexpr double kPointsPerHundredthMm = 72.0 / 2540.0;
  switch (spacing.Mode) {
    case css::style::LineSpacingMode::PROP:
      if (spacing.Height == 100) return {wdLineSpaceSingle, 12};
      if (spacing.Height == 150) return {wdLineSpace1pt5, 18};
      if (spacing.Height == 200) return {wdLineSpaceDouble, 24};
      return {wdLineSpaceMultiple, 12.0 * spacing.Height / 100};
    case css::style::LineSpacingMode::MINIMUM: return {wdLineSpaceAtLeast, spacing.Height * kPointsPerHundredthMm};
    case css::style::LineSpacingMode::FIX: return {wdLineSpaceExactly, spacing.Height * kPointsPerHundredthMm};
    default: return {};  // a leading between lines, which Word does not have
  }
}

class RangeParagraphFormat : public ModelObject {
 public:
  RangeParagraphFormat(std::shared_ptr<WordSession> session, std::function<Reference<css::text::XTextRange>()> range)
      : session_(std::move(session)), range_(std::move(range)) {}

 protected:
  Variant invoke(Request request, const std::u16string& member, const Arguments& args) override {
    static constexpr std::array members = {
        entry(u"linespacingrule", kGetOrCall, &RangeParagraphFormat::rule),
        entry(u"linespacing", kGetOrCall, &RangeParagraphFormat::points),
    };
    return answer(*this, members, request, member, args);
  }

 private:
  Variant rule(Request, const Arguments&) { return Variant(spacing().rule); }
  Variant points(Request, const Arguments&) {
    return Variant(static_cast<std::int32_t>(std::lround(spacing().points)));
  }

  WordLineSpacing spacing() const {
    return session_->call([&] {
      const Reference<css::text::XTextRange> range = range_();
      const Reference<css::beans::XPropertySet> start(range->getText()->createTextCursorByRange(range->getStart()),
                                                      css::uno::UNO_QUERY_THROW);
      css::style::LineSpacing spacing;
      start->getPropertyValue("ParaLineSpacing") >>= spacing;
      return wordLineSpacing(spacing);
    });
  }

  std::shared_ptr<WordSession> session_;
  std::function<Reference<css::text::XTextRange>()> range_;
};

}  // namespace

Variant makeRangeParagraphFormat(std::shared_ptr<WordSession> session,
                                 std::function<Reference<css::text::XTextRange>()> range) {
  return Variant(std::make_shared<RangeParagraphFormat>(std::move(session), std::move(range)));
}

}  // namespace wordserver
