#include "wordserver/model/OpenDocument.h"

#include "wordauto/automation/AutomationError.h"

namespace wordserver {

const css::uno::Reference<css::text::XTextDocument>& requireOpen(const OpenDocument& document) {
  if (document.closed) {
    throw automation::AutomationError::serverException(u"文档已关闭", automation::status::word::kNoDocument);
  }
  return document.document;
}

}  // namespace wordserver
