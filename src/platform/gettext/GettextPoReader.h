#pragma once
// PO files read with GNU gettext's libgettextpo, the parser msgfmt and the PO editors share.
#include "platform/PoReader.h"

namespace fc {

class GettextPoReader final : public PoReader {
 public:
  PoFile Read(const std::filesystem::path& path) const override;
};

}  // namespace fc
