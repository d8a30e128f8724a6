#pragma once
// One part of a ZIP package (a .docx), read through the office's own package reader.

#include <optional>
#include <string>

#include <com/sun/star/uno/XComponentContext.hpp>
#include <rtl/ustring.hxx>

namespace wordserver {

// The part's bytes, or nothing when the file is no package or has no such part.
std::optional<std::string> readPackagePart(const css::uno::Reference<css::uno::XComponentContext>& office,
                                           const rtl::OUString& packageUrl, const rtl::OUString& part);

}  // namespace wordserver
