// The binding's side of IDispatch, against the recording server of the tests: flags, VARIANT
// types and order, named-argument DISPIDs, by-reference values coming back, results, failures.

#include "wordauto/automation/com/ComDispatch.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Utf.h"
#include "tests/support/FailureText.h"
#include "tests/support/Lines.h"
#include "tests/windows/support/AutomationFailure.h"
#include "tests/windows/support/ComApartment.h"
#include "tests/windows/support/RecordingServer.h"
#include "wordauto/automation/AutomationError.h"

using automation::Arguments;
using automation::AutomationError;
using automation::Variant;
using automation::VariantKind;
using automation::com::ComDispatch;
using automation::com::ComPtr;
using testsupport::Lines;

namespace {

// Drives a ComDispatch through the Variant `app` and checks what reaches the recording server and
// what comes back. A test makes a request on `app`, then compares the server's log, the result as
// rendered by show(), or the text and code of the thrown failure. Where a test needs a particular
// reply, it registers an answer for a path such as "App.Value" before making the request. The log
// keeps growing within a test, so a test that compares it whole either clears it first or counts
// on nothing having been sent.
std::string show(const Variant& v) {
  switch (v.kind()) {
    case VariantKind::Empty: return "empty";
    case VariantKind::Int32: return "i4 " + std::to_string(v.asInt32());
    case VariantKind::String: return "str \"" + base::toUtf8(v.asString()) + "\"";
    // Printed as the raw 16-bit number, so that a true which is not VARIANT_TRUE (-1) would show
    // up as a different text.
    case VariantKind::Boolean: return "bool " + std::to_string(static_cast<std::int16_t>(v.rawBoolean()));
    case VariantKind::Omitted: return "omitted";
    case VariantKind::Object: return "obj";
    case VariantKind::Bytes: {
      std::string shown = "bytes";
      // Each byte adds a blank and its decimal value, so an empty array shows as "bytes" alone.
      for (const std::uint8_t b : v.asBytes()) shown += " " + std::to_string(b);
      return shown;
    }
    default: return "reference";
  }
}

// A Dispatch that is not a COM object.
struct LocalObject : automation::Dispatch {
  Variant get(std::u16string_view) override { return {}; }
  Variant call(std::u16string_view, const Arguments&, automation::Result) override { return {}; }
  void put(std::u16string_view, const Variant&) override {}
};

// Member order matters: the apartment is built first and destroyed last, and `app` lets go of its
// object before the server and then COM itself go away.
class ComBinding : public testing::Test {
 protected:
  Variant wrap(IDispatch* object) { return Variant(std::make_shared<ComDispatch>(ComPtr<IDispatch>::adopt(object))); }

  wintest::ComApartment apartment;
  wintest::RecordingServer server;
  Variant app = wrap(server.newObject("App"));
};

}  // namespace

TEST_F(ComBinding, RequestsCarryTheirFlagsTypesAndNamedArguments) {
  // Fetched before the loop and held to its end: two cases pass it on, and it is the second of the
  // two live objects counted at the end. Its own request is cleared from the log by the first
  // round.
  const Variant content = app.get(u"Content");
  struct Case {
    std::function<void()> request;
    std::string sent;
  };
  const Case cases[] = {
      {[&] { app.get(u"Count"); }, "App.Count METHOD|PROPERTYGET [] -> result"},
      // resolved anew each time, never remembered
      {[&] { app.get(u"Count"); }, "App.Count METHOD|PROPERTYGET [] -> result"},
      {[&] {
         // DISPPARAMS holds arguments last first, so the 7 passed first is logged last. An omitted
         // argument and an empty one must stay distinguishable on the wire.
         app.call(u"Item", {{Variant(7), Variant(u"名"), Variant::boolean(true), Variant::omitted(), Variant()}});
       },
       "App.Item METHOD [empty, omitted, bool -1, str \"名\", i4 7] -> result"},
      {[&] { app.callDropping(u"Go", {{Variant::boolean(false)}}); }, "App.Go METHOD [bool 0]"},
      {[&] { app.callDropping(u"Go"); }, "App.Go METHOD []"},
      {[&] {
         // Named arguments stand ahead of the positional ones and are reversed as well: Unit,
         // Count after 1, "x" arrives as Count, Unit, "x", 1. No "-> result" follows, because
         // callDropping asks for none.
         app.callDropping(u"Move", {{Variant(1), Variant(u"x")}, {{u"Unit", Variant(5)}, {u"Count", Variant(2)}}});
       },
       "App.Move METHOD [Count:=i4 2, Unit:=i4 5, str \"x\", i4 1]"},
      {[&] {
         app.call(u"Find", {{}, {{u"Text", Variant(u"旧")}}});
       },
       "App.Find METHOD [Text:=str \"旧\"] -> result"},
      {[&] { app.callDropping(u"Use", {{content}}); }, "App.Use METHOD [obj App.Content]"},
      {[&] { app.put(u"Size", Variant(12)); }, "App.Size PROPERTYPUT [DISPID_PROPERTYPUT:=i4 12]"},
      {[&] { app.put(u"Name", Variant(u"宋体")); }, "App.Name PROPERTYPUT [DISPID_PROPERTYPUT:=str \"宋体\"]"},
      {[&] { app.put(u"Visible", Variant::boolean(false)); }, "App.Visible PROPERTYPUT [DISPID_PROPERTYPUT:=bool 0]"},
      // an object is assigned by reference
      {[&] { app.put(u"Range", content); }, "App.Range PROPERTYPUTREF [DISPID_PROPERTYPUT:=obj App.Content]"},
  };
  for (const auto& c : cases) {
    server.log().clear();
    c.request();
    // The whole log is compared, so a second, unexpected request fails the case as much as a wrong
    // one.
    EXPECT_EQ(server.log(), Lines{c.sent});
  }
  EXPECT_EQ(server.liveObjects(), 2);  // results not kept are released: App and App.Content remain
}

