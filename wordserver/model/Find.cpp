// Find on a range: Word's Execute with its positional and named arguments, searched with the
// office's own search within the range or on from it to its story's end, and replacing one
// match or all of them.

#include <array>

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/lang/IllegalArgumentException.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextRangeCompare.hpp>
#include <com/sun/star/util/XReplaceable.hpp>

#include "base/Utf.h"
#include "wordauto/WordConstants.h"
#include "wordserver/model/FindPattern.h"
#include "wordserver/model/ModelObject.h"
#include "wordserver/model/Objects.h"
#include "wordserver/model/SearchedRange.h"
#include "wordserver/model/StoryPlace.h"
#include "wordserver/office/UnoText.h"

namespace wordserver {

using css::uno::Any;
using css::uno::Reference;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;

namespace {

using namespace word;

struct FindRequest {
  SearchPattern pattern;
  bool matchCase = false;
  bool wholeWord = false;
  bool wildcards = false;
  bool forward = true;
  std::optional<std::u16string> replaceWith;
  std::int32_t replace = wdReplaceNone;
};

// Word's parameters of Execute, in its order.
FindRequest readRequest(const Arguments& args) {
  const ArgumentReader reader(
      args, {u"FindText", u"MatchCase", u"MatchWholeWord", u"MatchWildcards", u"MatchSoundsLike", u"MatchAllWordForms",
             u"Forward", u"Wrap", u"Format", u"ReplaceWith", u"Replace", u"MatchKashida", u"MatchDiacritics",
             u"MatchAlefHamza", u"MatchControl"});
  FindRequest request;
  request.matchCase = reader.boolean(1, false);
  request.wholeWord = reader.boolean(2, false);
  request.wildcards = reader.boolean(3, false);
  if (reader.boolean(4, false) || reader.boolean(5, false)) {
    throw AutomationError::serverException(u"不支持按发音或所有词形查找", status::word::kCommandFailed);
  }
  request.forward = reader.boolean(6, true);
  // Wrap decides what happens past the range's end; this search never leaves the range.
  if (const Variant* with = reader.find(9)) request.replaceWith = with->asString();
  if (const Variant* replace = reader.find(10)) {
    // A Boolean true, as some callers send it, is Word's -1: taken as one replacement.
    request.replace = replace->kind() == automation::VariantKind::Boolean
                          ? (replace->asBool() ? wdReplaceOne : wdReplaceNone)
                          : replace->asInt32();
  }
  if (request.replace != wdReplaceNone && request.replace != wdReplaceOne && request.replace != wdReplaceAll) {
    throw AutomationError::serverException(u"不支持的替换方式 " + toU16(std::to_string(request.replace)),
                                           status::word::kOutOfRange);
  }
  try {
    request.pattern = searchPattern(reader.string(0), request.wildcards);
  } catch (const PatternError& error) {
    throw AutomationError::serverException(base::fromUtf8(error.what()), status::word::kCommandFailed);
  }
  return request;
}

class Find : public ModelObject {
 public:
  Find(std::shared_ptr<WordSession> session, std::shared_ptr<OpenDocument> document,
       std::shared_ptr<SearchedRange> range)
      : session_(std::move(session)), document_(std::move(document)), range_(std::move(range)) {}

 protected:
  Variant invoke(Request request, const std::u16string& member, const Arguments& args) override {
    static constexpr std::array members = {
        entry(u"execute", kCallOnly, &Find::execute),
    };
    return answer(*this, members, request, member, args);
  }

 private:
  Variant execute(Request, const Arguments& args) {
    const FindRequest request = readRequest(args);
    return Variant::boolean(session_->call([&] { return execute(request); }));
  }

  // The office searches on from where it is told, through the story and past its end into the
  // others; each story's text is one stretch of that order, so the first match outside the
  // story ends the search.
  bool execute(const FindRequest& request) {
    const Reference<css::util::XReplaceable> searchable(requireOpen(*document_), UNO_QUERY_THROW);
    const Reference<css::util::XSearchDescriptor> descriptor = searchable->createSearchDescriptor();
    descriptor->setSearchString(toOU(request.pattern.text));
    const Reference<css::beans::XPropertySet> options(descriptor, UNO_QUERY_THROW);
    options->setPropertyValue("SearchCaseSensitive", Any(request.matchCase));
    options->setPropertyValue("SearchWords", Any(request.wholeWord));
    options->setPropertyValue("SearchRegularExpression", Any(request.pattern.regularExpression));
    options->setPropertyValue("SearchBackwards", Any(!request.forward));

    const SearchScope scope = range_->searchScope();
    const Reference<css::text::XTextRange> from =
        scope.wholeStory ? (request.forward ? scope.story->getStart() : scope.story->getEnd())
                         : (request.forward ? scope.range->getStart() : scope.range->getEnd());
    Reference<css::text::XTextRange> found;
    Reference<css::text::XTextRange> match(searchable->findNext(from, descriptor), UNO_QUERY);
    while (match.is() && inScope(scope, match, request.forward)) {
      found = match;
      if (request.replace == wdReplaceNone || !request.replaceWith) break;
      const std::u16string text = toU16(match->getString());
      try {
        match->setString(toOU(replacement(*request.replaceWith, text, request.wildcards)));
      } catch (const PatternError& error) {
        throw AutomationError::serverException(base::fromUtf8(error.what()), status::word::kCommandFailed);
      }
      if (request.replace == wdReplaceOne) break;
      // On from the match, so that a replacement holding the searched text is not searched again.
      match.set(searchable->findNext(request.forward ? match->getEnd() : match->getStart(), descriptor), UNO_QUERY);
    }
    // Word's range becomes what was found, or replaced once; replacing all leaves it.
    if (found.is() && request.replace != wdReplaceAll) range_->redefine(found);
    return found.is();
  }

  // Within the story, and within the range unless the range is collapsed: a collapsed range
  // searches on to the end of its story.
  static bool inScope(const SearchScope& scope, const Reference<css::text::XTextRange>& match, bool forward) {
    if (scope.wholeStory || scope.collapsed) return liesIn(scope.story, match);
    const Reference<css::text::XTextRangeCompare> compare(scope.story, UNO_QUERY_THROW);
    try {
      return forward ? compare->compareRegionEnds(match, scope.range) >= 0
                     : compare->compareRegionStarts(scope.range, match) >= 0;
    } catch (const css::lang::IllegalArgumentException&) {
      return false;  // past the story
    }
  }

  std::shared_ptr<WordSession> session_;
  std::shared_ptr<OpenDocument> document_;
  std::shared_ptr<SearchedRange> range_;
};

}  // namespace

Variant makeFind(std::shared_ptr<WordSession> session, std::shared_ptr<OpenDocument> document,
                 std::shared_ptr<SearchedRange> range) {
  return Variant(std::make_shared<Find>(std::move(session), std::move(document), std::move(range)));
}

}  // namespace wordserver
