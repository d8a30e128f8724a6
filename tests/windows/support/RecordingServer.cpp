#include "tests/windows/support/RecordingServer.h"

#include <objbase.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cwctype>
#include <map>
#include <optional>
#include <stdexcept>
#include <utility>

#include "base/Utf.h"
#include "tests/support/FakePictures.h"
#include "tests/support/FakeStories.h"
#include "tests/support/WordKeeping.h"
#include "wordauto/automation/com/ComObject.h"
#include "wordauto/automation/com/ComOwners.h"

namespace wintest {

const CLSID kInProcessClsid = {0x5c1b8a3e, 0x7d1f, 0x4e0a, {0x9b, 0x59, 0x2b, 0x0d, 0x6c, 0x7e, 0x4f, 0x11}};
const CLSID kLocalServerClsid = {0x5c1b8a3e, 0x7d1f, 0x4e0a, {0x9b, 0x59, 0x2b, 0x0d, 0x6c, 0x7e, 0x4f, 0x12}};

namespace {

std::u16string u16(const wchar_t* text) {
  std::u16string out;
  for (; text && *text; ++text) out += static_cast<char16_t>(*text);
  return out;
}

std::u16string folded(std::u16string name) {
  for (auto& c : name) c = static_cast<char16_t>(std::towlower(c));
  return name;
}

std::string hex(unsigned long value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "0x%08lx", value);
  return buffer;
}

std::string flagsText(WORD flags) {
  std::string text;
  const std::pair<WORD, const char*> names[] = {{DISPATCH_METHOD, "METHOD"},
                                                {DISPATCH_PROPERTYGET, "PROPERTYGET"},
                                                {DISPATCH_PROPERTYPUT, "PROPERTYPUT"},
                                                {DISPATCH_PROPERTYPUTREF, "PROPERTYPUTREF"}};
  for (const auto& [flag, name] : names) {
    if (flags & flag) text += (text.empty() ? "" : "|") + std::string(name);
  }
  return text.empty() ? "0" : text;
}

}  // namespace

struct RecordingServer::State {
  std::vector<std::string> ownLog;
  HANDLE dialogStop = nullptr;
  IDispatch* sharedApp = nullptr;  // handed to every client when set; held by the State
  void showDialog(const std::string& member);
  std::vector<std::string>* log = &ownLog;
  std::map<std::string, Answer> answers;
  std::vector<std::u16string> rejected;           // folded
  std::map<std::u16string, DISPID> ids;           // folded name -> DISPID
  std::map<const IDispatch*, std::string> paths;  // live objects
  // What Word holds after a put of "Text", by the object's key: its path with the arguments that
  // reached it, so that each cell keeps its own.
  std::map<std::string, std::u16string> texts;
  fake::FakeStories stories;
  fake::FakePictures pictures;
  bool cellLosesLineBreaks = false;
  DISPID nextId = 100;
  int creations = 0;
  std::function<void(const std::string&)> listener;

  DISPID idOf(const std::u16string& name) {
    auto [it, added] = ids.try_emplace(folded(name), nextId);
    if (added) ++nextId;
    return it->second;
  }
  bool isRejected(const std::u16string& name) const {
    for (const auto& r : rejected) {
      if (r == folded(name)) return true;
    }
    return false;
  }
};

