#pragma once

#include "platform/Platform.h"

namespace tovel {

// The store on the phone that the check-in and the sign-up form share: it holds the student's
// uid, fname and mnum once they have signed up.
inline LocalStore& memberStore(Platform& platform) {
    return platform.localStore(QStringLiteral("TovelApp"));
}

} // namespace tovel
