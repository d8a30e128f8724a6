#pragma once
// Paths as the caller types them, turned into the office's file URLs.

#include <string>

#include <rtl/ustring.hxx>

namespace wordserver {

// The path made absolute against the working folder by the office's own rules; empty when it
// is no path at all.
rtl::OUString absoluteFileUrl(const std::u16string& path);

}  // namespace wordserver