namespace {

using State = RecordingServer::State;

// The documents that open and add return are the client's own: "Doc".
std::string objectName(const std::string& target) {
  return target == "App.documents.open" || target == "App.documents.add" ? "Doc" : target;
}

std::string describe(const VARIANT& v, const State& state) {
  switch (V_VT(&v)) {
    case VT_EMPTY: return "empty";
    case VT_I4: return "i4 " + std::to_string(V_I4(&v));
    case VT_I4 | VT_BYREF: return "i4& " + std::to_string(*V_I4REF(&v));
    case VT_BSTR: return "str \"" + base::toUtf8(u16(V_BSTR(&v))) + "\"";
    case VT_BSTR | VT_BYREF: return "str& \"" + base::toUtf8(u16(*V_BSTRREF(&v))) + "\"";
    case VT_BOOL: return "bool " + std::to_string(V_BOOL(&v));
    case VT_ERROR:
      return V_ERROR(&v) == DISP_E_PARAMNOTFOUND ? "omitted" : "error " + hex(static_cast<unsigned long>(V_ERROR(&v)));
    case VT_DISPATCH: {
      auto it = state.paths.find(V_DISPATCH(&v));
      return "obj " + (it == state.paths.end() ? std::string("?") : it->second);
    }
    case VT_VARIANT | VT_BYREF: return "var& " + describe(*V_VARIANTREF(&v), state);
    default: return "vt " + hex(V_VT(&v));
  }
}

// An argument as a key shows it: its value alone, however it was passed.
std::string keyOf(const VARIANT& v, const State& state) {
  if (V_VT(&v) == VT_I4) return std::to_string(V_I4(&v));
  if (V_VT(&v) == (VT_I4 | VT_BYREF)) return std::to_string(*V_I4REF(&v));
  if (V_VT(&v) == (VT_VARIANT | VT_BYREF)) return keyOf(*V_VARIANTREF(&v), state);
  return describe(v, state);
}

// A string argument's text; empty for any other.
std::u16string textOf(const VARIANT& v) {
  if (V_VT(&v) == VT_BSTR) return u16(V_BSTR(&v));
  if (V_VT(&v) == (VT_BSTR | VT_BYREF)) return u16(*V_BSTRREF(&v));
  return {};
}

HRESULT answerInt(VARIANT* result, std::int32_t value) {
  if (result) {
    V_VT(result) = VT_I4;
    V_I4(result) = value;
  }
  return S_OK;
}

HRESULT answerText(VARIANT* result, const std::u16string& text) {
  if (result) {
    V_VT(result) = VT_BSTR;
    V_BSTR(result) = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.data()), static_cast<UINT>(text.size()));
  }
  return S_OK;
}

HRESULT answerBool(VARIANT* result, bool value) {
  if (result) {
    V_VT(result) = VT_BOOL;
    V_BOOL(result) = value ? VARIANT_TRUE : VARIANT_FALSE;
  }
  return S_OK;
}

// Word's Nothing: an object reference that is null.
HRESULT answerNothing(VARIANT* result) {
  if (result) {
    V_VT(result) = VT_DISPATCH;
    V_DISPATCH(result) = nullptr;
  }
  return S_OK;
}

// A failure as Word reports one: an exception with its description and Word's error code.
HRESULT wordException(EXCEPINFO* info, const char16_t* description, unsigned long code) {
  if (info) {
    *info = {};
    info->bstrSource = SysAllocString(L"Microsoft Word");
    info->bstrDescription = SysAllocString(reinterpret_cast<const OLECHAR*>(description));
    info->scode = static_cast<SCODE>(code);
  }
  return DISP_E_EXCEPTION;
}

