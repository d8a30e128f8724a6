// A range's ParagraphFormat in Word's terms: a put applies to every paragraph of the range, a
// get reads the paragraph its start lies in.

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
#include "wordserver/model/PageLayout.h"
#include "wordserver/model/ParagraphAlignment.h"
#include "wordserver/office/UnoText.h"

namespace wordserver {

using css::uno::Any;
using css::uno::Reference;
using namespace word;

namespace {

constexpr double kPointsPerHundredthMm = 72.0 / 2540.0;
constexpr std::int32_t kLargestSpace = 1584;  // points, as Word's

// Word's rule and its LineSpacing in points: a multiple is given in lines of 12 points.
struct WordLineSpacing {
  std::int32_t rule = wdLineSpaceSingle;
  double points = 12;
};

WordLineSpacing wordLineSpacing(const css::style::LineSpacing& spacing) {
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

// A new rule keeps the LineSpacing in points where the rule takes one, as Word's does.
css::style::LineSpacing officeLineSpacing(std::int32_t rule, double points) {
  const auto proportion = [](double percent) {
    return css::style::LineSpacing{css::style::LineSpacingMode::PROP, static_cast<sal_Int16>(std::lround(percent))};
  };
  const auto height = static_cast<sal_Int16>(std::lround(points / kPointsPerHundredthMm));
  switch (rule) {
    case wdLineSpaceSingle: return proportion(100);
    case wdLineSpace1pt5: return proportion(150);
    case wdLineSpaceDouble: return proportion(200);
    case wdLineSpaceAtLeast: return {css::style::LineSpacingMode::MINIMUM, height};
    case wdLineSpaceExactly: return {css::style::LineSpacingMode::FIX, height};
    case wdLineSpaceMultiple: return proportion(points / 12 * 100);
    default:
      throw AutomationError::serverException(u"不支持的行距规则 " + toU16(std::to_string(rule)) +
                                                 u"：只能是 0 到 5（单倍、1.5 倍、双倍、最小值、固定值、多倍）",
                                             status::word::kOutOfRange);
  }
}

sal_Int32 spaceOf(std::int32_t points) {
  if (points < 0 || points > kLargestSpace) {
    throw AutomationError::serverException(
        u"段落间距 " + toU16(std::to_string(points)) + u" 磅超出范围：只能是 0 到 1584 磅", status::word::kOutOfRange);
  }
  return static_cast<sal_Int32>(std::lround(points / kPointsPerHundredthMm));
}

class RangeParagraphFormat : public ModelObject {
 public:
  RangeParagraphFormat(std::shared_ptr<WordSession> session, std::function<Reference<css::text::XTextRange>()> range)
      : session_(std::move(session)), range_(std::move(range)) {}

 protected:
  Variant invoke(Request request, const std::u16string& member, const Arguments& args) override {
    static constexpr std::array members = {
        entry(u"alignment", kGetOrPut, &RangeParagraphFormat::alignment),
        entry(u"linespacingrule", kAnyRequest, &RangeParagraphFormat::rule),
        entry(u"linespacing", kGetOrCall, &RangeParagraphFormat::points),
        entry(u"spacebefore", kGetOrPut, &RangeParagraphFormat::spaceBefore),
        entry(u"spaceafter", kGetOrPut, &RangeParagraphFormat::spaceAfter),
    };
    return answer(*this, members, request, member, args);
  }

 private:
  Variant alignment(Request request, const Arguments& args) {
    if (request == Request::Put) {
      const sal_Int16 adjust = officeAlignment(args.positional.at(0).asInt32());
      session_->call([&] { paragraphs()->setPropertyValue("ParaAdjust", Any(adjust)); });
      return {};
    }
    return Variant(session_->call([&] { return wordAlignment(first()->getPropertyValue("ParaAdjust")); }));
  }

  Variant rule(Request request, const Arguments& args) {
    if (request == Request::Put) {
      const std::int32_t rule = args.positional.at(0).asInt32();
      officeLineSpacing(rule, 12);  // refused before anything changes
      session_->call([&] {
        const auto spacing = officeLineSpacing(rule, wordLineSpacing(firstSpacing()).points);
        paragraphs()->setPropertyValue("ParaLineSpacing", Any(spacing));
      });
      return {};
    }
    return Variant(spacing().rule);
  }

  Variant points(Request, const Arguments&) {
    return Variant(static_cast<std::int32_t>(std::lround(spacing().points)));
  }

  Variant spaceBefore(Request request, const Arguments& args) { return space(request, args, "ParaTopMargin"); }
  Variant spaceAfter(Request request, const Arguments& args) { return space(request, args, "ParaBottomMargin"); }

  Variant space(Request request, const Arguments& args, const char* property) {
    const rtl::OUString name = rtl::OUString::createFromAscii(property);
    if (request == Request::Put) {
      const sal_Int32 space = spaceOf(args.positional.at(0).asInt32());
      session_->call([&] { paragraphs()->setPropertyValue(name, Any(space)); });
      return {};
    }
    return Variant(pointsOf(session_->call([&] {
      sal_Int32 space = 0;
      first()->getPropertyValue(name) >>= space;
      return space;
    })));
  }

  WordLineSpacing spacing() const {
    return session_->call([&] { return wordLineSpacing(firstSpacing()); });
  }

  css::style::LineSpacing firstSpacing() const {
    css::style::LineSpacing spacing;
    first()->getPropertyValue("ParaLineSpacing") >>= spacing;
    return spacing;
  }

  // The paragraph the range starts in, and all of its paragraphs.
  Reference<css::beans::XPropertySet> first() const {
    const Reference<css::text::XTextRange> range = range_();
    return {range->getText()->createTextCursorByRange(range->getStart()), css::uno::UNO_QUERY_THROW};
  }
  Reference<css::beans::XPropertySet> paragraphs() const {
    const Reference<css::text::XTextRange> range = range_();
    return {range->getText()->createTextCursorByRange(range), css::uno::UNO_QUERY_THROW};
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
