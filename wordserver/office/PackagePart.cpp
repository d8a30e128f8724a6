#include "office/PackagePart.h"

#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/io/XInputStream.hpp>
#include <com/sun/star/packages/zip/XZipFileAccess2.hpp>
#include <com/sun/star/packages/zip/ZipFileAccess.hpp>

namespace wordserver {

using css::uno::Reference;

std::optional<std::string> readPackagePart(const Reference<css::uno::XComponentContext>& office,
                                           const rtl::OUString& packageUrl, const rtl::OUString& part) {
  Reference<css::packages::zip::XZipFileAccess2> package;
  try {
    package = css::packages::zip::ZipFileAccess::createWithURL(office, packageUrl);
  } catch (const css::uno::Exception&) {
    return std::nullopt;  // not a ZIP file: an encrypted or older Word document, RTF, ...
  }
  if (!package.is() || !package->hasByName(part)) return std::nullopt;
  Reference<css::io::XInputStream> stream(package->getByName(part), css::uno::UNO_QUERY);
  if (!stream.is()) return std::nullopt;
  std::string bytes;
  css::uno::Sequence<sal_Int8> chunk;
  constexpr sal_Int32 kChunk = 1 << 20;  // few round trips for a typical document.xml
  for (;;) {
    const sal_Int32 read = stream->readBytes(chunk, kChunk);
    bytes.append(reinterpret_cast<const char*>(chunk.getConstArray()), static_cast<std::size_t>(read));
    if (read < kChunk) break;
  }
  stream->closeInput();
  return bytes;
}

}  // namespace wordserver