class RecordingObject final : public automation::com::ComObject<IDispatch, IID_IDispatch> {
 public:
  RecordingObject(std::shared_ptr<State> state, std::string path, std::string key)
      : state_(std::move(state)), path_(std::move(path)), key_(std::move(key)) {
    state_->paths[this] = path_;
  }

  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }

  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    Resolution resolution{{}, {}, iid == IID_NULL};
    bool unknown = false;
    for (UINT i = 0; i < count; ++i) {
      const std::u16string name = u16(names[i]);
      ids[i] = state_->isRejected(name) ? DISPID_UNKNOWN : state_->idOf(name);
      unknown = unknown || ids[i] == DISPID_UNKNOWN;
      resolution.names.push_back(base::toUtf8(name));
      resolution.ids.push_back(ids[i]);
    }
    resolved_ = std::move(resolution);
    return unknown ? DISP_E_UNKNOWNNAME : S_OK;
  }

  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                   EXCEPINFO* info, UINT*) override {
    // Each request must come straight after its own GetIDsOfNames.
    const std::optional<Resolution> resolution = std::exchange(resolved_, std::nullopt);
    const bool resolved = resolution && !resolution->ids.empty() && resolution->ids[0] == id;
    const std::string member = resolved ? resolution->names[0] : "<not resolved>";

    std::string line = path_ + "." + member + " " + flagsText(flags) + " [";
    std::size_t namedOthers = 0;
    std::vector<std::string> argumentNames;  // of rgvarg's named ones, in its order
    for (UINT i = 0; i < params->cArgs; ++i) {
      if (i > 0) line += ", ";
      if (i < params->cNamedArgs) {
        const DISPID named = params->rgdispidNamedArgs[i];
        argumentNames.push_back(nameOf(named, resolved ? &*resolution : nullptr));
        line += argumentNames.back() + ":=";
        if (named != DISPID_PROPERTYPUT) ++namedOthers;
      }
      line += describe(params->rgvarg[i], *state_);
    }
    line += "]";
    if (result) line += " -> result";
    if (iid != IID_NULL || (resolution && !resolution->nullIid)) line += " <riid not IID_NULL>";
    if (resolved && resolution->names.size() != namedOthers + 1) {
      line += " <" + std::to_string(resolution->names.size()) + " names resolved>";
    }
    state_->log->push_back(line);
    if (state_->listener) state_->listener(line);

    const std::string target = path_ + "." + member;
    // Closed unsaved, the template opens as it was.
    if (target == "App.documents.open") state_->stories.reopened();
    if (auto it = state_->answers.find(target); it != state_->answers.end()) {
      // A copy: the answer may replace itself.
      const Answer answer = it->second;
      return answer(*params, result, info);
    }
    const bool put = flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF);
    if (put && resolved && folded(base::fromUtf8(member)) == u"text") state_->pictures.textPut(key_);
    if (resolved) {
      if (const std::optional<HRESULT> hr = pictureAnswer(member, put, *params, result, info)) return *hr;
      if (const std::optional<HRESULT> hr = storyAnswer(member, put, *params, argumentNames, result, info)) return *hr;
    }
    if (resolved && folded(base::fromUtf8(member)) == u"text") {
      if (put && params->cArgs > 0) {
        std::u16string kept = fake::keptAsWordKeepsIt(textOf(params->rgvarg[0]));
        if (state_->cellLosesLineBreaks) std::erase(kept, u'\v');
        state_->texts[key_] = std::move(kept);
        return S_OK;
      }
      if (const auto it = state_->texts.find(key_); it != state_->texts.end() && result) {
        // A cell's range ends with Word's end-of-cell mark.
        const std::u16string key = folded(base::fromUtf8(key_));
        const bool cell = key.find(u".cell(") != std::u16string::npos && key.ends_with(u".range");
        V_VT(result) = VT_BSTR;
        const std::u16string text = it->second + (cell ? u"\r\a" : u"");
        V_BSTR(result) =
            SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.data()), static_cast<UINT>(text.size()));
        return S_OK;
      }
    }
    if (result && !put) {
      std::string key = objectName(target) == "Doc" ? "Doc" : key_ + "." + member;
      // Positional arguments, first to last: rgvarg holds them last first, after the named ones.
      if (params->cArgs > params->cNamedArgs) {
        key += "(";
        for (UINT i = params->cArgs; i > params->cNamedArgs; --i) {
          key += (i < params->cArgs ? "," : "") + keyOf(params->rgvarg[i - 1], *state_);
        }
        key += ")";
      }
      V_VT(result) = VT_DISPATCH;
      V_DISPATCH(result) = new RecordingObject(state_, objectName(target), std::move(key));
    }
    return S_OK;
  }

 private:
  struct Resolution {
    std::vector<std::string> names;
    std::vector<DISPID> ids;
    bool nullIid;
  };

  ~RecordingObject() { state_->paths.erase(this); }

  HRESULT answerObject(VARIANT* result, const std::string& member, const std::string& kind, int id) {
    if (result) {
      V_VT(result) = VT_DISPATCH;
      V_DISPATCH(result) = new RecordingObject(state_, path_ + "." + member, "#" + kind + ":" + std::to_string(id));
    }
    return S_OK;
  }

  // A range's InlineShapes and a cell's margins, from FakePictures, as FakeWordServer answers them.
  std::optional<HRESULT> pictureAnswer(const std::string& member, bool put, DISPPARAMS& params, VARIANT* result,
                                       EXCEPINFO* info) {
    fake::FakePictures& pictures = state_->pictures;
    const std::string name = base::toUtf8(folded(base::fromUtf8(member)));
    constexpr std::string_view kShapes = ".InlineShapes";
    const UINT positional = params.cArgs - params.cNamedArgs;
    if (key_.ends_with(kShapes)) {
      const std::string range = key_.substr(0, key_.size() - kShapes.size());
      if (name == "addpicture") return answerObject(result, member, "picture", pictures.add(range));
      if (name == "count") return answerInt(result, pictures.count(range));
      if (name == "item" && positional > 0) {
        const std::optional<int> picture =
            pictures.item(range, std::stoi(keyOf(params.rgvarg[params.cArgs - 1], *state_)));
        if (!picture) return wordException(info, u"The requested member of the collection does not exist.", 0x800A1735);
        return answerObject(result, member, "picture", *picture);
      }
    } else if (key_.starts_with("#picture:") && name == "range") {
      if (result) {
        V_VT(result) = VT_DISPATCH;
        V_DISPATCH(result) =
            new RecordingObject(state_, path_ + "." + member, pictures.rangeOf(std::stoi(key_.substr(9))));
      }
      return S_OK;
    } else if (key_.starts_with("#picture:") && (name == "width" || name == "height")) {
      fake::FakePictures::Size& size = pictures.size(std::stoi(key_.substr(key_.find(':') + 1)));
      std::int32_t& held = name == "width" ? size.width : size.height;
      if (!put) return answerInt(result, held);
      if (params.cArgs > 0) held = std::stoi(keyOf(params.rgvarg[0], *state_));
      return S_OK;
    } else if (!put && base::toUtf8(folded(base::fromUtf8(key_))).find(".cell(") != std::string::npos) {
      if (const std::optional<std::int32_t> padding = fake::FakePictures::padding(name)) {
        return answerInt(result, *padding);
      }
    }
    return std::nullopt;
  }

  // The document's stories, their searches and the ranges found, from FakeStories, as
  // FakeWordServer answers them; none when the request is not theirs.
  std::optional<HRESULT> storyAnswer(const std::string& member, bool put, DISPPARAMS& params,
                                     const std::vector<std::string>& argumentNames, VARIANT* result,
                                     EXCEPINFO* info) {
    fake::FakeStories& stories = state_->stories;
    const std::u16string name = folded(base::fromUtf8(member));
    // The objects of stories are keyed "#story:2", "#search:0"...
    const auto colon = key_.find(':');
    const bool ours = key_.starts_with('#') && colon != std::string::npos;
    const std::string kind = ours ? key_.substr(1, colon - 1) : std::string();
    const int id = ours ? std::stoi(key_.substr(colon + 1)) : 0;
    const UINT positional = params.cArgs - params.cNamedArgs;
    if (kind.empty()) {
      if (put || name != u"item" || positional == 0 || !key_.ends_with(".StoryRanges")) return std::nullopt;
      const std::optional<int> story = stories.story(std::stoi(keyOf(params.rgvarg[params.cArgs - 1], *state_)), 0);
      if (!story) return wordException(info, u"The requested member of the collection does not exist.", 0x800A1735);
      return answerObject(result, member, "story", *story);
    }
    if (kind == "story") {
      if (name == u"text" && !put) return answerText(result, stories.text(id));
      if (name == u"duplicate") return answerObject(result, member, "search", stories.search(id));
      if (name == u"shaperange") return answerObject(result, member, "shapes", id);
      if (name == u"nextstoryrange") {
        int index = 0;
        while (stories.story(stories.typeOf(id), index) != id) ++index;
        const std::optional<int> next = stories.story(stories.typeOf(id), index + 1);
        if (next) return answerObject(result, member, "story", *next);
        return answerNothing(result);
      }
    } else if (kind == "shapes") {
      if (name == u"count") return answerInt(result, 0);
    } else if (kind == "search") {
      if (name == u"find") return answerObject(result, member, "find", id);
      if (name == u"duplicate") return answerObject(result, member, "site", stories.site(id));
      if (name == u"collapse") {
        stories.collapseToEnd(id);
        return S_OK;
      }
    } else if (kind == "find") {
      if (name == u"execute") {
        bool found = false;
        for (std::size_t i = 0; i < argumentNames.size(); ++i) {
          if (folded(base::fromUtf8(argumentNames[i])) == u"findtext") {
            found = stories.execute(id, textOf(params.rgvarg[i]));
          }
        }
        return answerBool(result, found);
      }
    } else if (kind == "site" || kind == "siteend") {
      // Laid out on page 1, a site to a line from 200 pt down, 12 pt high, 12 pt a character.
      constexpr std::int32_t left = 100;
      if (kind == "site" && name == u"text") {
        if (put && params.cArgs > 0) {
          stories.write(id, textOf(params.rgvarg[0]));
          return S_OK;
        }
        return answerText(result, stories.siteText(id));
      }
      if (name == u"duplicate") return answerObject(result, member, "siteend", id);
      if (name == u"collapse") return S_OK;
      if (name == u"font") return answerObject(result, member, "sitefont", id);
      if (name == u"paragraphformat") return answerObject(result, member, "siteformat", id);
      if (name == u"information" && positional > 0) {
        switch (std::stoi(keyOf(params.rgvarg[params.cArgs - 1], *state_))) {
          case 3: return answerInt(result, 1);
          case 5:
            return answerInt(
                result, kind == "site" ? left : left + 12 * static_cast<std::int32_t>(stories.siteText(id).size()));
          case 6: return answerInt(result, 200 + 20 * id);
          case 12: return answerBool(result, stories.siteInTable(id));
          default: break;
        }
      }
    } else if (kind == "sitefont" && name == u"size") {
      return answerInt(result, 12);
    } else if (kind == "siteformat") {
      if (name == u"linespacingrule") return answerInt(result, 0);  // single
      if (name == u"linespacing") return answerInt(result, 12);
    }
    return std::nullopt;
  }

  static std::string nameOf(DISPID id, const Resolution* resolution) {
    if (id == DISPID_PROPERTYPUT) return "DISPID_PROPERTYPUT";
    if (resolution) {
      for (std::size_t k = 1; k < resolution->ids.size(); ++k) {
        if (resolution->ids[k] == id) return resolution->names[k];
      }
    }
    return "<dispid " + std::to_string(id) + ">";
  }

  std::shared_ptr<State> state_;
  std::string path_;
  std::string key_;
  std::optional<Resolution> resolved_;
};

