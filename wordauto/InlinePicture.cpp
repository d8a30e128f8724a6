#include "wordauto/InlinePicture.h"

#include "wordauto/WordConstants.h"

namespace word {

using automation::Variant;

Variant addPicture(const Variant& range, const std::u16string& file, PictureSize size) {
  range.put(u"Text", Variant(std::u16string()));
  const Variant spot = range.get(u"Duplicate");
  spot.callDropping(u"Collapse", {{Variant(wdCollapseStart)}});
  const Variant shape = range.get(u"InlineShapes")
                            .call(u"AddPicture", {{},
                                                  {{u"FileName", Variant(file)},
                                                   {u"LinkToFile", Variant::boolean(false)},
                                                   {u"SaveWithDocument", Variant::boolean(true)},
                                                   {u"Range", spot}}});
  shape.put(u"Width", Variant(size.width));
  shape.put(u"Height", Variant(size.height));
  return shape;
}

HeldPictures picturesIn(const Variant& range) {
  const Variant shapes = range.get(u"InlineShapes");
  HeldPictures held{.count = shapes.get(u"Count").asInt32()};
  if (held.count > 0) {
    const Variant first = shapes.call(u"Item", {{Variant(1)}});
    held.first = {.width = first.get(u"Width").asInt32(), .height = first.get(u"Height").asInt32()};
  }
  return held;
}

}  // namespace word
