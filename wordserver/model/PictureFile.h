#pragma once
// A picture file as AddPicture takes it: checked before the office is asked, then loaded into
// the office once, for embedding.

#include <string>

#include <com/sun/star/awt/Size.hpp>
#include <com/sun/star/graphic/XGraphic.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>
#include <rtl/ustring.hxx>

namespace wordserver {

// The file's URL; fails as Word does on a missing file, a folder or one that cannot be read.
rtl::OUString requirePictureFile(const std::u16string& path);

// The picture's data, held by the office and by no file; fails when it is no picture the office
// reads. Call inside an exchange with the office.
css::uno::Reference<css::graphic::XGraphic> loadPicture(const css::uno::Reference<css::uno::XComponentContext>& context,
                                                        const rtl::OUString& url, const std::u16string& path);

// In hundredths of a millimetre: its own physical size, or its pixels at 96 per inch.
css::awt::Size naturalSize(const css::uno::Reference<css::graphic::XGraphic>& graphic);

}  // namespace wordserver