class Factory final : public automation::com::ComObject<IClassFactory, IID_IClassFactory> {
 public:
  explicit Factory(std::shared_ptr<State> state) : state_(std::move(state)) {}


  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
    if (outer) return CLASS_E_NOAGGREGATION;
    ++state_->creations;
    if (state_->sharedApp) return state_->sharedApp->QueryInterface(iid, out);
    auto* app = new RecordingObject(state_, "App", "App");
    const HRESULT hr = app->QueryInterface(iid, out);
    app->Release();
    return hr;
  }
  HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }

 private:
  ~Factory() = default;
  std::shared_ptr<State> state_;
};

// Owns an open registry key.
struct Key {
  HKEY handle = nullptr;
  Key() = default;
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;
  ~Key() {
    if (handle) RegCloseKey(handle);
  }
};

// A put's value as the server got it.
const VARIANT& putValue(const DISPPARAMS& params) { return params.rgvarg[0]; }

std::u16string flipCase(std::u16string text) {
  for (auto& c : text) {
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    else if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  }
  return text;
}

}  // namespace

RecordingServer::RecordingServer() : state_(std::make_shared<State>()) {
  answer("App.documents.Count", [](DISPPARAMS&, VARIANT* result, EXCEPINFO*) { return answerInt(result, 0); });
  answer("App.Name", [](DISPPARAMS&, VARIANT* result, EXCEPINFO*) { return answerText(result, u"Microsoft Word"); });
}

