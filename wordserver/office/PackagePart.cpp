/*
 * Opens the package through a UNO service of the office and passes the part on in chunks; only a
 * UNO failure of the opening becomes false, later ones reach the caller.
 */
#include "wordserver/office/PackagePart.h"

#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/io/XInputStream.hpp>
#include <com/sun/star/packages/zip/XZipFileAccess2.hpp>
#include <com/sun/star/packages/zip/ZipFileAccess.hpp>

#include "base/ScopeExit.h"

namespace wordserver {

using css::uno::Reference;

bool readPackagePart(const Reference<css::uno::XComponentContext>& office, const rtl::OUString& packageUrl,
                     const rtl::OUString& part, const std::function<void(std::string_view)>& take) {
  Reference<css::packages::zip::XZipFileAccess2> package;
  try {
    package = css::packages::zip::ZipFileAccess::createWithURL(office, packageUrl);
  } catch (const css::uno::Exception&) {
    return false;  // not a ZIP file: an encrypted or older Word document, RTF, ...
  }
  if (!package.is() || !package->hasByName(part)) return false;
  Reference<css::io::XInputStream> stream(package->getByName(part), css::uno::UNO_QUERY);
  if (!stream.is()) return false;
  // Also runs when `take` throws, so a UNO failure of the close must not escape here.
  const auto close = base::scopeExit([&] {
    try {
      stream->closeInput();
    } catch (const css::uno::Exception&) {
      // The read is over either way.
    }
  });
  css::uno::Sequence<sal_Int8> chunk;
  constexpr sal_Int32 kChunk = 1 << 20;  // few round trips for a typical document.xml
  for (;;) {
    const sal_Int32 read = stream->readBytes(chunk, kChunk);
    take(std::string_view(reinterpret_cast<const char*>(chunk.getConstArray()), static_cast<std::size_t>(read)));
    // readBytes blocks until it has the full count or the stream ends, so a short read is the
    // last: 2.5 MiB arrive as 1, 1 and 0.5. Exactly 1 MiB needs a second read of 0 bytes, which
    // hands `take` an empty view.
    if (read < kChunk) break;
  }
  return true;
}

}  // namespace wordserver
