// Range: a stretch of text, here the text of a cell.

#include "model/ModelObject.h"
#include "model/Objects.h"
#include "office/UnoText.h"

namespace wordserver {

using css::uno::Reference;

namespace {

class Range : public ModelObject {
 public:
  Range(std::shared_ptr<WordSession> session, Reference<css::text::XTextRange> range)
      : session_(std::move(session)), range_(std::move(range)) {}

 protected:
  Variant invoke(Request request, const std::u16string& member, const Arguments& args) override {
    if (member == u"text") {
      if (request == Request::Put) {
        const std::u16string text = args.positional.at(0).asString();
        session_->call([&] { range_->setString(toOU(text)); });
        return {};
      }
      return Variant(session_->call([&] { return toU16(range_->getString()); }));
    }
    notFound();
  }

 private:
  std::shared_ptr<WordSession> session_;
  Reference<css::text::XTextRange> range_;
};

}  // namespace

Variant makeRange(std::shared_ptr<WordSession> session, Reference<css::text::XTextRange> range) {
  return Variant(std::make_shared<Range>(std::move(session), std::move(range)));
}

}  // namespace wordserver