// Word's modal dialog: its own message loop, serving what comes in meanwhile.
void RecordingServer::State::showDialog(const std::string& member) {
  const auto line = [this](const std::string& text) {
    log->push_back(text);
    if (listener) listener(text);
  };
  line("dialog: " + member + " waits for a click");
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(5);
  for (;;) {
    const DWORD woken = MsgWaitForMultipleObjects(dialogStop ? 1 : 0, &dialogStop, FALSE, 100, QS_ALLINPUT);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    bool applicationHeld = false;
    for (const auto& [object, path] : paths) applicationHeld = applicationHeld || path == "App";
    if (!applicationHeld) return line("dialog closed: client gone");
    if (dialogStop && woken == WAIT_OBJECT_0) return line("dialog closed: clicked");
    if (std::chrono::steady_clock::now() > giveUp) return line("dialog closed: given up");
  }
}

void RecordingServer::behaveAs(const WordBehaviour& behaviour, HANDLE click) {
  state_->dialogStop = click;
  state_->cellLosesLineBreaks = behaviour.cellLosesLineBreaks;
  const std::u16string name = behaviour.name;
  answer("App.Name", [name](DISPPARAMS&, VARIANT* result, EXCEPINFO*) { return answerText(result, name); });
  auto alertsOff = std::make_shared<bool>(false);
  answer("App.DisplayAlerts", [alertsOff](DISPPARAMS& params, VARIANT*, EXCEPINFO*) {
    const VARIANT& value = putValue(params);
    *alertsOff = V_VT(&value) == VT_I4 && V_I4(&value) == 0;
    return S_OK;
  });
  if (behaviour.printDialog || behaviour.printDialogUnlessAlertsOff) {
    const bool always = behaviour.printDialog;
    std::weak_ptr<State> weak = state_;
    answer("Doc.PrintOut", [weak, alertsOff, always](DISPPARAMS&, VARIANT*, EXCEPINFO*) {
      if (always || !*alertsOff) {
        if (auto state = weak.lock()) state->showDialog("Doc.PrintOut");
      }
      return S_OK;
    });
  }
  if (behaviour.openFailsOnTwoLines) {
    answer("App.documents.open", [](DISPPARAMS& params, VARIANT*, EXCEPINFO* info) {
      // The file name is the last of rgvarg: the first positional argument.
      const std::u16string path = textOf(params.rgvarg[params.cArgs - 1]);
      if (info) {
        *info = {};
        info->bstrSource = SysAllocString(L"Microsoft Word");
        const std::u16string text =
            u"Sorry, we couldn't find your file. Was it moved, renamed, or deleted?\r (" + path + u")";
        info->bstrDescription =
            SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.data()), static_cast<UINT>(text.size()));
        info->scode = static_cast<SCODE>(0x800A1436);  // Word's 5174
      }
      return DISP_E_EXCEPTION;
    });
  }
  if (behaviour.openReturnsNothing) {
    answer("App.documents.open", [](DISPPARAMS&, VARIANT*, EXCEPINFO*) { return S_OK; });
  }
  if (!behaviour.userDocument.empty()) {
    // The name as Word keeps it need not be spelled as the client typed it.
    const std::u16string fullName = flipCase(behaviour.userDocument);
    answer("App.documents.Count", [](DISPPARAMS&, VARIANT* result, EXCEPINFO*) { return answerInt(result, 1); });
    answer("App.documents.Item.FullName",
           [fullName](DISPPARAMS&, VARIANT* result, EXCEPINFO*) { return answerText(result, fullName); });
    answer("App.documents.Item.Saved", [](DISPPARAMS&, VARIANT* result, EXCEPINFO*) { return answerBool(result, false); });
  }
}


