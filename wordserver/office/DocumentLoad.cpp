/*
 * Opens a document in stages that the usual single load call would run together. Type detection
 * picks the filter and the kind of model, the bare model loads the file, recording and comments
 * are dealt with, and only then does the desktop attach a hidden view to that same model. One
 * descriptor travels through detection and loading, gaining entries on the way. A file that cannot
 * be read gives a null reference, while a failure after loading closes the model and is thrown on.
 */
#include "wordserver/office/DocumentLoad.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/document/MacroExecMode.hpp>
#include <com/sun/star/document/UpdateDocMode.hpp>
#include <com/sun/star/document/XTypeDetection.hpp>
#include <com/sun/star/frame/XComponentLoader.hpp>
#include <com/sun/star/frame/XLoadable.hpp>
#include <com/sun/star/io/IOException.hpp>
#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/lang/IllegalArgumentException.hpp>
#include <com/sun/star/lang/XMultiComponentFactory.hpp>
#include <com/sun/star/lang/XServiceInfo.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextContent.hpp>
#include <com/sun/star/text/XTextField.hpp>
#include <com/sun/star/text/XTextFieldsSupplier.hpp>
#include <com/sun/star/text/XTextRange.hpp>
#include <com/sun/star/util/XCloseable.hpp>

#include "wordserver/office/UnoProperties.h"

