#pragma once
// A document opened for printing: read-only, hidden, macros never run, links never updated.
//
// The document is loaded as a model first, without a view, and gets its hidden view only once
// its comments are gone. A view of a document with comments builds a window for each comment
// in the margin, even hidden and when comments are not shown, on the office's next idle turn;
// an office without Writer's window definitions (Debian's -nogui packages) aborts on that. The
// page is exported without comments anyway. Change recording is switched off, so that what is
// written into the document shows as plain text and not as a tracked change.

#include <com/sun/star/frame/XDesktop2.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/task/XInteractionHandler.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>
#include <rtl/ustring.hxx>

namespace wordserver {

// Null when the office cannot make a document of the file; the interaction handler hears the
// office's questions (a password) while it looks at the file and loads it.
css::uno::Reference<css::lang::XComponent> loadDocument(
    const css::uno::Reference<css::uno::XComponentContext>& office,
    const css::uno::Reference<css::frame::XDesktop2>& desktop, const rtl::OUString& url,
    const css::uno::Reference<css::task::XInteractionHandler>& interaction);

// A private copy of an open document, in the office's own format, loaded hidden, and read-only
// when the document was: its comments went when the document was first loaded.
css::uno::Reference<css::lang::XComponent> loadCopy(const css::uno::Reference<css::frame::XDesktop2>& desktop,
                                                    const rtl::OUString& url, bool readOnly);

// Closes a document unsaved, or disposes of it when it cannot be closed; a failure is ignored
// (a dead office is noticed by the next call).
void closeQuietly(const css::uno::Reference<css::uno::XInterface>& document);

}  // namespace wordserver