RecordingServer::RecordingServer(std::vector<std::string>& log) : RecordingServer() { state_->log = &log; }

RecordingServer::~RecordingServer() {
  if (IDispatch* app = std::exchange(state_->sharedApp, nullptr)) app->Release();
}

IDispatch* RecordingServer::oneApplication() {
  if (!state_->sharedApp) state_->sharedApp = new RecordingObject(state_, "App", "App");
  state_->sharedApp->AddRef();
  return state_->sharedApp;
}

std::vector<std::string>& RecordingServer::log() { return *state_->log; }

IDispatch* RecordingServer::newObject(const std::string& path) { return new RecordingObject(state_, path, path); }

void RecordingServer::answer(const std::string& target, Answer answer) { state_->answers[target] = std::move(answer); }

void RecordingServer::stories(std::vector<fake::StoryText> stories) { state_->stories.set(std::move(stories)); }

std::u16string RecordingServer::storyText(int type, int index) const {
  const std::optional<int> story = state_->stories.story(type, index);
  return story ? state_->stories.text(*story) : std::u16string();
}

void RecordingServer::rejectName(const std::u16string& name) { state_->rejected.push_back(folded(name)); }

int RecordingServer::liveObjects() const { return static_cast<int>(state_->paths.size()); }

int RecordingServer::creations() const { return state_->creations; }