namespace wordserver {

using css::beans::PropertyValue;
using css::uno::Any;
using css::uno::Reference;
using css::uno::Sequence;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;

namespace {

Reference<css::uno::XInterface> service(const Reference<css::uno::XComponentContext>& office,
                                        const rtl::OUString& name) {
  return office->getServiceManager()->createInstanceWithContext(name, office);
}

// Empty when the name is missing or its value is not a string, which callers treat as "not known".
// If a name occurs twice, the last string wins.
rtl::OUString valueOf(const Sequence<PropertyValue>& values, const char* name) {
  rtl::OUString value;
  for (const auto& v : values) {
    if (v.Name.equalsAscii(name)) v.Value >>= value;
  }
  return value;
}

// The filter that reads the file, and the kind of document it makes; empty when the office
// knows no such file.
struct Reading {
  rtl::OUString filter;
  rtl::OUString documentService;
};

// The descriptor is passed in and out: detection may add to it what it learned, and the caller
// loads with the enlarged one. The flag true lets detection look into the content and not just at
// the name.
Reading detect(const Reference<css::uno::XComponentContext>& office, Sequence<PropertyValue>& descriptor) {
  Reference<css::document::XTypeDetection> detection(service(office, "com.sun.star.document.TypeDetection"),
                                                     UNO_QUERY_THROW);
  const rtl::OUString type = detection->queryTypeByDescriptor(descriptor, true);
  if (type.isEmpty()) return {};
  Reading reading{valueOf(descriptor, "FilterName"), {}};
  // Detection may settle the type without choosing a filter; the type's own preferred filter then
  // stands in.
  if (reading.filter.isEmpty()) {
    Reference<css::container::XNameAccess> types(detection, UNO_QUERY_THROW);
    Sequence<PropertyValue> typeProperties;
    if (types->hasByName(type)) types->getByName(type) >>= typeProperties;
    reading.filter = valueOf(typeProperties, "PreferredFilter");
  }
  if (reading.filter.isEmpty()) return {};
  Reference<css::container::XNameAccess> filters(service(office, "com.sun.star.document.FilterFactory"),
                                                 UNO_QUERY_THROW);
  // Asking for an unknown name would throw, so it is tested first and ends as an empty result.
  if (!filters->hasByName(reading.filter)) return {};
  Sequence<PropertyValue> filterProperties;
  filters->getByName(reading.filter) >>= filterProperties;
  reading.documentService = valueOf(filterProperties, "DocumentService");
  return reading;
}

// Every comment, wherever it is anchored: the body, a table cell, a header, a frame.
void removeComments(const Reference<css::uno::XInterface>& model) {
  Reference<css::text::XTextFieldsSupplier> supplier(model, UNO_QUERY);
  if (!supplier.is()) return;
  // Gathered before any is removed, since removal changes the very collection the enumeration
  // walks.
  std::vector<Reference<css::text::XTextContent>> comments;
  const auto fields = supplier->getTextFields()->createEnumeration();
  while (fields->hasMoreElements()) {
    Reference<css::lang::XServiceInfo> field(fields->nextElement(), UNO_QUERY);
    if (field.is() && field->supportsService("com.sun.star.text.textfield.Annotation")) {
      comments.emplace_back(field, UNO_QUERY);
    }
  }
  for (const auto& comment : comments) {
    // A text can remove only content anchored in itself, so each comment goes through the text of
    // its own anchor and not through the body.
    if (comment.is()) comment->getAnchor()->getText()->removeTextContent(comment);
  }
}

// How every document is loaded here, a template and a carried copy alike: macros never run and
// links are never updated.
Sequence<PropertyValue> loadProperties(bool readOnly, std::initializer_list<PropertyValue> more) {
  Sequence<PropertyValue> all =
      properties({property("ReadOnly", Any(readOnly)),
                  property("MacroExecutionMode", Any(css::document::MacroExecMode::NEVER_EXECUTE)),
                  property("UpdateDocMode", Any(css::document::UpdateDocMode::NO_UPDATE))});
  const sal_Int32 common = all.getLength();
  // Growing keeps the common entries in front and appends the caller's: with three common ones and
  // the two from loadDocument, the new ones land at indexes 3 and 4. The array pointer is fetched
  // after the resize, which may move the storage.
  all.realloc(common + static_cast<sal_Int32>(more.size()));
  std::copy(more.begin(), more.end(), all.getArray() + common);
  return all;
}

// Models without this setting are left as they are.
void stopRecordingChanges(const Reference<css::uno::XInterface>& model) {
  Reference<css::beans::XPropertySet> settings(model, UNO_QUERY);
  if (settings.is() && settings->getPropertySetInfo()->hasPropertyByName("RecordChanges")) {
    settings->setPropertyValue("RecordChanges", Any(false));
  }
}

}  // namespace

void closeQuietly(const Reference<css::uno::XInterface>& document) {
  try {
    Reference<css::util::XCloseable> closeable(document, UNO_QUERY);
    if (closeable.is()) {
      // A veto arrives as an exception and leads to the disposal below; a successful close
      // returns, so that the document is not disposed a second time. With a null document both
      // queries come back empty and nothing happens.
      closeable->close(true);
      return;
    }
  } catch (const css::uno::Exception&) {
  }
  try {
    Reference<css::lang::XComponent> component(document, UNO_QUERY);
    if (component.is()) component->dispose();
  } catch (const css::uno::Exception&) {
  }
}

Reference<css::lang::XComponent> loadDocument(const Reference<css::uno::XComponentContext>& office,
                                              const Reference<css::frame::XDesktop2>& desktop, const rtl::OUString& url,
                                              const Reference<css::task::XInteractionHandler>& interaction) {
  // Read-only: no lock file beside the template, and nothing can be saved over it.
  Sequence<PropertyValue> descriptor =
      loadProperties(true, {property("URL", Any(url)), property("InteractionHandler", Any(interaction))});
  // Must come before the filter name is appended, as detection works on the same descriptor and
  // may change its length.
  const Reading reading = detect(office, descriptor);
  if (reading.documentService.isEmpty()) return {};
  descriptor.realloc(descriptor.getLength() + 1);
  descriptor.getArray()[descriptor.getLength() - 1] = property("FilterName", Any(reading.filter));

  const auto model = service(office, reading.documentService);
  Reference<css::frame::XLoadable> loadable(model, UNO_QUERY);
  if (!loadable.is()) return {};
  try {
    // Only a rejected argument or an input/output failure means "no document" here. Other
    // exceptions, such as the one for an office that has gone, reach the caller.
    loadable->load(descriptor);
  } catch (const css::lang::IllegalArgumentException&) {
    closeQuietly(model);
    return {};
  } catch (const css::io::IOException&) {
    closeQuietly(model);
    return {};
  }
  try {
    // First: with recording on, a removed comment would stay as a tracked deletion.
    stopRecordingChanges(model);
    removeComments(model);
    Reference<css::frame::XComponentLoader> loader(desktop, UNO_QUERY_THROW);
    // The model loaded above gets its view; nothing is read again.
    auto document = loader->loadComponentFromURL(
        "private:object", "_blank", 0, properties({property("Model", Any(model)), property("Hidden", Any(true))}));
    // Without a view nobody else has taken over the model, so it is closed here. On success the
    // caller holds the document and has to close it.
    if (!document.is()) closeQuietly(model);
    return document;
  } catch (...) {
    // By now the file itself was readable, so a failure is passed on as an error and not turned
    // into null.
    closeQuietly(model);
    throw;
  }
}

// Needs no detection or separate model: the desktop finds the filter and builds the hidden view in
// one call. Failures are not caught, so unlike an unreadable file in loadDocument they reach the
// caller as exceptions.
Reference<css::lang::XComponent> loadCopy(const Reference<css::frame::XDesktop2>& desktop, const rtl::OUString& url,
                                          bool readOnly) {
  Reference<css::frame::XComponentLoader> loader(desktop, UNO_QUERY_THROW);
  return loader->loadComponentFromURL(url, "_blank", 0, loadProperties(readOnly, {property("Hidden", Any(true))}));
}

}  // namespace wordserver