TEST_F(ComBinding, ByReferenceValuesComeBackAsTheServerLeftThem) {
  // Adds 100 to every integer by reference and turns every VARIANT by reference into text.
  const wintest::Answer bump = [](DISPPARAMS& params, VARIANT*, EXCEPINFO*) {
    for (UINT i = 0; i < params.cArgs; ++i) {
      VARIANT& arg = params.rgvarg[i];
      // The type must be exactly an integer by reference; one sent by value is left alone, and the
      // checks on `n` below would then fail.
      if (V_VT(&arg) == (VT_I4 | VT_BYREF)) *V_I4REF(&arg) += 100;
      if (V_VT(&arg) == (VT_VARIANT | VT_BYREF)) {
        // Frees what the VARIANT held before its type and string are overwritten; a string or
        // object in it would leak otherwise.
        VariantClear(V_VARIANTREF(&arg));
        V_VT(V_VARIANTREF(&arg)) = VT_BSTR;
        V_BSTR(V_VARIANTREF(&arg)) = SysAllocString(L"改过");
      }
    }
    return S_OK;
  };
  server.answer("App.Bump", bump);
  server.answer("App.Alignment", bump);
  server.answer("App.Look", [](DISPPARAMS&, VARIANT*, EXCEPINFO*) { return S_OK; });

  std::int32_t n = 5;
  Variant v(7);
  // One call carries both kinds of reference: a bare integer, and a whole VARIANT whose type the
  // server may change.
  app.callDropping(u"Bump", {{Variant::byRef(n), Variant::byRef(v)}});
  // The log shows 7 and 5, the values as sent, since a request is recorded before its answer
  // alters them. The order is again last argument first.
  EXPECT_EQ(server.log(), Lines{"App.Bump METHOD [var& i4 7, i4& 5]"});
  EXPECT_EQ(n, 105);
  // The Variant went out as an integer and comes back as a string, so the type has to be copied
  // back along with the value.
  EXPECT_EQ(show(v), "str \"改过\"");

  // A property's new value can be a reference too: `n` goes in as 105 from the call above and
  // comes back as 205.
  app.put(u"Alignment", Variant::byRef(n));
  EXPECT_EQ(n, 205);

  // A value the server leaves alone stays the caller's own object.
  Variant range = app.get(u"Range");
  const auto before = range.asObject();
  app.callDropping(u"Look", {{Variant::byRef(range)}});
  // Compares identity, not content: wrapping the returned pointer in a new ComDispatch would fail
  // here even though it led to the same COM object.
  EXPECT_EQ(range.asObject(), before);
  EXPECT_EQ(server.log().back(), "App.Look METHOD [var& obj App.Range]");
}

