#include "reason_texts.h"

namespace ReasonText {

} // namespace ReasonText
