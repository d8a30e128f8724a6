// Application: the root object, one per office process.

#include <array>

#include "wordserver/model/ModelObject.h"
#include "wordserver/model/Objects.h"

namespace wordserver {

namespace {

// There is no Normal template behind it: callers only ask whether it needs saving, and nothing
// here is ever saved.
class NormalTemplate : public ModelObject {
 public:
  explicit NormalTemplate(std::shared_ptr<WordSession> session) : session_(std::move(session)) {}

 protected:
  Variant invoke(Request request, const std::u16string& member, const Arguments& args) override {
    static constexpr std::array members = {
        entry(u"saved", kAnyRequest, &NormalTemplate::saved),
    };
    session_->requireRunning();  // before the member is looked for: after a quit every request fails
    return answer(*this, members, request, member, args);
  }

 private:
  Variant saved(Request request, const Arguments& args) {
    if (request == Request::Put) session_->normalTemplateSaved = args.positional.at(0).asBool();
    return Variant::boolean(session_->normalTemplateSaved);
  }

  std::shared_ptr<WordSession> session_;
};

class Application : public ModelObject {
 public:
  explicit Application(std::shared_ptr<WordSession> session) : session_(std::move(session)) {}

 protected:
  Variant invoke(Request request, const std::u16string& member, const Arguments& args) override {
    static constexpr std::array members = {
        entry(u"visible", kAnyRequest, &Application::visible),
        entry(u"displayalerts", kAnyRequest, &Application::displayAlerts),
        entry(u"automationsecurity", kAnyRequest, &Application::automationSecurity),
        entry(u"name", kGetOrCall, &Application::name),
        entry(u"version", kGetOrCall, &Application::version),
        entry(u"build", kGetOrCall, &Application::build),
        entry(u"normaltemplate", kGetOrCall, &Application::normalTemplate),
        entry(u"documents", kGetOrCall, &Application::documents),
        entry(u"activedocument", kGetOrCall, &Application::activeDocument),
        entry(u"selection", kGetOrCall, &Application::selection),
        entry(u"printout", kMethod, &Application::printOut),
        entry(u"quit", kMethod, &Application::quit),
    };
    session_->requireRunning();  // before the member is looked for: after a quit every request fails
    return answer(*this, members, request, member, args);
  }

 private:
  // There is no window to show; the setting is kept so it reads back as put.
  Variant visible(Request request, const Arguments& args) {
    if (request == Request::Put) session_->visible = args.positional.at(0).asBool();
    return Variant::boolean(session_->visible);
  }

  // The office never shows a dialog; the setting is kept so it reads back as put.
  Variant displayAlerts(Request request, const Arguments& args) {
    if (request == Request::Put) session_->displayAlerts = args.positional.at(0).asInt32();
    return Variant(session_->displayAlerts);
  }

  Variant automationSecurity(Request request, const Arguments& args) {
    if (request == Request::Put) session_->automationSecurity = args.positional.at(0).asInt32();
    return Variant(session_->automationSecurity);
  }

  Variant name(Request, const Arguments&) { return Variant(u"LibreOffice Writer"); }

  // Word 2016 and later's, for callers that check which Word they drive.
  Variant version(Request, const Arguments&) { return Variant(u"16.0"); }
  Variant build(Request, const Arguments&) { return Variant(u"16.0.0"); }

  Variant normalTemplate(Request, const Arguments&) { return Variant(std::make_shared<NormalTemplate>(session_)); }

  Variant documents(Request, const Arguments&) { return makeDocuments(session_); }

  Variant activeDocument(Request, const Arguments&) { return makeDocument(session_, session_->active()); }

  Variant selection(Request, const Arguments&) { return makeSelection(session_, session_->active()); }

  Variant printOut(Request, const Arguments&) {
    session_->printActive();
    return {};
  }

  // SaveChanges is not honoured: nothing this server opens is ever written back.
  Variant quit(Request, const Arguments&) {
    session_->quit();
    return {};
  }

  std::shared_ptr<WordSession> session_;
};

}  // namespace

Variant makeApplication(std::shared_ptr<WordSession> session) {
  return Variant(std::make_shared<Application>(std::move(session)));
}

}  // namespace wordserver