std::vector<std::string> RecordingServer::liveObjectNames() const {
  std::vector<std::string> names;
  for (const auto& [object, path] : state_->paths) names.push_back(path);
  std::sort(names.begin(), names.end());
  return names;
}

void RecordingServer::onRecord(std::function<void(const std::string&)> listener) {
  state_->listener = std::move(listener);
}

namespace {

std::wstring clsidText(const CLSID& clsid) {
  wchar_t text[40];
  StringFromGUID2(clsid, text, 40);
  return text;
}

void setDefaultValue(const std::wstring& path, const std::wstring& value) {
  Key key;
  if (RegCreateKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, REG_OPTION_VOLATILE, KEY_WRITE, nullptr, &key.handle,
                      nullptr) != ERROR_SUCCESS ||
      RegSetValueExW(key.handle, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                     static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))) != ERROR_SUCCESS) {
    throw std::runtime_error("cannot write under HKEY_CLASSES_ROOT");
  }
}

// The CLSID a ProgID names, if it is registered at all.
std::optional<std::wstring> registeredClsid(const std::wstring& progId) {
  Key key;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, progId.c_str(), 0, KEY_READ, &key.handle) != ERROR_SUCCESS) return std::nullopt;
  wchar_t value[64] = {};
  LONG size = sizeof value - sizeof(wchar_t);
  if (RegQueryValueW(key.handle, L"CLSID", value, &size) != ERROR_SUCCESS) return L"";
  return value;
}

}  // namespace

ProgIdRegistration::ProgIdRegistration(const std::wstring& progId, const CLSID& clsid,
                                       const std::wstring& localServerCommand)
    : progId_(progId), clsidKey_(L"CLSID\\" + clsidText(clsid)) {
  if (const auto existing = registeredClsid(progId)) {
    // What an interrupted test left behind may go; anything else is the system's own.
    if (*existing != clsidText(kInProcessClsid) && *existing != clsidText(kLocalServerClsid)) {
      throw std::runtime_error("the ProgID is registered already; the tests will not replace it");
    }
    RegDeleteTreeW(HKEY_CLASSES_ROOT, progId.c_str());
  }
  try {
    setDefaultValue(progId + L"\\CLSID", clsidText(clsid));
    if (!localServerCommand.empty()) setDefaultValue(clsidKey_ + L"\\LocalServer32", localServerCommand);
  } catch (...) {
    removeKeys();
    throw;
  }
}

ProgIdRegistration::~ProgIdRegistration() { removeKeys(); }

void ProgIdRegistration::removeKeys() {
  RegDeleteTreeW(HKEY_CLASSES_ROOT, progId_.c_str());
  RegDeleteTreeW(HKEY_CLASSES_ROOT, clsidKey_.c_str());
}

ClassObject::ClassObject(RecordingServer& server, const CLSID& clsid, DWORD context, DWORD flags) {
  auto* factory = new Factory(server.state_);
  const HRESULT hr = CoRegisterClassObject(clsid, factory, context, flags, &cookie_);
  factory->Release();  // COM holds its own reference while registered
  if (FAILED(hr)) throw std::runtime_error("CoRegisterClassObject failed");
}

ClassObject::~ClassObject() { CoRevokeClassObject(cookie_); }

ClassRegistration::ClassRegistration(RecordingServer& server, const std::wstring& progId)
    : progId_(progId, kInProcessClsid), object_(server, kInProcessClsid, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE) {}

}  // namespace wintest
