#include "wordserver/model/PictureFile.h"

#include <filesystem>

#include <unistd.h>

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/graphic/GraphicProvider.hpp>
#include <osl/file.hxx>

#include "wordserver/model/FileUrl.h"
#include "wordserver/model/ModelObject.h"

namespace wordserver {

using css::uno::Reference;

rtl::OUString requirePictureFile(const std::u16string& path) {
  const rtl::OUString url = absoluteFileUrl(path);
  osl::DirectoryItem item;
  if (url.isEmpty() || osl::DirectoryItem::get(url, item) != osl::FileBase::E_None) {
    throw AutomationError::serverException(u"找不到图片文件" + inQuotes(path), status::word::kFileNotFound);
  }
  rtl::OUString system;
  osl::FileBase::getSystemPathFromFileURL(url, system);
  const std::filesystem::path file(system.toUtf8().getStr());
  std::error_code error;
  if (std::filesystem::is_directory(file, error)) {
    throw AutomationError::serverException(inQuotes(path) + u"是文件夹，不是图片", status::word::kCannotOpen);
  }
  if (::access(file.c_str(), R_OK) != 0) {  // asked without opening it: the office alone reads it
    throw AutomationError::serverException(u"无法读取图片文件" + inQuotes(path), status::word::kCannotOpen);
  }
  return url;
}

Reference<css::graphic::XGraphic> loadPicture(const Reference<css::uno::XComponentContext>& context,
                                              const rtl::OUString& url, const std::u16string& path) {
  const auto provider = css::graphic::GraphicProvider::create(context);
  css::beans::PropertyValue source;
  source.Name = "URL";
  source.Value <<= url;
  Reference<css::graphic::XGraphic> graphic;
  try {
    graphic = provider->queryGraphic(css::uno::Sequence<css::beans::PropertyValue>(&source, 1));
  } catch (const css::uno::RuntimeException&) {
    throw;  // the office itself failed: reported as such
  } catch (const css::uno::Exception&) {
  }
  if (!graphic.is()) {
    throw AutomationError::serverException(inQuotes(path) + u"不是可以插入的图片", status::word::kCannotOpen);
  }
  return graphic;
}

css::awt::Size naturalSize(const Reference<css::graphic::XGraphic>& graphic) {
  const Reference<css::beans::XPropertySet> properties(graphic, css::uno::UNO_QUERY_THROW);
  css::awt::Size size;
  properties->getPropertyValue("Size100thMM") >>= size;
  if (size.Width > 0 && size.Height > 0) return size;
  properties->getPropertyValue("SizePixel") >>= size;
  return {size.Width * 2540 / 96, size.Height * 2540 / 96};
}

}  // namespace wordserver
