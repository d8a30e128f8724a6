// Find on a range: Word's Execute with its positional and named arguments, searched with the
// office's own search within the range, and replacing one match or all of them.

#include <array>

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextContent.hpp>
#include <com/sun/star/text/XTextRangeCompare.hpp>
#include <com/sun/star/text/XTextTable.hpp>
#include <com/sun/star/util/XReplaceable.hpp>

#include "base/Utf.h"
#include "wordauto/WordConstants.h"
#include "wordserver/model/FindPattern.h"
#include "wordserver/model/ModelObject.h"
#include "wordserver/model/Objects.h"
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

// Whether a match lies in the document's main text: the body, or a table of it however deep,
// but not a frame, a header or a footer.
bool inMainText(const Reference<css::text::XTextRange>& match, const Reference<css::text::XText>& body) {
  Reference<css::text::XTextRange> range = match;
  for (int depth = 0; depth < 64 && range.is(); ++depth) {
    if (range->getText() == body) return true;
    const Reference<css::beans::XPropertySet> properties(range, UNO_QUERY);
    if (!properties.is()) return false;
    Reference<css::text::XTextContent> frame;
    properties->getPropertyValue("TextFrame") >>= frame;
    if (frame.is()) return false;
    Reference<css::text::XTextContent> table;
    properties->getPropertyValue("TextTable") >>= table;
    if (!table.is()) return false;
    range = table->getAnchor();
  }
  return false;
}

class Find : public ModelObject {
 public:
  Find(std::shared_ptr<WordSession> session, std::shared_ptr<OpenDocument> document,
       Reference<css::text::XTextRange> range, bool wholeStory)
      : session_(std::move(session)),
        document_(std::move(document)),
        range_(std::move(range)),
        wholeStory_(wholeStory) {}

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

  bool execute(const FindRequest& request) {
    const Reference<css::util::XReplaceable> searchable(requireOpen(*document_), UNO_QUERY_THROW);
    const Reference<css::util::XSearchDescriptor> descriptor = searchable->createSearchDescriptor();
    descriptor->setSearchString(toOU(request.pattern.text));
    const Reference<css::beans::XPropertySet> options(descriptor, UNO_QUERY_THROW);
    options->setPropertyValue("SearchCaseSensitive", Any(request.matchCase));
    options->setPropertyValue("SearchWords", Any(request.wholeWord));
    options->setPropertyValue("SearchRegularExpression", Any(request.pattern.regularExpression));
    options->setPropertyValue("SearchBackwards", Any(!request.forward));

    bool found = false;
    Reference<css::text::XTextRange> match(searchable->findFirst(descriptor), UNO_QUERY);
    while (match.is()) {
      if (inScope(match)) {
        found = true;
        if (request.replace == wdReplaceNone || !request.replaceWith) break;
        const std::u16string text = toU16(match->getString());
        try {
          match->setString(toOU(replacement(*request.replaceWith, text, request.wildcards)));
        } catch (const PatternError& error) {
          throw AutomationError::serverException(base::fromUtf8(error.what()), status::word::kCommandFailed);
        }
        if (request.replace == wdReplaceOne) break;
      }
      // On from the match, so that a replacement holding the searched text is not searched again.
      match.set(searchable->findNext(request.forward ? match->getEnd() : match->getStart(), descriptor), UNO_QUERY);
    }
    return found;
  }

  bool inScope(const Reference<css::text::XTextRange>& match) const {
    if (wholeStory_) return inMainText(match, document_->document->getText());
    const auto text = range_->getText();
    if (match->getText() != text) return false;
    const Reference<css::text::XTextRangeCompare> compare(text, UNO_QUERY_THROW);
    if (compare->compareRegionStarts(range_, match) < 0) return false;  // starts before the range
    // A collapsed range searches on to the end of its text.
    if (compare->compareRegionStarts(range_, range_->getEnd()) == 0) return true;
    return compare->compareRegionEnds(match, range_) >= 0;
  }

  std::shared_ptr<WordSession> session_;
  std::shared_ptr<OpenDocument> document_;
  Reference<css::text::XTextRange> range_;
  bool wholeStory_;
};

}  // namespace

Variant makeFind(std::shared_ptr<WordSession> session, std::shared_ptr<OpenDocument> document,
                 Reference<css::text::XTextRange> range, bool wholeStory) {
  return Variant(std::make_shared<Find>(std::move(session), std::move(document), std::move(range), wholeStory));
}

}  // namespace wordserver
