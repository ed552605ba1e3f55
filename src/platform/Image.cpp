/*
 * Publishes an image's colour, shape, partial fill and pointer blocking as named fields bound
 * straight to its members.
 */
#include "platform/Image.h"

namespace fc {

void Image::Describe(TypeBuilder<Image>& t) {
  t.Field("color", &Image::color)
      .Field("sprite", &Image::sprite)
      .Field("cornerRadius", &Image::cornerRadius)
      .Field("fillAmount", &Image::fillAmount)
      .Field("fillMethod", &Image::fillMethod)
      .Field("raycastTarget", &Image::raycastTarget);
}

}  // namespace fc
