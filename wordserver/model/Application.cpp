// Application: the root object, one per office process.

#include "model/ModelObject.h"
#include "model/Objects.h"

namespace wordserver {

namespace {

// There is no Normal template behind it: callers only ask whether it needs saving, and nothing
// here is ever saved.
class NormalTemplate : public ModelObject {
 public:
  explicit NormalTemplate(std::shared_ptr<WordSession> session) : session_(std::move(session)) {}

 protected:
  Variant invoke(Request request, const std::u16string& member, const Arguments& args) override {
    session_->requireRunning();
    if (member == u"saved") {
      if (request == Request::Put) session_->normalTemplateSaved = args.positional.at(0).asBool();
      return Variant::boolean(session_->normalTemplateSaved);
    }
    notFound();
  }

 private:
  std::shared_ptr<WordSession> session_;
};

class Application : public ModelObject {
 public:
  explicit Application(std::shared_ptr<WordSession> session) : session_(std::move(session)) {}

 protected:
  Variant invoke(Request request, const std::u16string& member, const Arguments& args) override {
    session_->requireRunning();
    if (member == u"visible") {
      // There is no window to show; the setting is kept so it reads back as put.
      if (request == Request::Put) session_->visible = args.positional.at(0).asBool();
      return Variant::boolean(session_->visible);
    }
    if (member == u"displayalerts") {
      // The office never shows a dialog; the setting is kept so it reads back as put.
      if (request == Request::Put) session_->displayAlerts = args.positional.at(0).asInt32();
      return Variant(session_->displayAlerts);
    }
    if (member == u"automationsecurity") {
      if (request == Request::Put) session_->automationSecurity = args.positional.at(0).asInt32();
      return Variant(session_->automationSecurity);
    }
    if (member == u"name") {
      if (request == Request::Put) unknownKind();
      return Variant(u"LibreOffice Writer");
    }
    if (member == u"normaltemplate") {
      if (request == Request::Put) unknownKind();
      return Variant(std::make_shared<NormalTemplate>(session_));
    }
    if (member == u"documents") {
      if (request == Request::Put) unknownKind();
      return makeDocuments(session_);
    }
    if (member == u"activedocument") {
      if (request == Request::Put) unknownKind();
      return makeDocument(session_, session_->active());
    }
    if (member == u"selection") {
      if (request == Request::Put) unknownKind();
      return makeSelection(session_, session_->active());
    }
    if (member == u"printout") {
      if (request == Request::Put) unknownKind();
      session_->printActive();
      return {};
    }
    if (member == u"quit") {
      if (request == Request::Put) unknownKind();
      // SaveChanges is not honoured: nothing this server opens is ever written back.
      session_->quit();
      return {};
    }
    notFound();
  }

 private:
  std::shared_ptr<WordSession> session_;
};

}  // namespace

Variant makeApplication(std::shared_ptr<WordSession> session) {
  return Variant(std::make_shared<Application>(std::move(session)));
}

}  // namespace wordserver
