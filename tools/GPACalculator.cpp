#include "tools/GPACalculator.h"

#include "platform/Platform.h"

namespace tovel {

GPACalculator::GPACalculator(Platform&, QGraphicsItem* parent)
    : ToolPanel(QStringLiteral("GPACalculator"), QStringLiteral("GPA calculator"), parent) {}

} // namespace tovel
