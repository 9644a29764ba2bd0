/*
 * Engineering wires the count before the show handler and sets a fixed navigation state, not the
 * table's.
 */
#include "catalogue/engcont.h"

#include "platform/NavigationState.h"

namespace tovel {

engcont::engcont(Platform& platform, QGraphicsItem* parent)
    : SubjectContainer(platform, Subject::Engineering, SetUpOrder::CountFirst, parent) {}

void engcont::pagecont() {
    navigationState(this)->setText(QStringLiteral("subsubmain"));
}

} // namespace tovel