TEST_F(ComBinding, ResultsBecomeVariants) {
  // `answer` fills in the VARIANT the server returns; `expected` is the resulting Variant as
  // show() renders it.
  struct Case {
    std::function<void(VARIANT&)> answer;
    std::string expected;
  };
  const Case cases[] = {
      {[](VARIANT& r) { V_VT(&r) = VT_I4, V_I4(&r) = -70000; }, "i4 -70000"},
      {[](VARIANT& r) { V_VT(&r) = VT_I2, V_I2(&r) = -7; }, "i4 -7"},
      {[](VARIANT& r) { V_VT(&r) = VT_UI1, V_UI1(&r) = 200; }, "i4 200"},
      {[](VARIANT& r) { V_VT(&r) = VT_R4, V_R4(&r) = 10.5f; }, "i4 10"},  // rounded half to even
      {[](VARIANT& r) { V_VT(&r) = VT_R8, V_R8(&r) = 2.6; }, "i4 3"},
      {[](VARIANT& r) { V_VT(&r) = VT_BOOL, V_BOOL(&r) = VARIANT_TRUE; }, "bool -1"},
      {[](VARIANT& r) { V_VT(&r) = VT_BOOL, V_BOOL(&r) = VARIANT_FALSE; }, "bool 0"},
      {[](VARIANT& r) { V_VT(&r) = VT_BSTR, V_BSTR(&r) = SysAllocString(L"第三段"); }, "str \"第三段\""},
      {[](VARIANT& r) { V_VT(&r) = VT_BSTR, V_BSTR(&r) = nullptr; }, "str \"\""},
      {[](VARIANT& r) { V_VT(&r) = VT_EMPTY; }, "empty"},
      {[](VARIANT& r) { V_VT(&r) = VT_DISPATCH, V_DISPATCH(&r) = nullptr; }, "empty"},
      {[](VARIANT& r) { V_VT(&r) = VT_ERROR, V_ERROR(&r) = DISP_E_PARAMNOTFOUND; }, "omitted"},
      // a page's picture, as Word's EnhMetaFileBits hands it back
      {[](VARIANT& r) {
         // The bound is {count, lowest index}, so the three elements are numbered 1 to 3. A length
         // taken as highest index plus one would give 4 and read past the end.
         SAFEARRAYBOUND bound{3, 1};  // from 1, as a Visual Basic array may be
         V_VT(&r) = VT_ARRAY | VT_UI1, V_ARRAY(&r) = SafeArrayCreate(VT_UI1, 1, &bound);
         // The zero in the middle checks that the bytes are copied by length and not cut off like
         // a C string.
         std::memcpy(V_ARRAY(&r)->pvData, "\x01\x00\xFF", 3);
       },
       "bytes 1 0 255"},
      {[](VARIANT& r) { V_VT(&r) = VT_ARRAY | VT_UI1, V_ARRAY(&r) = SafeArrayCreateVector(VT_UI1, 0, 0); }, "bytes"},
  };
  for (const auto& c : cases) {
    // Replaces the answer of the round before. Capturing `c` by reference is enough, as the
    // request is made within the same round.
    server.answer("App.Value", [&](DISPPARAMS&, VARIANT* result, EXCEPINFO*) {
      c.answer(*result);
      return S_OK;
    });
    EXPECT_EQ(show(app.get(u"Value")), c.expected) << c.expected;
  }

  // A second server with a log of its own, so that a call arriving there can only have come
  // through the returned object. It is declared before `object`, which therefore releases its
  // reference first.
  wintest::RecordingServer other;
  IDispatch* unknownObject = other.newObject("Other");
  server.answer("App.Value", [&](DISPPARAMS&, VARIANT* result, EXCEPINFO*) {
    V_VT(result) = VT_UNKNOWN;
    // The one reference moves into the result, and the pointer is left null so that it can't be
    // handed out twice.
    V_UNKNOWN(result) = std::exchange(unknownObject, nullptr);
    return S_OK;
  });
  const Variant object = app.get(u"Value");
  ASSERT_TRUE(object.isObject());
  // The server gave only an IUnknown, so a named call can get through only if the binding obtained
  // IDispatch from it.
  object.callDropping(u"Reached");
  EXPECT_EQ(other.log(), Lines{"Other.Reached METHOD []"});

  server.answer("App.Value", [](DISPPARAMS&, VARIANT* result, EXCEPINFO*) {
    // Arrays of bytes are converted, but one of 32-bit integers has no Variant kind to go to and
    // must fail rather than come back empty.
    V_VT(result) = VT_ARRAY | VT_I4;
    V_ARRAY(result) = SafeArrayCreateVector(VT_I4, 0, 2);
    return S_OK;
  });
  EXPECT_EQ(testsupport::failureText([&] { app.get(u"Value"); }), u"Invalid variant type conversion");
}

namespace {

// Called by the client, not the server: COM lets a server leave this pointer in EXCEPINFO, and the
// client must call it before reading the other fields. The full stop at the end of the description
// is trimmed from the expected text.
HRESULT STDMETHODCALLTYPE fillInLater(EXCEPINFO* info) {
  info->bstrDescription = SysAllocString(L"稍后才填写的说明.");
  info->scode = static_cast<SCODE>(0x800A0001);
  info->pfnDeferredFillIn = nullptr;
  return S_OK;
}

}  // namespace

