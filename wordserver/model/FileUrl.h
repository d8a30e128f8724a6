#pragma once
// Paths as the caller types them, turned into the office's file URLs, and back.

#include <string>

#include <rtl/ustring.hxx>

namespace wordserver {

// The path made absolute against the working folder by the office's own rules; empty when it
// is no path at all.
rtl::OUString absoluteFileUrl(const std::u16string& path);

// The system's own path for a file URL, as Word names an open file; empty when it is none.
std::u16string systemPathOf(const rtl::OUString& url);

}  // namespace wordserver
