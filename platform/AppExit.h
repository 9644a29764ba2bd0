#pragma once

namespace tovel {

// Ending the app: an outer edge of the app, replaced in tests.
class AppExit {
public:
    virtual ~AppExit() = default;
    virtual void quit() = 0;
};

class ApplicationExit final : public AppExit {
public:
    void quit() override;
};

} // namespace tovel
