#pragma once
// One part of a ZIP package (a .docx), read through the office's own package reader.

#include <functional>
#include <string_view>

#include <com/sun/star/uno/XComponentContext.hpp>
#include <rtl/ustring.hxx>

namespace wordserver {

// Hands the part's bytes to `take` a piece at a time, so that a part of any size is read in
// bounded memory; false when the file is no package or has no such part. What `take` throws
// ends the read.
bool readPackagePart(const css::uno::Reference<css::uno::XComponentContext>& office, const rtl::OUString& packageUrl,
                     const rtl::OUString& part, const std::function<void(std::string_view)>& take);

}  // namespace wordserver