TEST_F(ComBinding, FailuresReachTheCallerWithTheTextsAClientShows) {
  // Makes an answer that fills EXCEPINFO and returns DISP_E_EXCEPTION, the status that sends the
  // client to that structure. `fill` is captured by value because the answer outlives this call.
  const auto exception = [](std::function<void(EXCEPINFO&)> fill) {
    return [fill](DISPPARAMS&, VARIANT*, EXCEPINFO* info) {
      fill(*info);
      return DISP_E_EXCEPTION;
    };
  };
  struct Case {
    const char* name;
    wintest::Answer answer;
    std::u16string text;
    std::uint32_t code;
  };
  // The code comes from scode if set, or else from wCode, counted from 0x80040200: 0x0102 gives
  // 0x80040302. With neither, it is DISP_E_EXCEPTION itself, 0x80020009.
  const Case cases[] = {
      {"description", exception([](EXCEPINFO& e) {
         // The blank and line break at the end go, but the full-width stop stays; only the ASCII
         // full stop is trimmed, as the next case shows.
         e.bstrDescription = SysAllocString(L"打印机没有响应。 \r\n");
         e.bstrSource = SysAllocString(L"Microsoft Word");
         e.scode = static_cast<SCODE>(0x800A13E9);
       }),
       u"打印机没有响应。", 0x800A13E9},
      {"trailing full stops and blanks", exception([](EXCEPINFO& e) {
         e.bstrDescription = SysAllocString(L"The requested member of the collection does not exist. .\t");
         e.scode = static_cast<SCODE>(0x800A1735);
       }),
       u"The requested member of the collection does not exist", 0x800A1735},
      {"filled in on request", exception([](EXCEPINFO& e) { e.pfnDeferredFillIn = fillInLater; }), u"稍后才填写的说明",
       0x800A0001},
      {"a server's own error number", exception([](EXCEPINFO& e) { e.wCode = 0x0102; }),
       AutomationError::failedStatus(0x80040302).text(), 0x80040302},
      {"only a status", exception([](EXCEPINFO& e) { e.scode = static_cast<SCODE>(0x800A01A8); }),
       AutomationError::failedStatus(0x800A01A8).text(), 0x800A01A8},
      {"no details", exception([](EXCEPINFO&) {}), AutomationError::failedStatus(0x80020009).text(), 0x80020009},
      {"a failing status", [](DISPPARAMS&, VARIANT*, EXCEPINFO*) { return static_cast<HRESULT>(0x80041234); },
       u"OLE error 80041234", 0x80041234},
  };
  for (const auto& c : cases) {
    server.answer("App.Print", c.answer);
    const auto [text, code] = wintest::automationFailure([&] { app.callDropping(u"Print"); });
    EXPECT_EQ(text, c.text) << c.name;
    EXPECT_EQ(code, c.code) << c.name;
  }
  // Only App is left, so none of the failed calls kept a reference.
  EXPECT_EQ(server.liveObjects(), 1);
}

TEST_F(ComBinding, UnknownNamesAreUnsupportedMethodsAndNothingIsInvoked) {
  // Names are rejected whatever their case: "frob" also covers Frob and FROB below, while the
  // error text repeats the caller's own spelling.
  server.rejectName(u"frob");
  server.rejectName(u"Colour");
  struct Case {
    std::function<void()> request;
    std::u16string text;
  };
  const Case cases[] = {
      {[&] { app.get(u"Frob"); }, u"Method 'Frob' not supported by automation object"},
      {[&] { app.put(u"FROB", Variant(1)); }, u"Method 'FROB' not supported by automation object"},
      // an unknown argument name is reported by the member it was meant for
      {[&] {
         app.callDropping(u"MoveUP", {{}, {{u"Unit", Variant(5)}, {u"colour", Variant(1)}}});
       },
       u"Method 'MoveUP' not supported by automation object"},
  };
  for (const auto& c : cases) {
    const auto [text, code] = wintest::automationFailure(c.request);
    EXPECT_EQ(text, c.text);
    // DISP_E_UNKNOWNNAME, the status for a name that can't be resolved to a DISPID.
    EXPECT_EQ(code, 0x80020006u);
  }
  EXPECT_TRUE(server.log().empty());
}

TEST_F(ComBinding, ObjectsThatAreNotFromComAreNotSent) {
  // It implements Dispatch but has no IDispatch behind it to put into a VARIANT, so it is refused
  // both as an argument and as a property's value, before anything is invoked.
  const Variant local(std::make_shared<LocalObject>());
  EXPECT_EQ(testsupport::failureText([&] { app.callDropping(u"Use", {{local}}); }), u"Invalid variant type conversion");
  EXPECT_EQ(testsupport::failureText([&] { app.put(u"Range", local); }), u"Invalid variant type conversion");
  EXPECT_TRUE(server.log().empty());
}
